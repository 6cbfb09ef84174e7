#pragma once
#include "imaging/bitmap.h"

namespace tessivo {

// Nearest-neighbour stretch onto a white true-colour canvas of exactly
// width x height; pixels of the transparent colour stay white. False for an
// empty picture (left unchanged).
bool StretchToSize(Bitmap& picture, int width, int height);

} // namespace tessivo
