#pragma once
#include <string>

namespace tessivo {

// XORs the character at 1-based position i with (i mod 256). Applying it
// twice gives the input back; the settings file only ever holds its result.
std::string ScramblePassword(const std::string& password);

} // namespace tessivo
