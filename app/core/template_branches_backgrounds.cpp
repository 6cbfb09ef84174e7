#include "app/core/template_branches.h"
#include "formats/background_raw_pal.h"

namespace tessivo {

void LoadBackgroundModeBranch(Workspace& workspace, Interaction& ui, const std::string& kind) {
    const std::string& path = workspace.templatePath;
    const std::string caption = kModeCaptions[workspace.graphicMode];
    const bool bootLogo = workspace.graphicMode == 4;
    if (!bootLogo && (kind == ".pal" || kind == ".raw")) {
        Bitmap picture = ReadBackgroundRawPal(path, workspace.graphicMode, ui);
        if (!picture.empty())
            workspace.workBitmap = std::move(picture);
        ReportTemplate(workspace, ui, LoadedText(caption + " RAW/PAL Vorlage", path));
    }
}

} // namespace tessivo
