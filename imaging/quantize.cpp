/*
 * Reduces a picture to 8 bits with at most 236 colours by encoding it as a quality-100 JPEG and
 * decoding that with libjpeg's two-pass quantiser and Floyd-Steinberg dithering. The decoded
 * indices go straight into the 8-bit rows, and libjpeg's colour map becomes the palette. Every
 * libjpeg failure is thrown as the same Error.
 */
#include "imaging/quantize.h"

#include "imaging/error.h"
#include "imaging/jpeg_codec.h"
#include "imaging/jpeg_support.h"

namespace tessivo {

Bitmap Quantize8Bit(const Bitmap& picture) {
    if (picture.empty())
        return Bitmap();
    // Even at quality 100, JPEG compression is lossy, so colours may shift slightly before
    // quantising.
    const Bytes jpegFile = encodeJpeg(picture, 100);

    jpeg::Decompressor d;
    jpeg_decompress_struct& info = d.info;
    if (!d.readHeader(jpegFile.data(), jpegFile.size()))
        throw Error("Das Bild kann nicht auf 236 Farben reduziert werden");
    info.out_color_space = JCS_RGB;
    info.quantize_colors = TRUE;
    info.desired_number_of_colors = 236;
    info.two_pass_quantize = TRUE;
    info.dither_mode = JDITHER_FS;
    info.dct_method = JDCT_ISLOW;
    // The two-pass quantiser picks its colours while the picture is started.
    if (!guarded(d.errors.jump, [&] { jpeg_start_decompress(&info); }))
        throw Error("Das Bild kann nicht auf 236 Farben reduziert werden");

    Bitmap out(static_cast<int>(info.output_width), static_cast<int>(info.output_height), 8);
    const bool ok = guarded(d.errors.jump, [&] {
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = out.row(static_cast<int>(info.output_scanline));
            jpeg_read_scanlines(&info, &row, 1);
        }
    });
    if (!ok)
        throw Error("Das Bild kann nicht auf 236 Farben reduziert werden");
    // libjpeg may settle on fewer than 236 colours; the palette takes the count it reports.
    std::vector<Colour> palette(static_cast<std::size_t>(info.actual_number_of_colors));
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = makeColour(info.colormap[0][i], info.colormap[1][i], info.colormap[2][i]);
    out.setPalette(std::move(palette));
    return out;
}

} // namespace tessivo
