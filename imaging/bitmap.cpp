/*
 * Holds pictures as packed rows and moves colours in and out of them. pixel and setPixel decode
 * and encode each depth. Writes into palettised pictures go through nearestIndex, for 8 bits
 * behind a cache that setPalette empties. converted rebuilds a picture in another depth and keeps
 * exact colours in 8 bits when at most 256 occur.
 */
#include "imaging/bitmap.h"

#include "imaging/error.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tessivo {

namespace {

std::vector<Colour> defaultPalette(int bpp) {
    // Only 1 and 8 bits reach here: black and white for 1 bit, and for 8 bits a grey ramp where
    // index i is (i, i, i).
    if (bpp == 1)
        return {kBlack, kWhite};
    std::vector<Colour> grey(256);
    for (unsigned i = 0; i < 256; ++i)
        grey[i] = makeColour(i, i, i);
    return grey;
}

std::vector<Colour> colourCube() {
    std::vector<Colour> cube;
    // Red changes fastest, so level steps (r, g, b) sit at r + 6g + 36b, the order cubeIndex
    // relies on.
    for (unsigned b = 0; b < 6; ++b)
        for (unsigned g = 0; g < 6; ++g)
            for (unsigned r = 0; r < 6; ++r)
                cube.push_back(makeColour(r * 51, g * 51, b * 51));
    return cube;
}

} // namespace

void Bitmap::checkSize(std::int64_t width, std::int64_t height) {
    // The 64-bit sides keep the product exact: 32768 x 32768 passes the side test, but its
    // 1073741824 pixels exceed the limit.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        width * height > kMaxPixels)
        throw Error("Bildgröße " + std::to_string(width) + " x " + std::to_string(height) +
                    " wird nicht unterstützt");
}

Bitmap::Bitmap(int width, int height, int bitsPerPixel) {
    if (bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32)
        throw Error("Farbtiefe " + std::to_string(bitsPerPixel) + " Bit wird nicht unterstützt");
    if (width <= 0 || height <= 0)
        return;
    checkSize(width, height);
    width_ = width;
    height_ = height;
    bpp_ = bitsPerPixel;
    // Rows are rounded up to whole bytes: 10 pixels take 2 bytes at 1 bit and 30 bytes at 24 bits.
    stride_ = (static_cast<std::size_t>(width) * bitsPerPixel + 7) / 8;
    data_.assign(stride_ * static_cast<std::size_t>(height), 0);
    if (bitsPerPixel <= 8)
        palette_ = defaultPalette(bitsPerPixel);
}

void Bitmap::setPalette(std::vector<Colour> palette) {
    const std::size_t limit = bpp_ == 1 ? 2 : 256;
    if (bpp_ > 8 || palette.empty() || palette.size() > limit)
        throw Error("Ungültige Farbpalette");
    palette_ = std::move(palette);
    // Cached indices refer to the old palette, so they are dropped.
    nearestCache_.clear();
}

Colour Bitmap::pixel(int x, int y) const {
    const std::uint8_t* p = row(y);
    switch (bpp_) {
    case 1: {
        const unsigned index = (p[x >> 3] >> (7 - (x & 7))) & 1u;
        // An index beyond the palette reads as black.
        return index < palette_.size() ? palette_[index] : kBlack;
    }
    case 8:
        return p[x] < palette_.size() ? palette_[p[x]] : kBlack;
    case 24:
        p += static_cast<std::size_t>(x) * 3;
        return makeColour(p[2], p[1], p[0]);
    default:
        p += static_cast<std::size_t>(x) * 4;
        return makeColour(p[2], p[1], p[0]);
    }
}

std::uint8_t Bitmap::nearestIndex(Colour colour) const {
    colour &= 0xFFFFFFu;
    std::size_t best = 0;
    int bestDistance = 1 << 30;
    for (std::size_t i = 0; i < palette_.size(); ++i) {
        const int d = colourDistance(colour, palette_[i]);
        // Strict less-than keeps the lowest index on a tie, and an exact match ends the scan
        // early.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    return static_cast<std::uint8_t>(best);
}

std::uint8_t Bitmap::cachedNearestIndex(Colour colour) {
    constexpr std::size_t kSlots = 4096;
    colour &= 0xFFFFFFu;
    if (nearestCache_.empty())
        nearestCache_.assign(kSlots, 0);
    // A multiplicative hash whose top bits pick one of the 4096 slots; a colour that lands on a
    // taken slot simply replaces it.
    std::uint64_t& slot = nearestCache_[(colour * 2654435761u) >> 20];
    // A slot holds a used flag in bit 32, the index in bits 24-31 and the colour below them:
    // colour 0x123456 with index 7 is stored as 0x107123456.
    if ((slot >> 32) && (slot & 0xFFFFFFu) == colour)
        return static_cast<std::uint8_t>(slot >> 24);
    const std::uint8_t index = nearestIndex(colour);
    slot = std::uint64_t(1) << 32 | std::uint64_t(index) << 24 | colour;
    return index;
}

void Bitmap::setPixel(int x, int y, Colour colour) {
    std::uint8_t* p = row(y);
    switch (bpp_) {
    case 1: {
        const std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> (x & 7));
        // With a two-entry palette, a nearest index of 1 sets the bit and 0 clears it.
        if (nearestIndex(colour))
            p[x >> 3] |= mask;
        else
            p[x >> 3] &= static_cast<std::uint8_t>(~mask);
        break;
    }
    case 8:
        p[x] = cachedNearestIndex(colour);
        break;
    case 24:
        p += static_cast<std::size_t>(x) * 3;
        p[0] = static_cast<std::uint8_t>(blueOf(colour));
        p[1] = static_cast<std::uint8_t>(greenOf(colour));
        p[2] = static_cast<std::uint8_t>(redOf(colour));
        break;
    default:
        p += static_cast<std::size_t>(x) * 4;
        p[0] = static_cast<std::uint8_t>(blueOf(colour));
        p[1] = static_cast<std::uint8_t>(greenOf(colour));
        p[2] = static_cast<std::uint8_t>(redOf(colour));
        p[3] = 0;
        break;
    }
}

