#pragma once
#include <string>

namespace tessivo {

// "major.tweak" of the program's four-part version: 1.0.0.0 gives "1.0".
std::string GetFileVersionText();

} // namespace tessivo
