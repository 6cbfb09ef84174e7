#include "imaging/colour_transforms.h"

#include "imaging/true_colour_rows.h"

#include <algorithm>
#include <array>

namespace tessivo {

namespace {

template <class Transform> Bitmap transformedCopy(const Bitmap& picture, Transform transform) {
    Bitmap copy = picture.converted(32);
    for (int y = 0; y < copy.height(); ++y) {
        std::uint8_t* row = copy.row(y);
        for (int x = 0; x < copy.width(); ++x)
            setColourAt32(row, x, transform(colourAt32(row, x)));
    }
    return copy;
}

// floor(1.05 * y) the way the x87 forms it at extended precision: the factor
// is the 64-bit-significand value nearest to 1.05, which lies just below it,
// and the product is rounded to 64 significant bits (halves to even). For seven
// values of y where 1.05 * y is whole this comes out one less.
constexpr unsigned extendedTimes105(unsigned y) {
    using Wide = unsigned __int128;
    constexpr std::uint64_t kFactor = 0x8666666666666666u; // 1.05 * 2^63, rounded down
    Wide product = Wide(kFactor) * y;
    int length = 0;
    for (Wide rest = product; rest != 0; rest >>= 1)
        ++length;
    if (length > 64) {
        const int drop = length - 64;
        const Wide half = Wide(1) << (drop - 1);
        const Wide low = product & ((Wide(1) << drop) - 1);
        product >>= drop;
        if (low > half || (low == half && (product & 1)))
            ++product;
        product <<= drop;
    }
    return static_cast<unsigned>(product >> 63);
}

constexpr std::array<Colour, 256> sepiaTable() {
    std::array<Colour, 256> table{};
    for (unsigned y = 0; y < 256; ++y) {
        // 1.2 at extended precision lies just above 1.2, so whole products stay whole.
        unsigned r = std::min(y * 6 / 5, 255u);
        unsigned g = std::min(extendedTimes105(y), 255u);
        unsigned b = y;
        if (r < 245 && g < 245 && b < 245) {
            r += 5;
            g += 5;
            b += 5;
        }
        table[y] = makeColour(r, g, b);
    }
    return table;
}

} // namespace

unsigned Luma(Colour colour) {
    // The products are never whole for channels up to 255, so integer
    // division truncates exactly as the real products would.
    return redOf(colour) * 299 / 1000 + greenOf(colour) * 587 / 1000 + blueOf(colour) * 114 / 1000;
}

Colour SepiaOfLuma(unsigned luma) {
    static constexpr std::array<Colour, 256> kTable = sepiaTable();
    return kTable[luma & 0xFFu];
}

Bitmap SwappedChannelsCopy(const Bitmap& picture, int selector) {
    return transformedCopy(picture, [selector](Colour c) {
        const unsigned r = redOf(c), g = greenOf(c), b = blueOf(c);
        switch (selector) {
        case 1:
            return makeColour(r, b, g);
        case 2:
            return makeColour(b, g, r);
        case 3:
            return makeColour(b, r, g);
        case 4:
            return makeColour(g, r, b);
        default:
            return makeColour(g, b, r);
        }
    });
}

Bitmap GreyCopy(const Bitmap& picture) {
    return transformedCopy(picture, [](Colour c) {
        const unsigned y = Luma(c);
        return makeColour(y, y, y);
    });
}

Bitmap SepiaCopy(const Bitmap& picture) {
    return transformedCopy(picture, [](Colour c) { return SepiaOfLuma(Luma(c)); });
}

Bitmap NegativeCopy(const Bitmap& picture) {
    Bitmap copy = picture.converted(24);
    for (std::uint8_t& byte : copy.bytes())
        byte = static_cast<std::uint8_t>(255 - byte);
    return copy;
}

} // namespace tessivo
