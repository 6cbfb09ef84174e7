/*
 * Writes the working picture as a BMP file to the path the save dialog returns, remembering that
 * path for the next export. The result is reported through the status text, and a failure text
 * starts with "Fehler", which the console run treats as a failure. Without a template or a picture
 * the command does nothing.
 */
#include "app/core/commands.h"
#include "imaging/bmp_codec.h"
#include "imaging/busy_scope.h"

namespace tessivo {

void ExportBitmap(Workspace& workspace, Interaction& ui) {
    if (workspace.templatePath.empty() || workspace.workBitmap.empty())
        return;
    const BusyScope busy(ui);
    DialogMemory& memory = workspace.saveDialog;
    if (memory.initialFolder.empty())
        memory.initialFolder = workspace.programFolder;
    const auto chosen =
        ui.chooseSaveFile({"Vorlage als Bitmap exportieren", "Bitmap (*.bmp)|*.bmp;",
                           memory.initialFolder, memory.fileName, ".bmp"});
    if (!chosen) {
        // A cancelled dialog clears the status line.
        ui.setStatus("");
        return;
    }
    memory.fileName = *chosen;
    saveBmpFile(*chosen, workspace.workBitmap);
    // Success is judged only by the file existing afterwards.
    ui.setStatus(fileExists(*chosen) ? "Bitmap \"" + *chosen + "\" exportiert"
                                     : "Fehler: Vorlage konnte nicht als Bitmap exportiert werden");
}

} // namespace tessivo
