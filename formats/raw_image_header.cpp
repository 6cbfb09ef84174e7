/*
 * Writes and reads the five-byte RAW header: width and height as little-endian 16-bit values,
 * followed by the transparent index.
 */
#include "formats/raw_image_header.h"

#include "imaging/error.h"

namespace tessivo {

void RawImageHeader::appendTo(Bytes& out) const {
    // Low byte first, so a width of 300 is written as 2C 01.
    out.push_back(static_cast<std::uint8_t>(width & 0xFF));
    out.push_back(static_cast<std::uint8_t>(width >> 8));
    out.push_back(static_cast<std::uint8_t>(height & 0xFF));
    out.push_back(static_cast<std::uint8_t>(height >> 8));
    out.push_back(transparentIndex);
}

RawImageHeader RawImageHeader::parse(const Bytes& data) {
    if (data.size() < kSize)
        throw Error("RAW Datei zu kurz");
    RawImageHeader h;
    h.width = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
    h.height = static_cast<std::uint16_t>(data[2] | (data[3] << 8));
    // Bytes after the fifth are not read here.
    h.transparentIndex = data[4];
    return h;
}

} // namespace tessivo
