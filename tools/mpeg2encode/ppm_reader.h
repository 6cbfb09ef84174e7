#pragma once
#include "imaging/bitmap.h"
#include "imaging/file_io.h"

namespace tessivo::mpeg2encode {

// Netpbm picture, binary form only:
//   "P6" (colour, 3 samples per pixel) or "P5" (grey, 1 sample), whitespace,
//   width, height, maxval (1..255) as decimal text with optional "#" comments,
//   one whitespace byte, then the samples row by row from the top-left.
// Gives a 24-bit picture; throws Error for anything else or truncated data.
Bitmap decodePpm(const Bytes& data);

} // namespace tessivo::mpeg2encode
