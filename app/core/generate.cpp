#include "app/core/commands.h"
#include "formats/background_raw_pal.h"

namespace tessivo {

void Generate(Workspace& workspace, Interaction& ui) {
    switch (workspace.graphicMode) {
    case 0:
    case 1:
    case 2:
        WriteBackgroundRawPal(workspace.workBitmap, workspace.templatePath, workspace.graphicMode,
                              kModeCaptions[workspace.graphicMode], ui);
        break;
    default:
        break;
    }
}

} // namespace tessivo
