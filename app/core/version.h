#pragma once
#include <string>

namespace tessivo {

// The application title; also the caption of the program's message boxes.
inline constexpr char kApplicationTitle[] = "Tessivo";

// "major.tweak" of the program's four-part version: 1.0.0.0 gives "1.0".
std::string GetFileVersionText();

} // namespace tessivo
