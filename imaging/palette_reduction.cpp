#include "imaging/colour_memo.h"
#include "imaging/colour_reduction.h"
#include "imaging/true_colour_rows.h"

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <string>

namespace tessivo {

RandomPick UniformRandomPick() {
    auto generator = std::make_shared<std::mt19937>(std::random_device{}());
    return [generator](unsigned bound) {
        return std::uniform_int_distribution<unsigned>(0, bound - 1)(*generator);
    };
}

Bitmap ReducePalette(const Bitmap& quantised, int n, Interaction& ui, const RandomPick& random) {
    const Bitmap work = quantised.converted(32);
    // A generator that strays out of range must not index past the palettes.
    auto pick = [&random](unsigned bound) { return random(bound) % bound; };
    std::array<Colour, 256> source{};
    int count = 0;
    auto slotOf = [&](Colour colour) {
        const auto found = std::find(source.begin(), source.begin() + count, colour);
        return found == source.begin() + count ? -1 : int(found - source.begin());
    };
    // Slot of each colour met; -1 for colours left out once 256 are collected.
    ColourMemo<int> slots;

    // Both pixel passes pump events and test the cancel flag before every
    // pixel; a set flag skips the rest of the row.
    for (int y = 0; y < work.height(); ++y) {
        const std::uint8_t* row = work.row(y);
        for (int x = 0; x < work.width(); ++x) {
            ui.processEvents();
            if (ui.cancelRequested())
                break;
            slots.get(colourAt32(row, x), [&](Colour colour) {
                int slot = slotOf(colour);
                if (slot < 0 && count < 256) {
                    slot = count;
                    source[count++] = colour;
                    ui.setStatus("Erzeuge Original Palette mit " + std::to_string(count) +
                                 " Farben");
                }
                return slot;
            });
        }
    }

    ui.setStatus("Erzeuge neue Farbpalette mit maximal " + std::to_string(n) + " Farben");
    std::array<Colour, 256> replacement = source;
    for (int i = n; i < count; ++i) {
        replacement[i] = replacement[pick(unsigned(i))];
        int best = 16777216;
        int winner = i;
        for (int k = 0; k <= i; ++k) {
            const int distance = colourDistance(source[i], replacement[k]);
            if (distance <= best) {
                best = distance;
                winner = k;
            }
        }
        replacement[i] = replacement[winner];
    }

    ui.setStatus("Reduziere auf maximal " + std::to_string(n) + " Farben");
    Bitmap result = work;
    // Uncollected colours draw among the kept slots; with fewer slots than n
    // (a collection cut short) only the filled ones count.
    const int kept = std::min(n, count);
    for (int y = 0; y < work.height(); ++y) {
        const std::uint8_t* in = work.row(y);
        std::uint8_t* out = result.row(y);
        for (int x = 0; x < work.width(); ++x) {
            ui.processEvents();
            if (ui.cancelRequested())
                break;
            const int slot = slots.get(colourAt32(in, x), slotOf);
            if (slot >= 0)
                setColourAt32(out, x, replacement[slot]);
            else if (kept > 0)
                setColourAt32(out, x, replacement[pick(unsigned(kept))]);
        }
    }
    ui.setStatus("Farbreduzierung durchgeführt");
    return result;
}

} // namespace tessivo
