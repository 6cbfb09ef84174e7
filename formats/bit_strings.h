#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tessivo {

// Icon pixels are packed two per byte (4 bits each, left pixel in the upper
// half); bytes travel as strings of '0' and '1', bit 7 first.
std::string ByteToBitString(std::uint8_t value);
// Character 1 is bit 7, character 8 bit 0; only '1' counts as a set bit.
std::uint8_t BitStringToByte(std::string_view bits);
constexpr unsigned HighNibble(std::uint8_t value) {
    return value >> 4;
}
constexpr unsigned LowNibble(std::uint8_t value) {
    return value & 0x0Fu;
}

} // namespace tessivo
