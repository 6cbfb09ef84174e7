#pragma once
#include "imaging/bitmap.h"
#include "imaging/file_io.h"

#include <string>

namespace tessivo {

// Keep: a PNG's single transparent colour becomes the picture's transparent
// colour. Drop: alpha and tRNS are ignored; the stored colours stay.
enum class PngTransparency { Keep, Drop };

// The picture in the colour depth of the PNG's pixel data, without alpha.
Bitmap decodePng(const Bytes& data, const std::string& name, PngTransparency transparency);
Bitmap loadPngFile(const std::string& path, PngTransparency transparency);

} // namespace tessivo
