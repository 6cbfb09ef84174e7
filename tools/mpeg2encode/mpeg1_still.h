#pragma once
#include "imaging/bitmap.h"
#include "imaging/file_io.h"
#include "tools/mpeg2encode/encoder_parameters.h"

namespace tessivo::mpeg2encode {

// A bare MPEG-1 video elementary stream holding the picture as one I picture:
//   sequence header (00 00 01 B3, never a sequence extension 00 00 01 B5),
//   group of pictures, picture, slices, sequence end code 00 00 01 B7.
// Colours are converted with the full-range JPEG/BT.601 matrix (no 16-235
// scaling), which is how the receiver's boot loader converts them back; every
// macroblock is coded with the fixed quantiser 2. The picture must have the size
// of the parameters. Throws Error when the stream cannot be made as asked.
Bytes encodeMpeg1Still(const Bitmap& picture, const EncoderParameters& parameters);

} // namespace tessivo::mpeg2encode
