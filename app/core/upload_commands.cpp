/*
 * Runs the upload commands. A table maps each UploadTarget to its dialog title, filter, receiver
 * folder and remote name, and RunUploadWith asks for a local file in the template open dialog and
 * sends it through UploadFile. Pair targets send the RAW and PAL files beside the pick, and only
 * when both exist.
 */
#include "app/core/upload.h"

#include "imaging/busy_scope.h"
#include "imaging/file_io.h"

namespace tessivo {

namespace {

struct UploadTargetInfo {
    const char* dialogTitle;
    const char* dialogFilter;
    // A member pointer into ReceiverSettings, so one table serves every folder setting.
    std::string ReceiverSettings::*folder;
    const char* remoteName;
    bool pair; // a RAW/PAL pair: the remote names get ".raw" and ".pal" appended
};

const UploadTargetInfo& infoOf(UploadTarget target) {
    static const UploadTargetInfo kTargets[] = {
        {"Hintergrund \"Shutdown\" öffnen",
         "Shutdown Hintergrund (RAW/PAL)|*.pal;*.raw;|Alle Dateien|*.*",
         &ReceiverSettings::pathShutdown, "shutdown", true},
        {"Hintergrund \"Radiomode\" öffnen",
         "Radiomode Hintergrund (RAW/PAL)|*.pal;*.raw;|Alle Dateien|*.*",
         &ReceiverSettings::pathRadiomode, "radiomode", true},
        {"Hintergrund \"Scan\" öffnen", "Scan Hintergrund (RAW/PAL)|*.pal;*.raw;|Alle Dateien|*.*",
         &ReceiverSettings::pathScan, "scan", true},
        {"Boot Logo \"logo-lcd\" öffnen",
         "Boot Logo (logo-lcd)|logo-lcd;*_logo-lcd|Alle Dateien|*.*",
         &ReceiverSettings::pathBootlogos, "logo-lcd", false},
        {"Boot Logo \"logo-fb\" öffnen",
         "Boot Logo (logo-fb)|*.m1v;*.m2v;*.mpg;*.mpeg;logo-fb;*_logo-fb|Alle Dateien|*.*",
         &ReceiverSettings::pathBootlogos, "logo-fb", false},
    };
    // Indexed by the target's value, so the entries must keep the enum's order.
    return kTargets[static_cast<int>(target)];
}

} // namespace

std::optional<UploadTarget> UploadTargetForMode(int mode) {
    // Target values are mode numbers up to LogoFb; any higher mode gets no target.
    if (mode < 0 || mode > static_cast<int>(UploadTarget::LogoFb))
        return std::nullopt;
    return static_cast<UploadTarget>(mode);
}

void RunUpload(Workspace& workspace, Interaction& ui, UploadTarget target,
               const ReceiverSettings& settings) {
    RunUploadWith(workspace, ui, target, settings, FtpOptions{});
}

void RunUploadWith(Workspace& workspace, Interaction& ui, UploadTarget target,
                   const ReceiverSettings& settings, const FtpOptions& options) {
    const UploadTargetInfo& info = infoOf(target);
    BusyScope busy(ui);

    // The open dialog is the one template loading uses: it keeps its folder.
    DialogMemory& dialog = workspace.openDialog;
    // A loaded template's folder wins over the remembered one, and the program folder is used only
    // when neither exists.
    if (!workspace.templatePath.empty())
        dialog.initialFolder = folderOf(workspace.templatePath);
    else if (dialog.initialFolder.empty())
        dialog.initialFolder = workspace.programFolder;
    const std::optional<std::string> chosen =
        ui.chooseOpenFile({info.dialogTitle, info.dialogFilter, dialog.initialFolder, "", ""});
    dialog.fileName = chosen.value_or("");
    // A cancelled dialog clears the remembered file name and ends the command.
    if (dialog.fileName.empty())
        return;

    const std::string remote = settings.*info.folder + "/" + info.remoteName;
    if (!info.pair) {
        UploadFile(ui, settings, dialog.fileName, remote, options);
        return;
    }
    // Both halves are formed from the pick, whichever one was chosen; for the Scan target they go
    // to pathScan + "/scan.raw" and pathScan + "/scan.pal".
    const std::string raw = siblingPath(dialog.fileName, ".raw");
    const std::string pal = siblingPath(dialog.fileName, ".pal");
    const bool haveRaw = fileExists(raw), havePal = fileExists(pal);
    if (haveRaw && havePal) {
        UploadFile(ui, settings, raw, remote + ".raw", options);
        UploadFile(ui, settings, pal, remote + ".pal", options);
        return;
    }
    // With both files missing, the PAL message replaces the RAW one on the status line.
    if (!haveRaw)
        ui.setStatus("Fehler: Datei \"" + raw + "\" nicht gefunden");
    if (!havePal)
        ui.setStatus("Fehler: Datei \"" + pal + "\" nicht gefunden");
}

} // namespace tessivo
