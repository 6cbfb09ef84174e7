// LCD icon PNG: signature, IHDR (bit depth 1, colour type 3, no interlace),
// PLTE (000000 FFFFFF), IDAT chunks of libpng's buffer size, IEND.
#include "formats/lcd_icon.h"

#include <png.h>

namespace tessivo {

namespace {

// The io pointer is the Bytes given to png_set_write_fn, so every piece libpng emits is appended
// in order.
void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The output stays in memory, so flushing has nothing to do.
void NoFlush(png_structp) {}

// Rows of 1-bit palette indices, most significant bit first.
std::vector<png_byte> PackRows(const Bitmap& picture, std::size_t rowBytes) {
    // Zero-filled, so black pixels and the unused low bits at the end of each row stay 0.
    std::vector<png_byte> rows(rowBytes * static_cast<std::size_t>(picture.height()), 0);
    for (int y = 0; y < picture.height(); ++y) {
        png_byte* row = rows.data() + rowBytes * static_cast<std::size_t>(y);
        for (int x = 0; x < picture.width(); ++x) {
            const Colour c = picture.pixel(x, y);
            // One channel at 128 or more is enough: (0,0,200) is white. x >> 3 picks the byte and
            // 0x80 >> (x & 7) the bit, so x = 10 sets 0x20 in byte 1.
            if (redOf(c) >= 128 || greenOf(c) >= 128 || blueOf(c) >= 128)
                row[x >> 3] |= static_cast<png_byte>(0x80u >> (x & 7));
        }
    }
    return rows;
}

} // namespace

Bytes EncodeLcdIconPng(const Bitmap& picture) {
    if (picture.empty())
        return {};
    // Rounds up to whole bytes: width 10 needs 2.
    const std::size_t rowBytes = (static_cast<std::size_t>(picture.width()) + 7) / 8;
    std::vector<png_byte> rows = PackRows(picture, rowBytes);
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return {};
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any later error. Both structs are destroyed and the empty result
    // signals failure.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendToBytes, NoFlush);
    png_set_compression_level(png, 7);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()),
                 static_cast<png_uint_32>(picture.height()), 1, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    // Index 0 is black and 1 is white, matching the bits PackRows sets for white pixels.
    png_color palette[2] = {{0, 0, 0}, {255, 255, 255}};
    png_set_PLTE(png, info, palette, 2);
    png_write_info(png, info);
    for (int y = 0; y < picture.height(); ++y)
        png_write_row(png, rows.data() + rowBytes * static_cast<std::size_t>(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace tessivo
