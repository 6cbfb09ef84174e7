#pragma once
// The branch tables of "Vorlage öffnen". The command (template_loading.cpp)
// has cleared the cancel flag, emptied the picture and set the template path;
// a branch loads the file of its kind into workspace.workBitmap and ends with
// ReportTemplate. A kind without a branch loads nothing. A failing branch sets
// the cancel flag or leaves the picture empty; undecodable files raise Error.
#include "app/core/workspace.h"
#include "imaging/bitmap.h"
#include "imaging/file_io.h"
#include "imaging/interaction.h"

#include <string>

namespace tessivo {

// Modes 0-2 (backgrounds) and 4 (framebuffer boot logo).
void LoadBackgroundModeBranch(Workspace& workspace, Interaction& ui, const std::string& kind);
// Modes 3 and 5-8 (LCD boot logo, icons, radar frames).
void LoadIconModeBranch(Workspace& workspace, Interaction& ui, const std::string& kind);

// Steps the branches share.

// Success text when the cancel flag is clear and a picture is loaded;
// otherwise "Keine Vorlage geladen" on the template label, and the status
// line keeps what the branch wrote.
void ReportTemplate(const Workspace& workspace, Interaction& ui, const std::string& successText);
// `what` followed by the quoted file name of `path` and " geladen".
std::string LoadedText(const std::string& what, const std::string& path);
// False, with the cancel flag set, when no file is at the template path.
bool RequireTemplateFile(const Workspace& workspace, Interaction& ui);
// The picture as a loader reads it back from a temporary BMP file of its own
// format: our BMP writer and reader keep 1, 8, 24 and 32 bits per pixel and
// the palette exactly, and a BMP file cannot hold a transparent colour. So the
// round trip is done without touching the disk or copying the pixels.
Bitmap ThroughTemporaryBmp(Bitmap picture);

// Background picture loader: the BMP stretched to 720 x 576 and, unless the
// file has 8 bits per pixel, quantised to at most 236 colours. Returns
// silently when there is no file at `path`; `name` names the image in errors.
void LoadScreenBitmap(Workspace& workspace, Interaction& ui, const std::string& path);
// The same for a decoded picture; `fileBitsPerPixel` is the bits-per-pixel
// field of the BMP file it came from.
void LoadScreenBitmap(Workspace& workspace, Interaction& ui, Bitmap picture, int fileBitsPerPixel);

} // namespace tessivo
