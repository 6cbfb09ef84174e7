/*
 * Packs and unpacks the 4-bit pixel data of icon RAW files. PackIconRaw appends the header, then
 * joins two pixel values per byte through the bit-string helpers. UnpackIconRaw walks the bytes in
 * file order and splits each into two nibbles, leaving cancelling and storing to the caller's
 * callbacks.
 */
#include "formats/icon_raw.h"

#include "formats/bit_strings.h"
#include "imaging/bitmap.h"

#include <algorithm>

namespace tessivo {

namespace {
// The lower four bits as the 4-character group the byte is joined from.
std::string NibbleGroup(unsigned value) {
    // Values above 15 lose their upper bits here, so 0x1A packs as 0xA.
    return ByteToBitString(static_cast<std::uint8_t>(value & 0x0F)).substr(4);
}
} // namespace

Bytes PackIconRaw(int width, int height, std::uint8_t transparentIndex, unsigned padValue,
                  const std::function<unsigned(int x, int y)>& valueAt) {
    static_assert(Bitmap::kMaxSide < 0xFFFF, "a padded side must fit the 16-bit header");
    // An odd width rounds up: width 5 becomes 6, each row takes 3 bytes, and the sixth column
    // holds padValue.
    const int paddedWidth = width + (width & 1);
    Bytes out;
    RawImageHeader{static_cast<std::uint16_t>(paddedWidth), static_cast<std::uint16_t>(height),
                   transparentIndex}
        .appendTo(out);
    // For width 5 and height 4 this is 5 + 3 * 4 = 17 bytes.
    out.reserve(RawImageHeader::kSize + static_cast<std::size_t>(paddedWidth / 2) * height);
    const auto value = [&](int x, int y) { return x < width ? valueAt(x, y) : padValue; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < paddedWidth; x += 2)
            out.push_back(BitStringToByte(NibbleGroup(value(x, y)) + NibbleGroup(value(x + 1, y))));
    return out;
}

bool UnpackIconRaw(const Bytes& file, const RawImageHeader& header,
                   const std::function<bool()>& keepGoing,
                   const std::function<void(int x, int y, unsigned value)>& store) {
    // The shift drops an odd last column: header width 5 gives 2 bytes per row, so x only reaches
    // 0..3 and store stays inside the width. Widths 0 and 1 have no data and count as complete.
    const std::size_t bytesPerRow = header.width >> 1;
    if (bytesPerRow == 0)
        return true;
    const std::size_t available = file.size() - RawImageHeader::kSize;
    // A short file ends the walk early. Bytes beyond bytesPerRow * height are never read.
    const std::size_t used = std::min(available, bytesPerRow * header.height);
    for (std::size_t i = 0; i < used; ++i) {
        if (!keepGoing())
            return false;
        const std::uint8_t byte = file[RawImageHeader::kSize + i];
        // Example: with bytesPerRow 3, byte 4 gives y 1 and x 2, storing pixels (2,1) and (3,1).
        const int y = static_cast<int>(i / bytesPerRow);
        const int x = static_cast<int>(i % bytesPerRow) * 2;
        store(x, y, HighNibble(byte));
        store(x + 1, y, LowNibble(byte));
    }
    return true;
}

} // namespace tessivo
