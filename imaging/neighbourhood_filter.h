#pragma once
// The weighted neighbourhood average behind the "Dithering" commands. It
// diffuses no error: every output pixel gathers the source pixels to which the
// named kernel would pass its error.
#include "imaging/bitmap.h"
#include "imaging/interaction.h"

#include <string>
#include <vector>

namespace tessivo {

struct KernelCell {
    int dx;
    int dy;
    int weight;
};

// The weights add up to the divisor.
struct DitherKernel {
    std::vector<KernelCell> cells;
    int divisor;
};

const DitherKernel& FloydSteinbergKernel();
const DitherKernel& BurkesKernel();
const DitherKernel& StuckiKernel();

// 32 bits per pixel, white outside the output range (the pixels whose cells all
// lie inside the picture). Each channel is the sum of weight * value / divisor
// over the cells, every term rounded on its own (halves to even), capped at 255.
// Before each output row it shows `rowText` + the row number (from 1) and
// processes events. An empty input gives an empty picture.
Bitmap FilterNeighbourhood(const Bitmap& source, const DitherKernel& kernel,
                           const std::string& rowText, Interaction& ui);

} // namespace tessivo
