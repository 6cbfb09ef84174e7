#pragma once
#include "imaging/bitmap.h"

namespace tessivo {

// 8 bits per pixel, at most 236 colours, through a JPEG round trip at quality
// 100 decoded with libjpeg's two-pass quantiser and Floyd-Steinberg dithering.
// An empty input gives an empty picture. The input is not changed.
Bitmap Quantize8Bit(const Bitmap& picture);

} // namespace tessivo
