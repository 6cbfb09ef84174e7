#include "formats/fb_logo.h"

#include "formats/jpeg_resize.h"
#include "formats/tool_process.h"
#include "imaging/error.h"
#include "imaging/file_io.h"
#include "imaging/jpeg_codec.h"

namespace tessivo {

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 576;

const char* const kShowQuestion =
    "Soll versucht werden das Boot Logo im bevorzugten MediaPlayer anzuzeigen?\r\n\r\n"
    "Hinweis: bei einigen MediaPlayern wird auch bei erfolgreicher logo-fb Erzeugung ein "
    "schwarzes Bild angezeigt.\r\n"
    "Dies ist kein Fehler, sondern vom MediaPlayer und den im System installierten Codecs "
    "abhängig!";

// Everything a run may leave in the temporary folder. The encoder writes no
// reconstructed pictures, so there are none to clear.
void deleteIntermediates(const FbLogoTempFiles& files, const std::string& firstJpeg) {
    for (const std::string& path :
         {files.paramFile, files.ppmFile, files.jpegFile, files.statFile, firstJpeg})
        removeFile(path);
}

// The steps up to the encoder; true when both tools ran to a good end. Stops early
// on a cancel or a failing tool.
bool runSteps(const Bitmap& workBitmap, const FbLogoSetup& setup, const FbLogoTempFiles& files,
              const std::string& firstJpeg, const std::string& output, Interaction& ui) {
    const auto run = [&](const std::string& program, const std::vector<std::string>& arguments) {
        return RunTool(program, arguments, setup.toolTimeLimit, ui) == ToolOutcome::Succeeded;
    };
    ui.setStatus("Erstelle temporäre JPEG Vorlage");
    writeScratchFile(firstJpeg, encodeJpeg(workBitmap, 100));
    ui.processEvents();
    removeFile(files.ppmFile);
    removeFile(files.jpegFile);
    if (ui.cancelRequested())
        return false;

    ui.setStatus("Passe Größe der Vorlage auf 720x576 Pixel an");
    ResizeJpegFile(firstJpeg, files.jpegFile, kWidth, kHeight);
    removeFile(firstJpeg);
    if (ui.cancelRequested())
        return false;

    ui.setStatus("Erstelle temporäre PPM Vorlage");
    ui.pause(500);
    if (!run(setup.djpegProgram, DjpegArguments(files)))
        return false;
    ui.pause(500);
    if (ui.cancelRequested())
        return false;

    ui.setStatus("Erzeuge Parameter für Encoder");
    ui.processEvents();
    const std::string parameters = EncoderParameterText(EncoderTitleLine(setup.windowTitle), files);
    writeScratchFile(files.paramFile, Bytes(parameters.begin(), parameters.end()));
    if (ui.cancelRequested())
        return false;
    ui.pause(500);

    ui.setStatus("Erstelle MPG Boot Logo");
    const bool encoded = run(setup.encoderProgram, EncoderArguments(files, output));
    ui.pause(1000);
    return encoded;
}

} // namespace

void WriteFbLogo(const std::string& templatePath, const Bitmap& workBitmap,
                 const FbLogoSetup& setup, Interaction& ui) {
    ui.setCancelRequested(false);
    // Nothing to make: leave an earlier logo alone.
    if (workBitmap.empty() || templatePath.empty())
        return;
    if (setup.tempFolder.empty())
        throw Error("Es gibt keinen temporären Ordner für das Boot Logo");
    const std::string output = FbLogoOutputPath(templatePath);
    // A failed run must not leave the previous logo looking like a new one.
    removeFile(output);

    const FbLogoTempFiles files(setup.tempFolder);
    const std::string firstJpeg = setup.tempFolder + "/tmp.jpg";
    bool made = false;
    try {
        made = runSteps(workBitmap, setup, files, firstJpeg, output, ui);
    } catch (...) {
        deleteIntermediates(files, firstJpeg);
        throw;
    }
    ui.pause(500);
    deleteIntermediates(files, firstJpeg);

    const bool cancelled = ui.cancelRequested();
    if (cancelled) {
        removeFile(output);
        ui.setStatus("Abbruch durch Benutzer");
    }
    if (!cancelled && made && fileExists(output)) {
        ui.setStatus("Boot Logo \"" + output + "\"erzeugt");
        if (ui.askYesNo(setup.windowTitle, kShowQuestion))
            ui.openWithDefaultProgram(output);
    } else {
        // A tool that failed or was stopped may have left part of a stream.
        removeFile(output);
        ui.setStatus("Fehler: Boot Logo \"" + output + "\" wurde nicht erzeugt");
    }
    ui.processEvents();
}

} // namespace tessivo
