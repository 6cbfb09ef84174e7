#pragma once
#include "imaging/file_io.h"

#include <cstdint>

namespace tessivo {

// The 5 bytes that open every RAW file of the receiver:
//   0-1 width (unsigned 16-bit little-endian), 2-3 height (same), 4 transparent index.
struct RawImageHeader {
    static constexpr std::size_t kSize = 5;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t transparentIndex = 0;

    void appendTo(Bytes& out) const;
    // Throws Error when fewer than 5 bytes are given.
    static RawImageHeader parse(const Bytes& data);
};

} // namespace tessivo
