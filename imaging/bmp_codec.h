#pragma once
#include "imaging/bitmap.h"
#include "imaging/file_io.h"

#include <string>

namespace tessivo {

// Decodes a BMP file image; `name` is used in error texts. Throws Error.
Bitmap decodeBmp(const Bytes& data, const std::string& name);
// Uncompressed BMP in the picture's own format (colour table at 8 bits or fewer).
Bytes encodeBmp(const Bitmap& picture);

Bitmap loadBmpFile(const std::string& path);
void saveBmpFile(const std::string& path, const Bitmap& picture); // atomic

} // namespace tessivo
