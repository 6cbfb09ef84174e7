#pragma once
// The commands of the main window, free of Qt. The window wraps each in its
// busy state (and brings the cancel button forward where the command has one)
// and shows any Error they raise in its error box.
#include "app/core/workspace.h"
#include "imaging/interaction.h"
#include "transfer/receiver_settings.h"

#include <optional>

namespace tessivo {

// "Vorlage öffnen": everything between entering and leaving the busy state.
void LoadTemplate(Workspace& workspace, Interaction& ui);
// "Grafik erzeugen": runs the writer of the current mode.
void Generate(Workspace& workspace, Interaction& ui);
// "Bitmap Export": does nothing without a template; enters and leaves the
// busy state itself (no cancel button).
void ExportBitmap(Workspace& workspace, Interaction& ui);

// Items of "Bearbeiten" that change colours.
enum class ColourCommand {
    SwapRbg, SwapBgr, SwapBrg, SwapGrb, SwapGbr, // "Farben tauschen"
    Reduce200, Reduce175, Reduce150, Reduce125, Reduce100, // "Farben reduzieren"
    BlackWhite, Grey, Sepia, Negative, // "Farben manipulieren"
    FloydSteinberg, Burkes, Stucki, // "Dithering"
};
// Checks the mode and empty-picture guards and enters the busy state itself
// where the command has one (all but "Schwarz/Weiss", which leaves the window
// enabled), so the window calls it without a busy state of its own.
void RunColourCommand(Workspace& workspace, Interaction& ui, ColourCommand command);

// The five items of the menu "FTP", in menu order.
enum class UploadTarget { Shutdown, Radiomode, Scan, LogoLcd, LogoFb };
// Enters and leaves the busy state itself, also when an error ends it.
void RunUpload(Workspace& workspace, Interaction& ui, UploadTarget target,
               const ReceiverSettings& settings);
// The item the "FTP Upload" button runs in a mode; none in the icon and radar modes.
std::optional<UploadTarget> UploadTargetForMode(int mode);

} // namespace tessivo
