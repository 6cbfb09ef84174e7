#pragma once
#include <cstdint>

namespace tessivo {

// A colour value as per-pixel access reads and writes it: red in bits 0-7,
// green in bits 8-15, blue in bits 16-23, bits 24-31 zero.
using Colour = std::uint32_t;

constexpr Colour makeColour(unsigned r, unsigned g, unsigned b) {
    return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}
constexpr unsigned redOf(Colour c) {
    return c & 0xFFu;
}
constexpr unsigned greenOf(Colour c) {
    return (c >> 8) & 0xFFu;
}
constexpr unsigned blueOf(Colour c) {
    return (c >> 16) & 0xFFu;
}

// Sum of the squared channel differences: 0 to 3 * 255 * 255.
constexpr int colourDistance(Colour a, Colour b) {
    const int dr = int(redOf(a)) - int(redOf(b));
    const int dg = int(greenOf(a)) - int(greenOf(b));
    const int db = int(blueOf(a)) - int(blueOf(b));
    return dr * dr + dg * dg + db * db;
}

constexpr Colour kBlack = makeColour(0, 0, 0);
constexpr Colour kWhite = makeColour(255, 255, 255);
// Marks transparent pixels of framebuffer icons and radar frames.
constexpr Colour kTransparencyColour = makeColour(192, 192, 192);

} // namespace tessivo
