#pragma once
// The 16 fixed colours of framebuffer icons and the conversion of a picture to them.
#include "imaging/bitmap.h"
#include "imaging/interaction.h"

#include <array>

namespace tessivo {

// Slots 0-7: red, green and blue at 255 by bits 0, 1 and 2 of the slot number;
// slots 8-14 the same on a base of 128; slot 15 silver. The framebuffer icon
// file numbers its colours by these slots.
const std::array<Colour, 16>& Fb4BitPalette();

// The palette colour at the smallest distance; the lowest slot among equals.
Colour NearestFb4BitColour(Colour colour);

// Every pixel of the re-quantised picture replaced by its nearest palette
// colour, at 32 bits per pixel. Shows "Konvertiere Farben nach 4Bit Palette (FB)",
// processes events before every row and returns an empty picture once the
// cancel flag is set (or for an empty input).
Bitmap ConvertToFb4Bit(const Bitmap& picture, Interaction& ui);

// ConvertToFb4Bit after its Quantize8Bit step: `quantised` is that step's result.
Bitmap MapToFb4Bit(const Bitmap& quantised, Interaction& ui);

} // namespace tessivo
