#pragma once
#include <string>

namespace tessivo {

// The application title; also the caption of the program's message boxes.
inline constexpr char kApplicationTitle[] = "Tessivo";

// "major.tweak" of the program's four-part version: 1.0.0.0 gives "1.0".
std::string GetFileVersionText();

// The main window's caption: "Tessivo V" followed by the version text.
std::string MainWindowCaption();

} // namespace tessivo
