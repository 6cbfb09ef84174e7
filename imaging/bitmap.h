#pragma once
#include "imaging/colour.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tessivo {

// A picture of 1, 8, 24 or 32 bits per pixel, rows stored top-down without padding.
// Row bytes: 1 bit = most significant bit first, 8 bits = palette index,
// 24 bits = blue, green, red; 32 bits = blue, green, red, 0.
// A default-constructed Bitmap (or one with a zero side) is empty.
class Bitmap {
  public:
    // Largest picture any loader accepts: 100 megapixels, no side above 32768.
    static constexpr std::int64_t kMaxPixels = 100'000'000;
    static constexpr int kMaxSide = 32768;
    // Throws Error when the size is beyond the limits above.
    static void checkSize(std::int64_t width, std::int64_t height);

    Bitmap() = default;
    // New picture filled with zero bytes; 1- and 8-bit pictures get a
    // black/white or grey-ramp palette.
    Bitmap(int width, int height, int bitsPerPixel);

    bool empty() const { return width_ <= 0 || height_ <= 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    int bitsPerPixel() const { return bpp_; }
    std::size_t stride() const { return stride_; }

    std::uint8_t* row(int y) { return data_.data() + static_cast<std::size_t>(y) * stride_; }
    const std::uint8_t* row(int y) const {
        return data_.data() + static_cast<std::size_t>(y) * stride_;
    }
    std::vector<std::uint8_t>& bytes() { return data_; }
    const std::vector<std::uint8_t>& bytes() const { return data_; }

    // Palette of 1- and 8-bit pictures (2 and up to 256 entries); empty otherwise.
    const std::vector<Colour>& palette() const { return palette_; }
    void setPalette(std::vector<Colour> palette);

    // Pixels of this colour are not drawn when the picture is stretched.
    const std::optional<Colour>& transparentColour() const { return transparent_; }
    void setTransparentColour(std::optional<Colour> colour) { transparent_ = colour; }

    // Per-pixel colour access. Writing into a palettised picture stores the
    // nearest palette entry (lowest index on ties).
    Colour pixel(int x, int y) const;
    void setPixel(int x, int y, Colour colour);

    // Palette index nearest to the colour (squared RGB distance, lowest index on ties).
    std::uint8_t nearestIndex(Colour colour) const;

    // The picture in another pixel format. To 1 bit: nearest of black and white.
    // To 8 bits from true colour: an exact palette when there are at most 256
    // colours, otherwise a 6x6x6 colour cube with nearest mapping.
    Bitmap converted(int bitsPerPixel) const;

    void fill(Colour colour);

    // Same size, format, pixels, palette and transparent colour.
    bool operator==(const Bitmap& other) const;

  private:
    std::uint8_t cachedNearestIndex(Colour colour);

    int width_ = 0;
    int height_ = 0;
    int bpp_ = 0;
    std::size_t stride_ = 0;
    std::vector<std::uint8_t> data_;
    std::vector<Colour> palette_;
    std::optional<Colour> transparent_;
    // Colours written into a palettised picture and their nearest index
    // (bit 32 marks a used slot); emptied whenever the palette changes.
    std::vector<std::uint64_t> nearestCache_;
};

} // namespace tessivo
