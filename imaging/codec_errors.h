#pragma once
// Error texts shared by the picture decoders; `name` is the file's name.
#include "imaging/error.h"

#include <cstdint>
#include <string>

namespace tessivo::codec {

// "Die Datei "x" ist keine gültige {kind}".
Error notOfKind(const std::string& name, const std::string& kind);
Error damaged(const std::string& name);
// Bitmap::checkSize with the file named in the error.
void checkSize(const std::string& name, std::int64_t width, std::int64_t height);

} // namespace tessivo::codec
