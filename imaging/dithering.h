#pragma once
// The "Dithering" commands: a neighbourhood filter (neighbourhood_filter.h)
// followed by Quantize8Bit. They show a text per output row and a final text,
// and neither hold the busy state nor poll the cancel flag. An empty input
// gives an empty picture.
#include "imaging/bitmap.h"
#include "imaging/interaction.h"

namespace tessivo {

Bitmap FloydSteinbergDither(const Bitmap& picture, Interaction& ui);
Bitmap BurkesDither(const Bitmap& picture, Interaction& ui);
Bitmap StuckiDither(const Bitmap& picture, Interaction& ui);

} // namespace tessivo
