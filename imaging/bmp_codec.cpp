// Windows bitmap files. All numbers little-endian.
//   File header (14): "BM", u32 file size, u32 reserved, u32 offset of the pixel data.
//   DIB header: u32 size, then
//     12 (OS/2 core): u16 width, u16 height, u16 planes, u16 bits per pixel;
//                     colour table entries of 3 bytes (blue, green, red).
//     40/52/56/64/108/124 (info, info with masks, OS/2 v2, V4, V5): i32 width,
//                     i32 height (negative = rows top-down), u16 planes, u16 bits
//                     per pixel, u32 compression, u32 image size, 2 x i32
//                     resolution, u32 colours used, u32 colours important; from
//                     byte 40 on the red, green, blue (and alpha) masks.
//                     Colour table entries of 4 bytes (blue, green, red, 0).
//   A 40-byte header with bit fields is followed by its 3 (or 4) masks.
//   Pixel rows bottom-up unless the height is negative, each padded to 4 bytes;
//   RLE8/RLE4 data is a byte stream of runs and escapes instead.
#include "imaging/bmp_codec.h"

#include "imaging/codec_errors.h"
#include "imaging/error.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace tessivo {

namespace {

enum Compression : std::uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kAlphaBitFields = 6,
};

std::uint16_t u16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t u32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

void put16(Bytes& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(Bytes& out, std::size_t at, std::uint32_t v) {
    put16(out, at, v);
    put16(out, at + 2, v >> 16);
}

// One colour channel of a bit-field pixel, widened to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    explicit Channel(std::uint32_t m) : mask(m) {
        if (!m)
            return;
        shift = std::countr_zero(m);
        max = m >> shift;
        // Only the top 8 bits of a wide channel matter.
        const int bits = std::bit_width(max);
        if (bits > 8) {
            shift += bits - 8;
            max = 0xFF;
        }
    }
    std::uint8_t operator()(std::uint32_t pixel) const {
        if (!max)
            return 0;
        const std::uint32_t v = (pixel & mask) >> shift & max;
        return static_cast<std::uint8_t>((v * 255 + max / 2) / max);
    }
};

// Our format for the file's depth and compression: 0 when we do not read that
// pair, -1 when the depth is not one a BMP file has.
int outputDepth(int bpp, std::uint32_t compression) {
    const bool plain = compression == kRgb;
    const bool fields = compression == kBitFields || compression == kAlphaBitFields;
    switch (bpp) {
    case 1:
        return plain ? 1 : 0;
    case 2:
        return plain ? 8 : 0;
    case 4:
        return plain || compression == kRle4 ? 8 : 0;
    case 8:
        return plain || compression == kRle8 ? 8 : 0;
    case 16:
        return plain || fields ? 24 : 0;
    case 24:
        return plain ? 24 : 0;
    case 32:
        return plain || fields ? 32 : 0;
    default:
        return -1;
    }
}

class Reader {
  public:
    Reader(const Bytes& data, const std::string& name) : data_(data), name_(name) {}

    Bitmap decode();

  private:
    [[noreturn]] void invalid() const { throw codec::notOfKind(name_, "Bitmap"); }
    [[noreturn]] void damaged() const { throw codec::damaged(name_); }
    [[noreturn]] void unsupported() const {
        throw Error("Die Datei \"" + name_ + "\" verwendet ein nicht unterstütztes Bitmap-Format");
    }
    void need(std::size_t offset, std::size_t length) const {
        if (offset > data_.size() || length > data_.size() - offset)
            damaged();
    }

    std::vector<Colour> readPalette(std::size_t at, std::size_t limit, std::size_t entrySize,
                                    std::uint32_t used);
    void readIndexed(Bitmap& out, std::size_t at, bool topDown) const;
    void readTrueColour(Bitmap& out, std::size_t at, bool topDown,
                        const std::array<std::uint32_t, 3>& masks) const;
    void readRle(Bitmap& out, std::size_t at, bool topDown, bool rle4) const;

    const Bytes& data_;
    const std::string& name_;
    int bpp_ = 0;
    int width_ = 0;
    int height_ = 0;
};

// `limit` is where the pixel data starts: old OS/2 files give the table size only that way.
std::vector<Colour> Reader::readPalette(std::size_t at, std::size_t limit, std::size_t entrySize,
                                        std::uint32_t used) {
    const std::size_t full = std::size_t(1) << bpp_;
    const std::size_t count = used == 0 || used > full ? full : used;
    // A table cut short by the pixel data or the end of the file keeps what is there.
    std::size_t available = (data_.size() - std::min(at, data_.size())) / entrySize;
    if (limit > at)
        available = std::min(available, (limit - at) / entrySize);
    std::vector<Colour> palette;
    palette.reserve(count);
    for (std::size_t i = 0; i < count && i < available; ++i) {
        const std::uint8_t* p = data_.data() + at + i * entrySize;
        palette.push_back(makeColour(p[2], p[1], p[0]));
    }
    if (palette.empty())
        damaged();
    return palette;
}

