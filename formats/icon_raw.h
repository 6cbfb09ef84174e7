#pragma once
#include "formats/raw_image_header.h"
#include "imaging/file_io.h"

#include <functional>

namespace tessivo {

// Pixel data of the 4-bit icon RAW files (LCD and framebuffer icons), after the
// 5-byte header: rows from the top, two horizontally adjacent pixels per byte,
// the left one in the upper four bits, width / 2 bytes per row.
//
// The receiver reads width >> 1 bytes per row, so an odd-width picture is written
// with one extra column on the right (holding `padValue`) and the even width in
// the header.

// Header (width rounded up to even) followed by the packed pixels; `valueAt`
// gives the 4-bit value of each pixel inside the picture.
Bytes PackIconRaw(int width, int height, std::uint8_t transparentIndex, unsigned padValue,
                  const std::function<unsigned(int x, int y)>& valueAt);

// Walks the pixel data of a file as the receiver does (width >> 1 bytes per row,
// surplus bytes ignored) and hands each pixel's 4-bit value to `store`, always
// inside width x height. Before
// every byte `keepGoing` is asked; false stops the walk and makes the result false.
bool UnpackIconRaw(const Bytes& file, const RawImageHeader& header,
                   const std::function<bool()>& keepGoing,
                   const std::function<void(int x, int y, unsigned value)>& store);

} // namespace tessivo
