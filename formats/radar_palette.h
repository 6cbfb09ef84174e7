#pragma once
#include "imaging/colour.h"

#include <array>

namespace tessivo {

// The colours radar frames are drawn from: entry 0 is the transparency colour,
// entries 1..216 the 6 x 6 x 6 levels 0, 51, ..., 255 with red changing fastest,
// then green, then blue (entry 1 + r + 6g + 36b).
inline constexpr int kRadarPaletteSize = 217;
const std::array<Colour, kRadarPaletteSize>& RadarPalette();

// The radar colour with the least squared distance; the lower entry wins a tie,
// so the transparency colour wins every tie it takes part in.
Colour NearestRadarColour(Colour colour);

} // namespace tessivo
