/*
 * Decodes binary PGM and PPM data into a 24-bit Bitmap. HeaderReader walks the header from just
 * after the two-byte magic, reading decimal fields past whitespace and comments and keeping the
 * position. decodePpm reads width, height and maxval, then the single separator byte, checks that
 * enough sample bytes follow, and rescales each sample to 0..255 through a lookup table into blue,
 * green, red order.
 */
#include "tools/mpeg2encode/ppm_reader.h"

#include "imaging/error.h"

#include <algorithm>

namespace tessivo::mpeg2encode {

namespace {

class HeaderReader {
  public:
    explicit HeaderReader(const Bytes& data) : data_(data) {}

    std::size_t position() const { return pos_; }

    // A decimal field after whitespace and comments; at most 9 digits.
    long number() {
        // Whitespace and '#' comments may precede every field, including the first one after the
        // magic.
        skipSpaceAndComments();
        long value = 0;
        std::size_t digits = 0;
        while (pos_ < data_.size() && data_[pos_] >= '0' && data_[pos_] <= '9') {
            // At most nine digits keep the value below 10^9, which fits a long of at least 32 bits
            // without overflow.
            if (++digits > 9)
                throw Error("PPM-Kopf enthält eine zu große Zahl");
            value = value * 10 + (data_[pos_++] - '0');
        }
        // A non-digit, or the end of the data, where a field should start fails here.
        if (digits == 0)
            throw Error("PPM-Kopf ist beschädigt");
        return value;
    }

    // The single whitespace byte that ends the header.
    void endOfHeader() {
        // Exactly one byte is consumed; the samples begin right after it even if the next byte
        // looks like whitespace or '#'.
        if (pos_ >= data_.size() || !isSpace(data_[pos_]))
            throw Error("PPM-Kopf ist beschädigt");
        ++pos_;
    }

  private:
    static bool isSpace(std::uint8_t c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }

    void skipSpaceAndComments() {
        while (pos_ < data_.size()) {
            if (isSpace(data_[pos_])) {
                ++pos_;
            } else if (data_[pos_] == '#') {
                // A comment runs to the end of its line; the line break itself is then skipped as
                // whitespace.
                while (pos_ < data_.size() && data_[pos_] != '\n' && data_[pos_] != '\r')
                    ++pos_;
            } else {
                break;
            }
        }
    }

    const Bytes& data_;
    // Starts at 2 to pass the "P5" or "P6" magic, which decodePpm checks before constructing the
    // reader.
    std::size_t pos_ = 2;
};

} // namespace

Bitmap decodePpm(const Bytes& data) {
    if (data.size() < 2 || data[0] != 'P' || (data[1] != '5' && data[1] != '6'))
        throw Error("Keine binäre PPM- oder PGM-Datei (P6/P5)");
    const int channels = data[1] == '6' ? 3 : 1;
    HeaderReader header(data);
    const long width = header.number();
    const long height = header.number();
    const long maxval = header.number();
    if (maxval < 1 || maxval > 255)
        throw Error("PPM mit Maximalwert " + std::to_string(maxval) + " wird nicht unterstützt");
    header.endOfHeader();
    Bitmap::checkSize(width, height);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
    // The reader never moves past the end, so the subtraction cannot wrap; bytes beyond the
    // samples are allowed and ignored.
    if (data.size() - header.position() < rowBytes * static_cast<std::size_t>(height))
        throw Error("PPM-Datei ist unvollständig");

    Bitmap picture(static_cast<int>(width), static_cast<int>(height), 24);
    std::uint8_t scale[256];
    // Maps 0..maxval onto 0..255 rounded to nearest: with maxval 15, 7 becomes (1785 + 7) / 15 =
    // 119. Samples above maxval map as maxval does, to 255.
    for (long v = 0; v < 256; ++v)
        scale[v] = static_cast<std::uint8_t>((std::min(v, maxval) * 255 + maxval / 2) / maxval);
    const std::uint8_t* in = data.data() + header.position();
    for (int y = 0; y < picture.height(); ++y) {
        std::uint8_t* out = picture.row(y);
        for (int x = 0; x < picture.width(); ++x, in += channels, out += 3) {
            // Rows of the picture hold blue, green, red.
            out[2] = scale[in[0]];
            // For P5 the single grey sample fills all three channels.
            out[1] = scale[in[channels == 3 ? 1 : 0]];
            out[0] = scale[in[channels == 3 ? 2 : 0]];
        }
    }
    return picture;
}

} // namespace tessivo::mpeg2encode
