/*
 * Runs the template open command. It clears the old template, asks for a file with the mode's
 * filter, stores the path and hands it, by mode, to the background or icon branches, which decode
 * it into workBitmap and finish with ReportTemplate. A set cancel flag or an empty workBitmap
 * marks a load as failed.
 */
#include "app/core/commands.h"
#include "app/core/template_branches.h"

namespace tessivo {

namespace {

const char* const kNoTemplate = "Keine Vorlage geladen";

// Open-dialog filters of the nine modes.
const char* const kFilters[9] = {
    "Alle unterstützen Grafik Vorlagen|*.bmp;*.jpg;*.jpeg;*.png;*.pal;*.raw;|Bitmap "
    "(*.bmp)|*.bmp|JPEG (*.jpg, *.jpeg)|*.jpg;*.jpeg|PNG Portable Network Graphic "
    "(*.png)|*.png|RAW Datei (*.raw)|*.raw|PAL Datei (*.pal)|*.pal",
    nullptr,
    nullptr,
    "Alle unterstützen Grafik Vorlagen|*.bmp;*.jpg;*.jpeg;*.png;*.raw;logo-lcd;*_logo-lcd|Bitmap "
    "(*.bmp)|*.bmp|JPEG (*.jpg, *.jpeg)|*.jpg;*.jpeg|PNG Portable Network Graphic "
    "(*.png)|*.png|RAW Datei (*.raw)|*.raw|logo-lcd|logo-lcd;*_logo-lcd",
    "Alle unterstützen Grafik Vorlagen|*.bmp;*.jpg;*.jpeg;*.png;|Bitmap (*.bmp)|*.bmp|JPEG "
    "(*.jpg, *.jpeg)|*.jpg;*.jpeg|PNG Portable Network Graphic (*.png)|*.png",
    "Alle unterstützen Grafik Vorlagen|*.bmp;*.jpg;*.jpeg;*.png;*.raw;|Bitmap (*.bmp)|*.bmp|JPEG "
    "(*.jpg, *.jpeg)|*.jpg;*.jpeg|PNG Portable Network Graphic (*.png)|*.png|RAW Datei "
    "(*.raw)|*.raw|Alle Dateien|*.*",
    "Alle unterstützen Grafik Vorlagen|*.bmp;*.jpg;*.jpeg;*.raw;*.png|Bitmap (*.bmp)|*.bmp|JPEG "
    "(*.jpg, *.jpeg)|*.jpg;*.jpeg|PNG (*.png)|*.png|RAW Datei (*.raw)|*.raw|Alle Dateien|*.*",
    nullptr,
    "Alle unterstützen Grafik Vorlagen|*.bmp;*.jpg;*.png;*.jpeg;*.raw;*.pal|Bitmap "
    "(*.bmp)|*.bmp|JPEG (*.jpg, *.jpeg)|*.jpg;*.jpeg|PNG Portable Network Graphic "
    "(*.png)|*.png|RAW Datei (*.raw)|*.raw|PAL Datei (*.pal)|*.pal|Alle Dateien|*.*",
};

// Modes 1 and 2 use entry 0 and mode 7 uses entry 5, so none of the null entries 1, 2 and 7 is
// ever returned; a mode outside 0..8 gets an empty filter.
std::string filterOf(int mode) {
    switch (mode) {
    case 1:
    case 2:
        return kFilters[0]; // the three backgrounds share theirs
    case 7:
        return kFilters[5]; // as the LCD icon in RAW
    default:
        return mode >= 0 && mode < 9 ? kFilters[mode] : "";
    }
}

// Modes 0, 1, 2 and 4 go to the background branches, and modes 3 and 5 to 8 go to the icon
// branches; any other mode loads and reports nothing.
void runBranch(Workspace& workspace, Interaction& ui, const std::string& kind) {
    switch (workspace.graphicMode) {
    case 0:
    case 1:
    case 2:
    case 4:
        LoadBackgroundModeBranch(workspace, ui, kind);
        break;
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
        LoadIconModeBranch(workspace, ui, kind);
        break;
    default:
        break;
    }
}

} // namespace

void LoadTemplate(Workspace& workspace, Interaction& ui) {
    // The previous template is gone from here on, whatever follows.
    ui.setCancelRequested(false);
    workspace.workBitmap = Bitmap();
    workspace.templatePath.clear();

    DialogMemory& memory = workspace.openDialog;
    if (memory.initialFolder.empty())
        memory.initialFolder = workspace.programFolder;
    const auto chosen = ui.chooseOpenFile({"Vorlage öffnen", filterOf(workspace.graphicMode),
                                           memory.initialFolder, memory.fileName, ""});
    if (!chosen) {
        ui.setTemplateLabel(kNoTemplate);
        return;
    }
    // Only a picked file is remembered; a cancel keeps the previous name for next time.
    memory.fileName = *chosen;

    ui.setTemplateLabel("Lade Vorlage - bitte warten");
    ui.setStatus("");
    workspace.templatePath = *chosen;
    try {
        runBranch(workspace, ui, fileKindOf(*chosen));
    } catch (...) {
        // An undecodable file: the window shows the error, nothing stays loaded.
        workspace.workBitmap = Bitmap();
        ui.setTemplateLabel(kNoTemplate);
        throw;
    }
}

// Success needs both conditions: no cancel flag and a non-empty workBitmap. On success only the
// status changes, so the template label keeps whatever the branch set.
void ReportTemplate(const Workspace& workspace, Interaction& ui, const std::string& successText) {
    if (!ui.cancelRequested() && !workspace.workBitmap.empty())
        ui.setStatus(successText);
    else
        ui.setTemplateLabel(kNoTemplate);
}

// With what "Neutrino LCD Icon" and a file name a.raw, this gives Neutrino LCD Icon "a.raw"
// geladen.
std::string LoadedText(const std::string& what, const std::string& path) {
    return what + " \"" + fileNameOf(path) + "\" geladen";
}

// A missing file sets the cancel flag, so a branch that goes on to ReportTemplate reports no
// template.
bool RequireTemplateFile(const Workspace& workspace, Interaction& ui) {
    if (fileExists(workspace.templatePath))
        return true;
    ui.setCancelRequested(true);
    return false;
}

} // namespace tessivo
