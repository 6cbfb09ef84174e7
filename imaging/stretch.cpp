/*
 * Stretches a picture by nearest neighbour onto a new 24- or 32-bit canvas. sourceIndices maps
 * every target column and row to one source position, once per axis. StretchToSize then builds a
 * 256-entry colour table for palettised pixels and fills each target row through stretchRow, or
 * copies the row above when both rows sample the same source row. The caller's picture is replaced
 * only after the whole canvas is built, so a std::exception on the way gives false and leaves it
 * as it was.
 */
#include "imaging/stretch.h"

#include <array>
#include <cstring>
#include <new>
#include <vector>

namespace tessivo {

namespace {

// Source position of each target position, sampling the centre of the target pixel.
std::vector<int> sourceIndices(int target, int source) {
    std::vector<int> indices(static_cast<std::size_t>(target));
    for (int i = 0; i < target; ++i)
        indices[static_cast<std::size_t>(i)] =
            static_cast<int>((2 * static_cast<std::int64_t>(i) + 1) * source / (2 * target));
    return indices;
}

struct Bgr {
    std::uint8_t b, g, r;
};

// One target row from one source row; palettised sources go through a table of
// their colours, with the transparent colour already turned white.
void stretchRow(const Bitmap& picture, int sy, const std::vector<int>& columns,
                const std::array<Bgr, 256>& lookup, std::uint8_t* dst, int dstBytes) {
    const std::uint8_t* src = picture.row(sy);
    const int bpp = picture.bitsPerPixel();
    const auto transparent = picture.transparentColour();
    // Only the low 24 bits take part in the comparison. The value 0 is never used when there is no
    // transparent colour, because the test below checks transparent first.
    const Colour clear = transparent ? *transparent & 0xFFFFFFu : 0;
    for (int sx : columns) {
        Bgr c;
        if (bpp == 8) {
            c = lookup[src[sx]];
        } else if (bpp == 1) {
            // The leftmost pixel sits in bit 7. For sx = 9 this reads byte 1 shifted right by 6,
            // and the resulting index 0 or 1 goes through the same table.
            c = lookup[src[sx >> 3] >> (7 - (sx & 7)) & 1];
        } else {
            // The source bytes are blue, green, red; 24-bit pixels step by 3 bytes and 32-bit
            // pixels by 4, so any fourth byte is ignored.
            const std::uint8_t* p = src + static_cast<std::size_t>(sx) * (bpp / 8);
            c = {p[0], p[1], p[2]};
            if (transparent && makeColour(c.r, c.g, c.b) == clear)
                c = {255, 255, 255};
        }
        dst[0] = c.b;
        dst[1] = c.g;
        dst[2] = c.r;
        // The fourth byte of a 32-bit target pixel is always written as 0.
        if (dstBytes == 4)
            dst[3] = 0;
        dst += dstBytes;
    }
}

} // namespace

bool StretchToSize(Bitmap& picture, int width, int height) {
    if (picture.empty() || width <= 0 || height <= 0)
        return false;
    try {
        // Only 32-bit sources keep 32 bits; 1-, 8- and 24-bit sources all become 24-bit.
        Bitmap canvas(width, height, picture.bitsPerPixel() == 32 ? 32 : 24);
        std::array<Bgr, 256> lookup{};
        // Entries start out white, so palette entries skipped as transparent stay white.
        lookup.fill({255, 255, 255});
        const auto& palette = picture.palette();
        const auto& transparent = picture.transparentColour();
        // Reads at most 256 entries, even from a longer palette.
        for (std::size_t i = 0; i < palette.size() && i < lookup.size(); ++i) {
            if (transparent && (palette[i] & 0xFFFFFFu) == (*transparent & 0xFFFFFFu))
                continue;
            const Colour c = palette[i];
            lookup[i] = {static_cast<std::uint8_t>(blueOf(c)),
                         static_cast<std::uint8_t>(greenOf(c)),
                         static_cast<std::uint8_t>(redOf(c))};
        }
        // Indices beyond a short palette read as black, as per-pixel access does.
        for (std::size_t i = palette.size(); i < lookup.size(); ++i)
            lookup[i] = {0, 0, 0};

        const std::vector<int> columns = sourceIndices(width, picture.width());
        const std::vector<int> rows = sourceIndices(height, picture.height());
        const int dstBytes = canvas.bitsPerPixel() / 8;
        for (int y = 0; y < height; ++y) {
            // A repeated source row gives the same target row again.
            if (y > 0 && rows[y] == rows[y - 1])
                std::memcpy(canvas.row(y), canvas.row(y - 1), canvas.stride());
            else
                stretchRow(picture, rows[y], columns, lookup, canvas.row(y), dstBytes);
        }
        // The picture is assigned only here, after every row has been built, so the caller's
        // picture is untouched whenever the code above throws.
        picture = std::move(canvas);
        return true;
    } catch (const std::exception&) {
        // Any std::exception, for example from allocating the canvas or the index vectors, turns
        // into false.
        return false;
    }
}

} // namespace tessivo
