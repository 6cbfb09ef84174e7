#pragma once
// Colour access on the rows of a 32-bit picture (blue, green, red, 0 per
// pixel), for loops that touch every pixel. Same values as Bitmap::pixel and
// Bitmap::setPixel, without the per-pixel format switch.
#include "imaging/colour.h"

#include <cstddef>
#include <cstdint>

namespace tessivo {

inline Colour colourAt32(const std::uint8_t* row, int x) {
    const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
    return makeColour(p[2], p[1], p[0]);
}

inline void setColourAt32(std::uint8_t* row, int x, Colour colour) {
    std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
    p[0] = static_cast<std::uint8_t>(blueOf(colour));
    p[1] = static_cast<std::uint8_t>(greenOf(colour));
    p[2] = static_cast<std::uint8_t>(redOf(colour));
    p[3] = 0;
}

} // namespace tessivo
