// PNG files through libpng: 8-byte signature, IHDR, optional PLTE and tRNS,
// IDAT (zlib), IEND. Pixel data maps onto our formats without alpha:
//   palette, 1 bit      -> 1 bit with its palette
//   palette, 2/4/8 bits -> 8 bits with its palette
//   grey, 1 bit         -> 1 bit black/white
//   grey, 2/4/8/16 bits -> 8 bits with a grey palette (16 bits scaled to 8)
//   grey + alpha        -> 8 bits grey, alpha left out
//   RGB, RGBA (8/16)    -> 24 bits, alpha left out, 16 bits scaled to 8
// Only a single transparent colour can survive: the tRNS colour of a grey or
// RGB file, or the one palette entry that is fully transparent. An alpha
// channel never gives a transparent colour.
#include "imaging/png_codec.h"

#include "imaging/codec_errors.h"
#include "imaging/long_jump.h"

#include <png.h>

#include <cstring>

namespace tessivo {

namespace {

struct Reader {
    Reader(const Bytes& bytes) : data(bytes) {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
        if (png)
            info = png_create_info_struct(png);
    }
    ~Reader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    [[noreturn]] static void onError(png_structp png, png_const_charp) {
        std::longjmp(static_cast<Reader*>(png_get_error_ptr(png))->jump, 1);
    }
    static void onWarning(png_structp, png_const_charp) {}
    static void onRead(png_structp png, png_bytep out, std::size_t length) {
        Reader& r = *static_cast<Reader*>(png_get_io_ptr(png));
        if (length > r.data.size() - r.position)
            png_error(png, "truncated");
        std::memcpy(out, r.data.data() + r.position, length);
        r.position += length;
    }

    const Bytes& data;
    std::size_t position = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::jmp_buf jump;
};

// What libpng's 16-to-8 scaling gives for one sample.
unsigned scale16(unsigned v) {
    return (v * 255 + 32895) >> 16;
}

unsigned greyOf(unsigned sample, int depth) {
    return depth == 16 ? scale16(sample) : sample * 255 / ((1u << depth) - 1);
}

} // namespace

Bitmap decodePng(const Bytes& data, const std::string& name, PngTransparency transparency) {
    if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0)
        throw codec::notOfKind(name, "PNG-Datei");
    Reader r(data);
    if (!r.info)
        throw codec::damaged(name);
    png_uint_32 width = 0, height = 0;
    int depth = 0, type = 0;
    if (!guarded(r.jump, [&] {
            png_set_read_fn(r.png, &r, Reader::onRead);
            png_read_info(r.png, r.info);
            png_get_IHDR(r.png, r.info, &width, &height, &depth, &type, nullptr, nullptr, nullptr);
        }))
        throw codec::damaged(name);
    codec::checkSize(name, width, height);

    const bool keep = transparency == PngTransparency::Keep;
    png_bytep transAlpha = nullptr;
    int transCount = 0;
    png_color_16p transColour = nullptr;
    const bool hasTrns =
        keep && png_get_tRNS(r.png, r.info, &transAlpha, &transCount, &transColour) != 0;

    int bpp = 8;
    std::vector<Colour> palette;
    std::optional<Colour> transparent;
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_colorp entries = nullptr;
        int count = 0;
        if (png_get_PLTE(r.png, r.info, &entries, &count) == 0 || count <= 0)
            throw codec::damaged(name);
        bpp = depth == 1 ? 1 : 8;
        count = std::min(count, 1 << std::min(depth, 8));
        for (int i = 0; i < count; ++i)
            palette.push_back(makeColour(entries[i].red, entries[i].green, entries[i].blue));
        int clear = -1, clearCount = 0;
        for (int i = 0; hasTrns && i < transCount && i < count; ++i)
            if (transAlpha[i] == 0) {
                clear = i;
                ++clearCount;
            }
        if (clearCount == 1)
            transparent = palette[static_cast<std::size_t>(clear)];
    } else if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) {
        bpp = depth == 1 ? 1 : 8;
        if (depth == 2 || depth == 4)
            for (unsigned v = 0; v < (1u << depth); ++v)
                palette.push_back(makeColour(greyOf(v, depth), greyOf(v, depth), greyOf(v, depth)));
        if (hasTrns && type == PNG_COLOR_TYPE_GRAY) {
            const unsigned grey = greyOf(transColour->gray & ((1u << depth) - 1), depth);
            transparent = makeColour(grey, grey, grey);
        }
    } else {
        bpp = 24;
        if (hasTrns && type == PNG_COLOR_TYPE_RGB) {
            const auto channel = [&](unsigned v) { return depth == 16 ? scale16(v) : v & 0xFF; };
            transparent = makeColour(channel(transColour->red), channel(transColour->green),
                                     channel(transColour->blue));
        }
    }

    Bitmap out(static_cast<int>(width), static_cast<int>(height), bpp);
    if (!palette.empty())
        out.setPalette(std::move(palette));
    out.setTransparentColour(transparent);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = out.row(static_cast<int>(y));
    std::size_t rowBytes = 0;
    const bool ok = guarded(r.jump, [&] {
        if (depth == 16)
            png_set_scale_16(r.png);
        if (depth < 8 && bpp == 8)
            png_set_packing(r.png);
        if (type & PNG_COLOR_MASK_ALPHA)
            png_set_strip_alpha(r.png);
        if (bpp == 24)
            png_set_bgr(r.png);
        png_set_interlace_handling(r.png);
        png_read_update_info(r.png, r.info);
        rowBytes = png_get_rowbytes(r.png, r.info);
        if (rowBytes == out.stride())
            png_read_image(r.png, rows.data());
    });
    if (!ok || rowBytes != out.stride())
        throw codec::damaged(name);
    return out;
}

Bitmap loadPngFile(const std::string& path, PngTransparency transparency) {
    return decodePng(readFile(path), fileNameOf(path), transparency);
}

} // namespace tessivo
