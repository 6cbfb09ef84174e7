/*
 * Scrambles a password by XOR with each byte's 1-based position mod 256; every 256th byte is left
 * unchanged.
 */
#include "transfer/scramble_password.h"

namespace tessivo {

std::string ScramblePassword(const std::string& password) {
    std::string out = password;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(static_cast<unsigned char>(out[i]) ^ ((i + 1) % 256));
    return out;
}

} // namespace tessivo