void Bitmap::fill(Colour colour) {
    if (empty())
        return;
    // One pixel decides the bytes; the first row is copied into the others.
    for (int x = 0; x < width_; ++x)
        setPixel(x, 0, colour);
    for (int y = 1; y < height_; ++y)
        std::memcpy(row(y), row(0), stride_);
}

bool Bitmap::operator==(const Bitmap& other) const {
    // The cache and the stride are left out of the comparison: the cache only speeds up writes,
    // and the stride follows from width and depth.
    return width_ == other.width_ && height_ == other.height_ && bpp_ == other.bpp_ &&
           data_ == other.data_ && palette_ == other.palette_ && transparent_ == other.transparent_;
}

namespace {

// First-seen numbering of up to 256 colours (open addressing).
class ColourNumbering {
  public:
    ColourNumbering() { keys_.fill(kFree); }
    // The colour's number, or -1 when it would be the 257th colour.
    int number(Colour colour) {
        colour &= 0xFFFFFFu;
        // Keys are 24-bit colours and free slots hold kFree, which no key can equal. Linear
        // probing always finds room because at most 256 of the 1024 slots fill.
        std::size_t slot = (colour * 2654435761u) >> 22;
        while (keys_[slot] != kFree) {
            if (keys_[slot] == colour)
                return numbers_[slot];
            slot = (slot + 1) & (kSlots - 1);
        }
        if (colours.size() == 256)
            return -1;
        keys_[slot] = colour;
        numbers_[slot] = static_cast<std::uint8_t>(colours.size());
        colours.push_back(colour);
        return numbers_[slot];
    }
    std::vector<Colour> colours;

  private:
    static constexpr std::size_t kSlots = 1024;
    static constexpr Colour kFree = 0xFFFFFFFFu;
    std::array<Colour, kSlots> keys_;
    std::array<std::uint8_t, kSlots> numbers_{};
};

// Index into the 6x6x6 cube: each channel on its own nearest step of 51.
std::uint8_t cubeIndex(Colour c) {
    // Each channel rounds to its nearest multiple of 51: 200 gives 225 / 51 = 4 and 255 gives 5,
    // so (255, 0, 102) lands at 5 + 0 + 72 = 77.
    const auto step = [](unsigned v) { return (v + 25) / 51; };
    return static_cast<std::uint8_t>(step(redOf(c)) + 6 * step(greenOf(c)) + 36 * step(blueOf(c)));
}

// Nearer to white than to black (black on ties), as the squared distances decide.
bool nearerToWhite(Colour c) {
    // White is nearer when 3 x 255 squared minus 2 x 255 x (r + g + b) is negative, that is when
    // the sum exceeds 382.5: (128, 128, 127) is white and (127, 128, 127) is black.
    return redOf(c) + greenOf(c) + blueOf(c) >= 383;
}

} // namespace

Bitmap Bitmap::converted(int bitsPerPixel) const {
    if (empty())
        return Bitmap();
    Bitmap out(width_, height_, bitsPerPixel);
    out.transparent_ = transparent_;
    if (bitsPerPixel == bpp_) {
        out.data_ = data_;
        out.palette_ = palette_;
        return out;
    }
    if (bitsPerPixel == 8) {
        // Keep the colours exactly when they fit into a palette.
        ColourNumbering numbering;
        bool fits = true;
        for (int y = 0; y < height_ && fits; ++y) {
            std::uint8_t* dst = out.row(y);
            for (int x = 0; x < width_ && fits; ++x) {
                // Numbering stops at the 257th colour; the rows written so far are then
                // overwritten by the cube pass.
                const int n = numbering.number(pixel(x, y));
                fits = n >= 0;
                dst[x] = static_cast<std::uint8_t>(n);
            }
        }
        if (fits) {
            out.palette_ = std::move(numbering.colours);
            return out;
        }
        // With too many colours, each pixel maps on its own to the 216-entry cube.
        out.palette_ = colourCube();
        for (int y = 0; y < height_; ++y) {
            std::uint8_t* dst = out.row(y);
            for (int x = 0; x < width_; ++x)
                dst[x] = cubeIndex(pixel(x, y));
        }
        return out;
    }
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* dst = out.row(y);
        // The new picture is all zero bits, which is black, so only white pixels need a bit.
        if (bitsPerPixel == 1) {
            for (int x = 0; x < width_; ++x)
                if (nearerToWhite(pixel(x, y)))
                    dst[x >> 3] |= static_cast<std::uint8_t>(0x80u >> (x & 7));
            continue;
        }
        // 3 or 4 bytes per pixel; the fourth byte of a 32-bit output stays 0 from construction.
        const std::size_t bytes = static_cast<std::size_t>(bitsPerPixel / 8);
        for (int x = 0; x < width_; ++x, dst += bytes) {
            const Colour c = pixel(x, y);
            dst[0] = static_cast<std::uint8_t>(blueOf(c));
            dst[1] = static_cast<std::uint8_t>(greenOf(c));
            dst[2] = static_cast<std::uint8_t>(redOf(c));
        }
    }
    return out;
}

} // namespace tessivo
