#pragma once
#include "imaging/bitmap.h"
#include "imaging/file_io.h"
#include "imaging/interaction.h"

#include <string>

namespace tessivo {

// Steps shared by the writers of the receiver files.

// The pixel's colour, or white for a position outside the picture (writers of a
// fixed size read past a smaller picture that way).
Colour PixelOrWhite(const Bitmap& picture, int x, int y);

// The text between double quotes, as status texts show file names.
std::string Quoted(const std::string& text);

// "Erzeuge "{caption}" Hintergrund", a pump of window events and the one-second
// pause that lets the user read it.
void AnnounceGeneration(const std::string& caption, Interaction& ui);

// "Speichere "{path}"", the whole file written atomically, a pump of window
// events and the one-second pause.
void SaveWithPause(const std::string& path, const Bytes& data, Interaction& ui);

} // namespace tessivo