// 1, 2, 4 and 8 bits per pixel; 1 bit stays packed, the others become one byte each.
void Reader::readIndexed(Bitmap& out, std::size_t at, bool topDown) const {
    const std::size_t stride = (static_cast<std::size_t>(width_) * bpp_ + 31) / 32 * 4;
    const std::size_t used = (static_cast<std::size_t>(width_) * bpp_ + 7) / 8;
    need(at, stride * (height_ - 1) + used);
    const unsigned mask = (1u << bpp_) - 1;
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* src = data_.data() + at + stride * (topDown ? y : height_ - 1 - y);
        std::uint8_t* dst = out.row(y);
        if (bpp_ == 1 || bpp_ == 8) {
            std::memcpy(dst, src, out.stride());
            continue;
        }
        const int perByte = 8 / bpp_;
        for (int x = 0; x < width_; ++x) {
            const int shift = 8 - bpp_ * (x % perByte + 1);
            dst[x] = static_cast<std::uint8_t>(src[x / perByte] >> shift & mask);
        }
    }
}

void Reader::readTrueColour(Bitmap& out, std::size_t at, bool topDown,
                            const std::array<std::uint32_t, 3>& masks) const {
    const std::size_t bytesPerPixel = bpp_ / 8;
    const std::size_t stride = (static_cast<std::size_t>(width_) * bpp_ + 31) / 32 * 4;
    need(at, stride * (height_ - 1) + width_ * bytesPerPixel);
    const bool plain = bpp_ == 24 || masks == std::array<std::uint32_t, 3>{0xFF0000, 0xFF00, 0xFF};
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    const std::size_t outBytes = out.bitsPerPixel() / 8;
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* src = data_.data() + at + stride * (topDown ? y : height_ - 1 - y);
        std::uint8_t* dst = out.row(y);
        if (bpp_ == 24) {
            std::memcpy(dst, src, out.stride());
            continue;
        }
        for (int x = 0; x < width_; ++x, src += bytesPerPixel, dst += outBytes) {
            if (plain) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
                dst[3] = 0;
                continue;
            }
            const std::uint32_t v = bpp_ == 16 ? u16(src) : u32(src);
            dst[0] = blue(v);
            dst[1] = green(v);
            dst[2] = red(v);
            if (outBytes == 4)
                dst[3] = 0;
        }
    }
}

// Run-length data: pairs (count, index) and escapes 0,0 end of row, 0,1 end of
// picture, 0,2,dx,dy move, 0,n followed by n literal indices padded to a word.
// Rows count from the bottom (top-down files aside); pixels never reached keep index 0.
void Reader::readRle(Bitmap& out, std::size_t at, bool topDown, bool rle4) const {
    need(at, 0);
    const std::uint8_t* p = data_.data() + at;
    const std::uint8_t* end = data_.data() + data_.size();
    long x = 0, y = 0;
    auto put = [&](unsigned index) {
        if (x < width_ && y < height_)
            out.row(topDown ? static_cast<int>(y) : height_ - 1 - static_cast<int>(y))[x] =
                static_cast<std::uint8_t>(index);
        ++x;
    };
    while (y < height_) {
        if (end - p < 2)
            damaged();
        const unsigned count = p[0], value = p[1];
        p += 2;
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i)
                put(rle4 ? (i & 1 ? value & 0xF : value >> 4) : value);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            if (end - p < 2)
                damaged();
            x += p[0];
            y += p[1];
            p += 2;
        } else {
            const std::size_t bytes = rle4 ? (value + 1) / 2 : value;
            const std::size_t padded = (bytes + 1) & ~std::size_t(1);
            if (static_cast<std::size_t>(end - p) < bytes)
                damaged();
            for (unsigned i = 0; i < value; ++i)
                put(rle4 ? (i & 1 ? p[i / 2] & 0xF : p[i / 2] >> 4) : p[i]);
            p += std::min(padded, static_cast<std::size_t>(end - p));
        }
    }
}

