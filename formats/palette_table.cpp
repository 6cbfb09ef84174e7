/*
 * Keeps the 256-entry PAL colour table plus a 1024-slot open-addressing index from colour to first
 * position, so lookups avoid scanning. Black stays out of the index because unused entries are
 * black too; find scans for black instead. add, fromPal and toPal share entries_ and count_.
 */
#include "formats/palette_table.h"

#include "imaging/error.h"

namespace tessivo {

namespace {

std::size_t slotOf(Colour colour, std::size_t slots) {
    // Multiplicative hash. Masking with slots - 1 only works because kSlots is a power of two.
    return (colour * 2654435761u >> 16) & (slots - 1);
}

} // namespace

PaletteTable::PaletteTable() {
    keys_.fill(kFree);
}

PaletteTable PaletteTable::fromPal(const Bytes& pal, int entries) {
    if (entries < 0 || entries > kEntries || pal.size() < 3 * static_cast<std::size_t>(entries))
        throw Error("PAL Datei zu kurz");
    PaletteTable table;
    for (int i = 0; i < entries; ++i)
        table.add(makeColour(pal[3 * i], pal[3 * i + 1], pal[3 * i + 2]));
    return table;
}

void PaletteTable::remember(Colour colour, int position) {
    // Linear probing wraps around. At most 256 keys occupy the 1024 slots, so a free slot is
    // always reached.
    for (std::size_t slot = slotOf(colour, kSlots);; slot = (slot + 1) & (kSlots - 1)) {
        // A duplicate keeps the position of its first occurrence.
        if (keys_[slot] == colour)
            return; // an earlier entry already has this colour
        if (keys_[slot] == kFree) {
            keys_[slot] = colour;
            positions_[slot] = static_cast<std::uint8_t>(position);
            return;
        }
    }
}

int PaletteTable::find(Colour colour) const {
    // The scan covers unused entries, which are black. A table holding 3 non-black colours
    // therefore returns 3; kEntries is returned only when all 256 are used and none is black.
    if (colour == kBlack) {
        for (int i = 0; i < kEntries; ++i)
            if (entries_[i] == kBlack)
                return i;
        return kEntries;
    }
    for (std::size_t slot = slotOf(colour, kSlots);; slot = (slot + 1) & (kSlots - 1)) {
        if (keys_[slot] == colour)
            return positions_[slot];
        // Reaching a free slot means the colour was never added.
        if (keys_[slot] == kFree)
            return kEntries;
    }
}

bool PaletteTable::add(Colour colour) {
    if (count_ == kEntries)
        return false;
    entries_[count_] = colour;
    if (colour != kBlack)
        remember(colour, count_);
    ++count_;
    return true;
}

Bytes PaletteTable::toPal() const {
    Bytes pal;
    pal.reserve(kPalSize);
    // All 256 entries are written, unused ones as 0,0,0, giving 768 bytes.
    for (Colour c : entries_) {
        pal.push_back(static_cast<std::uint8_t>(redOf(c)));
        pal.push_back(static_cast<std::uint8_t>(greenOf(c)));
        pal.push_back(static_cast<std::uint8_t>(blueOf(c)));
    }
    return pal;
}

} // namespace tessivo
