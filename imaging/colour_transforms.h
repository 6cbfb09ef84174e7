#pragma once
// The per-pixel work of the colour operations: each returns the working copy
// that the operation then re-quantises. The input is not changed.
#include "imaging/bitmap.h"

namespace tessivo {

// 32 bits per pixel; selector 1..5 = RBG, BGR, BRG, GRB, GBR (the old channels
// that the new red, green and blue take).
Bitmap SwappedChannelsCopy(const Bitmap& picture, int selector);
// 32 bits per pixel, each pixel (Y, Y, Y).
Bitmap GreyCopy(const Bitmap& picture);
// 32 bits per pixel, each pixel SepiaOfLuma(Y).
Bitmap SepiaCopy(const Bitmap& picture);
// 24 bits per pixel, every channel 255 minus its value.
Bitmap NegativeCopy(const Bitmap& picture);

// floor(0.299 R) + floor(0.587 G) + floor(0.114 B): 0..254, white gives 254.
unsigned Luma(Colour colour);
// The sepia tone of a luma value 0..254.
Colour SepiaOfLuma(unsigned luma);

} // namespace tessivo
