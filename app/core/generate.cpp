/*
 * Chooses the file writer for workspace.graphicMode and passes it the working picture and the
 * template path. Modes outside 0 to 8 do nothing and show no status text, which the batch driver
 * counts as a failure.
 */
#include "app/core/commands.h"
#include "app/core/version.h"
#include "formats/background_raw_pal.h"
#include "formats/fb_icon.h"
#include "formats/fb_logo.h"
#include "formats/lcd_icon.h"
#include "formats/lcd_logo.h"
#include "formats/radar_frame.h"

namespace tessivo {

void Generate(Workspace& workspace, Interaction& ui) {
    switch (workspace.graphicMode) {
    case 0:
    case 1:
    case 2:
        // Modes 0 to 2 share one writer, which is told the mode and its caption.
        WriteBackgroundRawPal(workspace.workBitmap, workspace.templatePath, workspace.graphicMode,
                              kModeCaptions[workspace.graphicMode], ui);
        break;
    case 3:
        WriteLcdLogo(workspace.workBitmap, workspace.templatePath, ui);
        break;
    case 4: {
        // Mode 4 needs the temporary folder and the encoder program in the program folder.
        FbLogoSetup setup;
        setup.tempFolder = workspace.tempFolder;
        setup.windowTitle = MainWindowCaption();
        setup.encoderProgram = workspace.programFolder + "/" + kEncoderProgramName;
        WriteFbLogo(workspace.templatePath, workspace.workBitmap, setup, ui);
        break;
    }
    case 5:
        WriteLcdIconRaw(workspace.workBitmap, workspace.templatePath, ui);
        break;
    case 6:
        WriteLcdIconPng(workspace.workBitmap, workspace.templatePath, ui);
        break;
    case 7:
        WriteFbIconRaw(workspace.workBitmap, workspace.templatePath, kModeCaptions[7], ui);
        break;
    case 8:
        // The radar writer gets the window caption and the mode caption.
        WriteRadarFrame(workspace.workBitmap, workspace.templatePath,
                        {MainWindowCaption(), kModeCaptions[8]}, ui);
        break;
    default:
        break;
    }
}

} // namespace tessivo
