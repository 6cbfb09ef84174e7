// JPEG files through libjpeg: SOI marker FF D8, segments, entropy-coded scans.
// Colour files decode to 24 bits per pixel (blue, green, red straight into the
// picture's rows); greyscale files to 8 bits with libjpeg's own quantiser at
// 236 grey levels; CMYK and YCCK files (Adobe's inverted CMYK when the Adobe
// marker is present) are converted to RGB here.
#include "imaging/jpeg_codec.h"

#include "imaging/codec_errors.h"
#include "imaging/error.h"
#include "imaging/jpeg_support.h"

#include <cstdlib>
#include <vector>

namespace tessivo {

namespace {

// Asked of libjpeg's quantiser for greyscale files; the palette built afterwards takes however
// many levels libjpeg actually reports.
constexpr int kGreyLevels = 236;

// Plain CMYK stores ink amounts, so both values are flipped to the light that remains; Adobe files
// already store them that way. The product is scaled back to 0..255 with rounding: inverted, ink
// 128 and black 255 give (32640 + 127) / 255 = 128.
std::uint8_t cmykChannel(unsigned ink, unsigned black, bool inverted) {
    if (!inverted) {
        ink = 255 - ink;
        black = 255 - black;
    }
    return static_cast<std::uint8_t>((ink * black + 127) / 255);
}

// Without a scratch row libjpeg writes straight into the picture rows. With one, each CMYK line is
// decoded there and then converted. Returns false when libjpeg jumped out with an error.
bool readRows(jpeg::Decompressor& d, Bitmap& out, std::uint8_t* cmykRow) {
    jpeg_decompress_struct& info = d.info;
    return guarded(d.errors.jump, [&] {
        const bool inverted = info.saw_Adobe_marker;
        while (info.output_scanline < info.output_height) {
            const int y = static_cast<int>(info.output_scanline);
            JSAMPROW row = cmykRow ? cmykRow : out.row(y);
            jpeg_read_scanlines(&info, &row, 1);
            if (!cmykRow)
                continue;
            std::uint8_t* dst = out.row(y);
            // Destination bytes are blue, green, red: yellow (p[2]) becomes blue, magenta green
            // and cyan red, each combined with black in p[3].
            for (unsigned x = 0; x < info.output_width; ++x, dst += 3) {
                const std::uint8_t* p = cmykRow + x * 4;
                dst[0] = cmykChannel(p[2], p[3], inverted);
                dst[1] = cmykChannel(p[1], p[3], inverted);
                dst[2] = cmykChannel(p[0], p[3], inverted);
            }
        }
    });
}

} // namespace

// Anything not starting with SOI and the start of another marker is reported as the wrong kind of
// file rather than as a damaged one.
Bitmap decodeJpeg(const Bytes& data, const std::string& name) {
    if (data.size() < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF)
        throw codec::notOfKind(name, "JPEG-Datei");
    jpeg::Decompressor d;
    jpeg_decompress_struct& info = d.info;
    if (!d.readHeader(data.data(), data.size()))
        throw codec::damaged(name);
    // Checks the size before any pixel memory is allocated.
    codec::checkSize(name, info.image_width, info.image_height);

    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    if (grey) {
        info.out_color_space = JCS_GRAYSCALE;
        info.quantize_colors = TRUE;
        info.desired_number_of_colors = kGreyLevels;
    } else {
        // YCCK is also asked for as CMYK, so readRows handles a single four-byte layout.
        info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    }
    if (!guarded(d.errors.jump, [&] { jpeg_start_decompress(&info); }))
        throw codec::damaged(name);

    Bitmap out(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
               grey ? 8 : 24);
    // Kept outside the guarded step because a vector has a destructor that a long jump would skip;
    // 4 bytes per pixel, and empty when it is not needed.
    std::vector<std::uint8_t> cmykRow(cmyk ? info.output_width * 4 : 0);
    if (!readRows(d, out, cmyk ? cmykRow.data() : nullptr))
        throw codec::damaged(name);
    if (grey) {
        std::vector<Colour> palette;
        // Quantised greyscale output has one component, so colormap[0] holds the grey level of
        // each index that the rows contain.
        for (int i = 0; i < info.actual_number_of_colors; ++i) {
            const unsigned v = info.colormap[0][i];
            palette.push_back(makeColour(v, v, v));
        }
        out.setPalette(std::move(palette));
    }
    return out;
}

Bytes encodeJpeg(const Bitmap& picture, int quality, bool progressive) {
    if (picture.empty())
        throw Error("Ein leeres Bild kann nicht als JPEG gespeichert werden");
    // An empty Bitmap means no conversion was needed; 24- and 32-bit pictures are encoded as they
    // stand.
    const Bitmap converted = picture.bitsPerPixel() >= 24 ? Bitmap() : picture.converted(24);
    const Bitmap& source = converted.empty() ? picture : converted;

    jpeg_compress_struct info{};
    jpeg::ErrorManager errors{};
    // The error manager must be in place before jpeg_create_compress, because creation itself can
    // fail through error_exit.
    jpeg::installErrorManager(*reinterpret_cast<jpeg_common_struct*>(&info), errors);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Set only once creation has run, so a jump out of jpeg_create_compress skips
    // jpeg_destroy_compress.
    bool created = false;
    const bool ok = guarded(errors.jump, [&] {
        jpeg_create_compress(&info);
        created = true;
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = static_cast<JDIMENSION>(source.width());
        info.image_height = static_cast<JDIMENSION>(source.height());
        // 3 components for 24 bits and 4 for 32; BGRX makes libjpeg skip the fourth byte.
        info.input_components = source.bitsPerPixel() / 8;
        // Same colour conversion as RGB input, without reordering the rows first.
        info.in_color_space = source.bitsPerPixel() == 24 ? JCS_EXT_BGR : JCS_EXT_BGRX;
        jpeg_set_defaults(&info);
        // TRUE forces baseline-compatible quantisation tables, limited to 8-bit values.
        jpeg_set_quality(&info, quality, TRUE);
        if (progressive)
            jpeg_simple_progression(&info);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            // libjpeg's row type is non-const; the rows are only read.
            JSAMPROW row =
                const_cast<std::uint8_t*>(source.row(static_cast<int>(info.next_scanline)));
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
    });
    // The bytes are copied only after a finished compression, and the jpeg_mem_dest buffer is
    // released with free whether or not the step succeeded.
    Bytes out;
    if (ok)
        out.assign(buffer, buffer + size);
    if (created)
        jpeg_destroy_compress(&info);
    std::free(buffer);
    if (!ok)
        throw Error("Das Bild kann nicht als JPEG kodiert werden");
    return out;
}

Bitmap loadJpegFile(const std::string& path) {
    return decodeJpeg(readFile(path), fileNameOf(path));
}

} // namespace tessivo
