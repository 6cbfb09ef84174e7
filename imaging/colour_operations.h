#pragma once
// The colour operations of the menu "Bearbeiten": each re-quantises its
// transformed copy (see colour_transforms.h) to 8 bits and at most 236
// colours, holds the busy state while it works and shows a start and an end
// text. An empty input gives an empty picture and nothing else happens.
#include "imaging/bitmap.h"
#include "imaging/interaction.h"

namespace tessivo {

// selector 1..5: "RGB -> RBG", "RGB -> BGR", "RGB -> BRG", "RGB -> GRB", "RGB -> GBR".
Bitmap SwapChannels(const Bitmap& picture, int selector, Interaction& ui);
Bitmap ToGrey(const Bitmap& picture, Interaction& ui);
Bitmap ToSepia(const Bitmap& picture, Interaction& ui);
Bitmap ToNegative(const Bitmap& picture, Interaction& ui);

} // namespace tessivo
