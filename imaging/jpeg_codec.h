#pragma once
#include "imaging/bitmap.h"
#include "imaging/file_io.h"

#include <string>

namespace tessivo {

// 24 bits per pixel; a greyscale JPEG gives 8 bits per pixel with at most 236 grey levels.
Bitmap decodeJpeg(const Bytes& data, const std::string& name);
// libjpeg's default compression at the given quality, 24-bit colour input;
// progressive uses libjpeg's standard progressive scan script.
Bytes encodeJpeg(const Bitmap& picture, int quality, bool progressive = false);

Bitmap loadJpegFile(const std::string& path);

} // namespace tessivo
