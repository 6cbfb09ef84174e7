/*
 * Defines the mode captions, in mode-list order for the window's mode list, and ClearTemplate,
 * which empties the picture, path and status and shows the no-template label.
 */
#include "app/core/workspace.h"

#include "imaging/interaction.h"

namespace tessivo {

const char* const kModeCaptions[9] = {
    "Shutdown Hintergrund",
    "Radiomode Hintergrund",
    "Scan Hintergrund",
    "Boot Logo \"logo-lcd\"",
    "Boot Logo \"logo-fb\"",
    "Neutrino Icon \"lcd\" (RAW)",
    "Neutrino Icon \"lcd\" (PNG)",
    "Neutrino Icon \"fb\" (RAW)",
    "Radar Animation",
};

void ClearTemplate(Workspace& workspace, Interaction& ui) {
    workspace.workBitmap = Bitmap();
    ui.setStatus("");
    ui.setTemplateLabel("Keine Vorlage geladen");
    workspace.templatePath.clear();
}

} // namespace tessivo
