#pragma once
#include "imaging/bitmap.h"
#include "imaging/file_io.h"
#include "imaging/interaction.h"

#include <string>

namespace tessivo {

// LCD icons of the receiver, black and white at the picture's own size.
//
// RAW ("<template>_lcd.raw"): the 5-byte RAW header (width, height, transparent
// index 0) and 4-bit pixels packed as in icon_raw.h: 1 for any colour but pure
// black, 0 for black. Reading, the value equal to the header's transparent index
// is black and every other value white.
//
// PNG ("<template>_lcd.png"): 1-bit indexed colour with the palette black, white;
// no tRNS, no interlace, filter 0 on every row, zlib level 7, only the chunks
// IHDR, PLTE, IDAT and IEND. A pixel is white when any channel is 128 or more.

// Sets the cancel flag when there is no template path or picture, or when the
// file is missing after saving.
void WriteLcdIconRaw(const Bitmap& picture, const std::string& templatePath, Interaction& ui);
// Reports success or failure on the status line; clears the cancel flag.
void WriteLcdIconPng(const Bitmap& picture, const std::string& templatePath, Interaction& ui);
// The PNG file image, or nothing when libpng fails.
Bytes EncodeLcdIconPng(const Bitmap& picture);

// The icon as an 8-bit picture; empty when the path is empty or the file is
// missing, or when the user stops it (cancel flag left set). Pumps window events
// before every data byte.
Bitmap ReadLcdIconRaw(const std::string& path, Interaction& ui);

} // namespace tessivo
