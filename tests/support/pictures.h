#pragma once
// Small pictures for tests.
#include "imaging/bitmap.h"

#include <initializer_list>
#include <set>
#include <vector>

namespace tessivo::testing {

// The listed pixels row by row from the top-left; every other pixel is `rest`.
inline Bitmap PictureOf(int width, int height, std::initializer_list<Colour> pixels,
                        Colour rest = kBlack, int bitsPerPixel = 24) {
    Bitmap picture(width, height, bitsPerPixel);
    picture.fill(rest);
    int i = 0;
    for (const Colour c : pixels) {
        picture.setPixel(i % width, i / width, c);
        ++i;
    }
    return picture;
}

// A one-row picture of the listed pixels.
inline Bitmap RowOf(std::initializer_list<Colour> pixels, int bitsPerPixel = 32) {
    return PictureOf(static_cast<int>(pixels.size()), 1, pixels, kBlack, bitsPerPixel);
}

inline std::set<Colour> ColoursOf(const Bitmap& picture) {
    std::set<Colour> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    return colours;
}

// Every pixel, row by row from the top-left.
inline std::vector<Colour> PixelsOf(const Bitmap& picture) {
    std::vector<Colour> pixels;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            pixels.push_back(picture.pixel(x, y));
    return pixels;
}

// A smooth 24-bit picture with some detail, as photographs have.
inline Bitmap Gradient(int width, int height) {
    Bitmap picture(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, makeColour(x * 255 / width, y * 255 / height, (x + y) % 64 * 4));
    return picture;
}

} // namespace tessivo::testing
