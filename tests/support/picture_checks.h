#pragma once
// Small helpers for tests that compare pictures.
#include "imaging/bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tessivo::testing {

constexpr Colour kRed = makeColour(255, 0, 0);
constexpr Colour kGreen = makeColour(0, 255, 0);
constexpr Colour kBlue = makeColour(0, 0, 255);

inline std::vector<Colour> rowColours(const Bitmap& picture, int y) {
    std::vector<Colour> out;
    for (int x = 0; x < picture.width(); ++x)
        out.push_back(picture.pixel(x, y));
    return out;
}

// Largest difference of one channel between two colours.
inline int channelDifference(Colour a, Colour b) {
    int largest = 0;
    for (int shift : {0, 8, 16})
        largest = std::max(largest, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    return largest;
}

// Largest difference of one channel over two pictures (-1 when the sizes differ).
inline int largestDifference(const Bitmap& a, const Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return -1;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            largest = std::max(largest, channelDifference(a.pixel(x, y), b.pixel(x, y)));
    return largest;
}

} // namespace tessivo::testing
