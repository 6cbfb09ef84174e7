/*
 * Converts a byte to eight '0'/'1' characters, most significant bit first, and back.
 */
#include "formats/bit_strings.h"

namespace tessivo {

std::string ByteToBitString(std::uint8_t value) {
    std::string bits(8, '0');
    for (int i = 0; i < 8; ++i)
        if (value & (0x80u >> i))
            bits[static_cast<std::size_t>(i)] = '1';
    return bits;
}

std::uint8_t BitStringToByte(std::string_view bits) {
    // Characters past the eighth are ignored; a shorter string leaves the missing low bits 0.
    unsigned value = 0;
    for (std::size_t i = 0; i < 8 && i < bits.size(); ++i)
        if (bits[i] == '1')
            value |= 0x80u >> i;
    return static_cast<std::uint8_t>(value);
}

} // namespace tessivo