Bitmap Reader::decode() {
    if (data_.size() < 18 || data_[0] != 'B' || data_[1] != 'M')
        invalid();
    const std::uint32_t pixelOffset = u32(&data_[10]);
    const std::uint32_t headerSize = u32(&data_[14]);
    const std::size_t header = 14;
    std::int64_t width = 0, height = 0;
    std::uint32_t compression = kRgb, used = 0;
    std::size_t entrySize = 4;
    std::array<std::uint32_t, 3> masks{};
    std::size_t tableAt = header + headerSize;
    if (headerSize == 12) {
        need(header, 12);
        width = u16(&data_[18]);
        height = u16(&data_[20]);
        bpp_ = u16(&data_[24]);
        entrySize = 3;
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 64 ||
               headerSize == 108 || headerSize == 124) {
        need(header, headerSize);
        const std::uint8_t* h = &data_[header];
        width = static_cast<std::int32_t>(u32(h + 4));
        height = static_cast<std::int32_t>(u32(h + 8));
        bpp_ = u16(h + 14);
        compression = u32(h + 16);
        used = u32(h + 32);
        if (compression == kBitFields || compression == kAlphaBitFields) {
            if (headerSize == 64)
                unsupported(); // OS/2 uses these numbers for Huffman and RLE24
            if (headerSize == 40) {
                // The masks follow the header and come before the colour table.
                const std::size_t maskBytes = compression == kAlphaBitFields ? 16 : 12;
                need(header + 40, 12);
                tableAt += maskBytes;
            }
            masks = {u32(h + 40), u32(h + 44), u32(h + 48)};
        }
    } else {
        invalid();
    }

    const bool topDown = height < 0;
    height = topDown ? -height : height;
    codec::checkSize(name_, width, height);
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);

    const int outBpp = outputDepth(bpp_, compression);
    if (outBpp < 0)
        invalid();
    if (!outBpp)
        unsupported();
    if (compression == kRgb && bpp_ == 16)
        masks = {0x7C00, 0x03E0, 0x001F};
    else if (compression == kRgb && bpp_ == 32)
        masks = {0xFF0000, 0xFF00, 0xFF};

    std::vector<Colour> palette;
    if (bpp_ <= 8)
        palette = readPalette(tableAt, pixelOffset, entrySize, used);
    const std::size_t pixelsAt =
        pixelOffset >= tableAt ? pixelOffset : tableAt + palette.size() * entrySize;

    Bitmap out(width_, height_, outBpp);
    if (bpp_ <= 8)
        out.setPalette(std::move(palette));
    if (compression == kRle8 || compression == kRle4)
        readRle(out, pixelsAt, topDown, compression == kRle4);
    else if (bpp_ <= 8)
        readIndexed(out, pixelsAt, topDown);
    else
        readTrueColour(out, pixelsAt, topDown, masks);
    return out;
}

} // namespace

Bitmap decodeBmp(const Bytes& data, const std::string& name) {
    return Reader(data, name).decode();
}

Bytes encodeBmp(const Bitmap& picture) {
    if (picture.empty())
        throw Error("Ein leeres Bild kann nicht als Bitmap gespeichert werden");
    const int bpp = picture.bitsPerPixel();
    const std::size_t colours = bpp <= 8 ? picture.palette().size() : 0;
    const std::size_t stride = (static_cast<std::size_t>(picture.width()) * bpp + 31) / 32 * 4;
    const std::size_t pixelsAt = 14 + 40 + colours * 4;
    const std::size_t imageSize = stride * picture.height();
    Bytes out(pixelsAt + imageSize, 0);
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, static_cast<std::uint32_t>(out.size()));
    put32(out, 10, static_cast<std::uint32_t>(pixelsAt));
    put32(out, 14, 40);
    put32(out, 18, static_cast<std::uint32_t>(picture.width()));
    put32(out, 22, static_cast<std::uint32_t>(picture.height()));
    put16(out, 26, 1);
    put16(out, 28, static_cast<std::uint32_t>(bpp));
    put32(out, 34, static_cast<std::uint32_t>(imageSize));
    put32(out, 38, 2835); // 72 dpi
    put32(out, 42, 2835);
    put32(out, 46, static_cast<std::uint32_t>(colours));
    for (std::size_t i = 0; i < colours; ++i) {
        const Colour c = picture.palette()[i];
        out[54 + i * 4] = static_cast<std::uint8_t>(blueOf(c));
        out[55 + i * 4] = static_cast<std::uint8_t>(greenOf(c));
        out[56 + i * 4] = static_cast<std::uint8_t>(redOf(c));
    }
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(&out[pixelsAt + stride * (picture.height() - 1 - y)], picture.row(y),
                    picture.stride());
    return out;
}

Bitmap loadBmpFile(const std::string& path) {
    return decodeBmp(readFile(path), fileNameOf(path));
}

void saveBmpFile(const std::string& path, const Bitmap& picture) {
    writeFileAtomic(path, encodeBmp(picture));
}

} // namespace tessivo
