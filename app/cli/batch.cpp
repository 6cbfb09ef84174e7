/*
 * Runs the window's commands without a window. Each template gets a fresh Workspace inside runOne,
 * which resets the per-file failure, turns exceptions into that file's failure, ends the progress
 * line and prints the failure text. prepare answers the load command's open dialogs through
 * ui.openAnswer, then applies the edits in order and stops at the first failure. The generate,
 * export and upload drivers set their own dialog answers before calling the core command.
 * Afterwards they check the status count or the output file, because a core command may end
 * without any error text.
 */
#include "app/cli/batch.h"

#include "app/core/upload.h"
#include "imaging/error.h"
#include "imaging/file_io.h"

#include <functional>

namespace tessivo::cli {

namespace {

// The other half of a radar RAW/PAL pair, as the user would pick it.
std::string siblingOf(const std::string& path, const FileDialogRequest& request) {
    // The request's filter decides which half is wanted: a filter naming *.pal asks for the
    // palette, any other asks for the raw data. For example, "a.raw" with filter "*.pal" gives
    // "a.pal".
    const bool wantsPal = request.filter.find("*.pal") != std::string::npos;
    const std::string wanted = wantsPal ? ".pal" : ".raw";
    const std::string candidate = replaceExtension(path, wanted);
    // The lower-case name is tried first. Otherwise the upper-case name is returned without
    // checking it, so a missing pair reaches the loader as a path that does not exist.
    if (fileExists(candidate))
        return candidate;
    // Keep the case of the extension the pair was saved with.
    std::string upper = wanted;
    // An ASCII-only upper-casing that does not depend on the locale, so ".pal" becomes ".PAL".
    for (char& c : upper)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return replaceExtension(path, upper);
}

// Loads the template into a fresh workspace and applies the edits; false when it failed.
bool prepare(Workspace& workspace, const Options& options, const std::string& path,
             ConsoleInteraction& ui) {
    // Counts the open dialogs of this load: the first is answered with the template itself, every
    // later one with its RAW/PAL sibling.
    int dialogs = 0;
    ui.openAnswer = [&](const FileDialogRequest& request) -> std::optional<std::string> {
        return dialogs++ == 0 ? path : siblingOf(path, request);
    };
    LoadTemplate(workspace, ui);
    // The generic text is added only when the loader left the picture empty without recording a
    // failure; a more specific failure recorded earlier is kept, since fail keeps the first text.
    if (workspace.workBitmap.empty() && !ui.failed())
        ui.fail("Fehler: Vorlage \"" + fileNameOf(path) + "\" konnte im Modus \"" +
                kModeCaptions[options.mode] + "\" nicht geladen werden");
    // Edits run in command-line order; an edit that empties the picture marks the file failed, and
    // the check at the top stops the remaining edits.
    for (ColourCommand edit : options.edits) {
        if (ui.failed())
            break;
        RunColourCommand(workspace, ui, edit);
        if (workspace.workBitmap.empty())
            ui.fail("Fehler: Bearbeitung von \"" + fileNameOf(path) + "\" abgebrochen");
    }
    return !ui.failed();
}

// Runs one file's work and reports its failure; true when it succeeded.
bool runOne(ConsoleInteraction& ui, const std::function<void()>& work) {
    // Resets the failure text and the cancel flag, so one failed or interrupted file does not mark
    // the next one.
    ui.beginFile();
    try {
        work();
    } catch (const std::exception& error) {
        ui.fail(std::string("Fehler: ") + error.what());
    }
    // The pending progress line is ended first, so the error text starts on its own line.
    ui.printer().finish();
    if (ui.failed())
        ui.printer().error(ui.failure());
    return !ui.failed();
}

// Only the mode and the folders are set; picture, template path and dialog memory start empty, so
// nothing carries over from one template to the next.
Workspace freshWorkspace(const Options& options, const Environment& environment) {
    Workspace workspace;
    workspace.graphicMode = options.mode;
    workspace.programFolder = environment.programFolder;
    workspace.tempFolder = environment.tempFolder;
    return workspace;
}

} // namespace

int runGenerate(const Options& options, const Environment& environment, ConsoleInteraction& ui) {
    // Once any template fails, &= keeps the result false, but every remaining template is still
    // processed.
    bool allMade = true;
    ui.palette = options.palette;
    for (const std::string& path : options.templates) {
        allMade &= runOne(ui, [&] {
            Workspace workspace = freshWorkspace(options, environment);
            if (!prepare(workspace, options, path, ui))
                return;
            // Generate's own open dialogs, such as the radar palette file, get the --palette path;
            // with none given the answer is nullopt, as if the dialog were cancelled.
            ui.openAnswer = [&](const FileDialogRequest&) { return options.palette; };
            // Snapshot of the status count. If it is still the same after Generate, for example 5
            // before and 5 after, no writer reported anything and the file counts as failed.
            const int shown = ui.statusCount();
            Generate(workspace, ui);
            // Every writer reports what it made; silence means the mode has none.
            if (ui.statusCount() == shown)
                ui.fail(std::string("Fehler: Im Modus \"") + kModeCaptions[options.mode] +
                        "\" können noch keine Dateien erzeugt werden");
        });
    }
    return allMade ? 0 : 1;
}

int runExport(const Options& options, const Environment& environment, ConsoleInteraction& ui) {
    const bool made = runOne(ui, [&] {
        Workspace workspace = freshWorkspace(options, environment);
        // parseOptions puts exactly one template in the list for export.
        if (!prepare(workspace, options, options.templates.front(), ui))
            return;
        ui.saveAnswer = [&](const FileDialogRequest&) { return options.exportPath; };
        ExportBitmap(workspace, ui);
        // A missing output file after the call counts as failure; this also covers ExportBitmap
        // returning early without saving.
        if (!fileExists(options.exportPath))
            ui.fail("Fehler: Vorlage konnte nicht als Bitmap exportiert werden");
    });
    return made ? 0 : 1;
}

int runUpload(const Options& options, const Environment& environment, ConsoleInteraction& ui) {
    // A copy of the settings-file values; --host and --user override them for this run only.
    ReceiverSettings settings = environment.settings;
    if (options.host)
        settings.host = *options.host;
    if (options.user)
        settings.user = *options.user;
    const bool made = runOne(ui, [&] {
        // The file is read inside runOne, so an unreadable password file is reported like any
        // other failure. Only trailing CR and LF are removed: "secret\r\n" becomes "secret".
        if (options.passwordFile) {
            const Bytes data = readFile(*options.passwordFile);
            std::string password(data.begin(), data.end());
            while (!password.empty() && (password.back() == '\n' || password.back() == '\r'))
                password.pop_back();
            settings.password = password;
        }
        if (!fileExists(options.uploadFile))
            throw Error("Datei \"" + options.uploadFile + "\" nicht gefunden");
        // An upload needs no mode or picture; the workspace only supplies the two folders.
        Workspace workspace;
        workspace.programFolder = environment.programFolder;
        workspace.tempFolder = environment.tempFolder;
        // Every open dialog of the upload command is answered with the file named on the command
        // line.
        ui.openAnswer = [&](const FileDialogRequest&) { return options.uploadFile; };
        RunUploadWith(workspace, ui, options.target, settings, environment.ftp);
    });
    return made ? 0 : 1;
}

} // namespace tessivo::cli
