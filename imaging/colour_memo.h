#pragma once
#include "imaging/colour.h"

#include <cstddef>
#include <vector>

namespace tessivo {

// Remembers a per-colour lookup for the colours met lately, so that a routine
// with a linear palette search pays for it once per colour instead of once per
// pixel. Results are exactly those of calling the lookup every time, provided
// the lookup gives the same answer for the same colour.
template <class Value> class ColourMemo {
  public:
    ColourMemo() : entries_(kSize) {}

    template <class Lookup> Value get(Colour colour, Lookup&& lookup) {
        Entry& entry = entries_[(colour * 2654435761u) >> (32 - kBits)];
        if (entry.colour != colour) {
            entry.value = lookup(colour);
            entry.colour = colour;
        }
        return entry.value;
    }

  private:
    static constexpr unsigned kBits = 12;
    static constexpr std::size_t kSize = std::size_t{1} << kBits;
    // Colour values keep their top byte zero, so this key never matches one.
    static constexpr Colour kUnused = 0xFFFFFFFFu;
    struct Entry {
        Colour colour = kUnused;
        Value value{};
    };
    std::vector<Entry> entries_;
};

} // namespace tessivo
