#include "app/core/temporary_files.h"

#include "formats/fb_logo_files.h"

namespace tessivo {

// The boot logo's title line is formed from the same caption (MainWindowCaption)
// whenever a logo is made, so nothing of it needs keeping here.
void PrepareTemporaryFiles(Workspace& workspace, const std::string&) {
    DeleteFbLogoTempFiles(workspace.tempFolder);
}

void DeleteTemporaryFiles(const Workspace& workspace) {
    DeleteFbLogoTempFiles(workspace.tempFolder);
}

} // namespace tessivo
