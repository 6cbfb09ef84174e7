#include "imaging/bitmap.h"

#include "imaging/error.h"

#include <algorithm>
#include <unordered_map>

namespace tessivo {

namespace {

std::vector<Colour> defaultPalette(int bpp) {
    if (bpp == 1)
        return {kBlack, kWhite};
    std::vector<Colour> grey(256);
    for (unsigned i = 0; i < 256; ++i)
        grey[i] = makeColour(i, i, i);
    return grey;
}

std::vector<Colour> colourCube() {
    std::vector<Colour> cube;
    for (unsigned b = 0; b < 6; ++b)
        for (unsigned g = 0; g < 6; ++g)
            for (unsigned r = 0; r < 6; ++r)
                cube.push_back(makeColour(r * 51, g * 51, b * 51));
    return cube;
}

} // namespace

void Bitmap::checkSize(std::int64_t width, std::int64_t height) {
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
}

Colour Bitmap::pixel(int x, int y) const {
    const std::uint8_t* p = row(y);
    switch (bpp_) {
    case 1: {
        const unsigned index = (p[x >> 3] >> (7 - (x & 7))) & 1u;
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
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    return static_cast<std::uint8_t>(best);
}

void Bitmap::setPixel(int x, int y, Colour colour) {
    std::uint8_t* p = row(y);
    switch (bpp_) {
    case 1: {
        const std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> (x & 7));
        if (nearestIndex(colour))
            p[x >> 3] |= mask;
        else
            p[x >> 3] &= static_cast<std::uint8_t>(~mask);
        break;
    }
    case 8:
        p[x] = nearestIndex(colour);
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
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            setPixel(x, y, colour);
}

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
    if (bitsPerPixel > 8) {
        const std::size_t step = static_cast<std::size_t>(bitsPerPixel) / 8;
        for (int y = 0; y < height_; ++y) {
            std::uint8_t* dst = out.row(y);
            for (int x = 0; x < width_; ++x, dst += step) {
                const Colour c = pixel(x, y);
                dst[0] = static_cast<std::uint8_t>(blueOf(c));
                dst[1] = static_cast<std::uint8_t>(greenOf(c));
                dst[2] = static_cast<std::uint8_t>(redOf(c));
            }
        }
        return out;
    }
    if (bitsPerPixel == 8) {
        // Keep the colours exactly when they fit into a palette.
        std::vector<Colour> colours;
        std::unordered_map<Colour, std::uint8_t> index;
        for (int y = 0; y < height_ && colours.size() <= 256; ++y)
            for (int x = 0; x < width_; ++x) {
                const Colour c = pixel(x, y);
                if (index.try_emplace(c, static_cast<std::uint8_t>(colours.size())).second) {
                    colours.push_back(c);
                    if (colours.size() > 256)
                        break;
                }
            }
        if (colours.size() <= 256) {
            out.palette_ = colours;
            for (int y = 0; y < height_; ++y) {
                std::uint8_t* dst = out.row(y);
                for (int x = 0; x < width_; ++x)
                    dst[x] = index[pixel(x, y)];
            }
            return out;
        }
        out.palette_ = colourCube();
    }
    // Conversions into palettised formats map repeated colours through a small cache.
    std::unordered_map<Colour, Colour> cache;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const Colour c = pixel(x, y);
            auto it = cache.find(c);
            if (it == cache.end())
                it = cache.emplace(c, out.nearestIndex(c)).first;
            if (bitsPerPixel == 8) {
                out.row(y)[x] = static_cast<std::uint8_t>(it->second);
            } else if (it->second) {
                out.row(y)[x >> 3] |= static_cast<std::uint8_t>(0x80u >> (x & 7));
            }
        }
    return out;
}

} // namespace tessivo
