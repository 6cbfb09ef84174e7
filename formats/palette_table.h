#pragma once
#include "imaging/colour.h"
#include "imaging/file_io.h"

#include <array>
#include <cstdint>

namespace tessivo {

// The colour table of a PAL file: 256 (r, g, b) entries, filled in the order
// in which colours are first met, (0,0,0) where unused. On disk it is 768
// bytes: red, green, blue of entry 0, then entry 1, and so on.
class PaletteTable {
  public:
    static constexpr int kEntries = 256;
    static constexpr std::size_t kPalSize = 3 * kEntries;

    PaletteTable();
    // The first `entries` entries of a PAL file image; they count as used.
    static PaletteTable fromPal(const Bytes& pal, int entries = kEntries);

    int count() const { return count_; }
    Colour entry(int position) const { return entries_[position]; }

    // Position of the first entry equal to the colour among all 256 (unused
    // entries are black), or kEntries when there is none.
    int find(Colour colour) const;
    // Stores the colour at position count(); false when the table is full.
    bool add(Colour colour);

    Bytes toPal() const;

  private:
    // Open addressing over the non-black entries: colour -> first position.
    static constexpr std::size_t kSlots = 1024;
    static constexpr std::uint32_t kFree = 0xFFFFFFFFu;
    void remember(Colour colour, int position);

    std::array<Colour, kEntries> entries_{};
    int count_ = 0;
    std::array<std::uint32_t, kSlots> keys_;
    std::array<std::uint8_t, kSlots> positions_{};
};

} // namespace tessivo
