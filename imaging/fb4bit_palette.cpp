/*
 * Maps a picture onto the 16 fixed framebuffer colours. MapToFb4Bit works row by row on a 32-bit
 * copy and asks NearestFb4BitColour for each pixel through a ColourMemo, so repeated colours
 * mostly skip the 16-entry search.
 */
#include "imaging/fb4bit_palette.h"

#include "imaging/colour_memo.h"
#include "imaging/true_colour_rows.h"

namespace tessivo {

const std::array<Colour, 16>& Fb4BitPalette() {
    static const std::array<Colour, 16> palette = {
        makeColour(0, 0, 0),       makeColour(255, 0, 0),     makeColour(0, 255, 0),
        makeColour(255, 255, 0),   makeColour(0, 0, 255),     makeColour(255, 0, 255),
        makeColour(0, 255, 255),   makeColour(255, 255, 255), makeColour(128, 128, 128),
        makeColour(255, 128, 128), makeColour(128, 255, 128), makeColour(255, 255, 128),
        makeColour(128, 128, 255), makeColour(255, 128, 255), makeColour(128, 255, 255),
        makeColour(192, 192, 192),
    };
    return palette;
}

Colour NearestFb4BitColour(Colour colour) {
    // This start value is above the largest possible distance, 3 * 255 * 255 = 195075, so the
    // first candidate always replaces it.
    int bestDistance = 16777216;
    Colour best = kBlack;
    for (const Colour candidate : Fb4BitPalette()) {
        const int distance = colourDistance(colour, candidate);
        // Strict less-than keeps the lowest slot on ties: (64,64,64) is 12288 from both black and
        // slot 8, and it gets black.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

Bitmap MapToFb4Bit(const Bitmap& quantised, Interaction& ui) {
    Bitmap work = quantised.converted(32);
    ui.setStatus("Konvertiere Farben nach 4Bit Palette (FB)");
    ColourMemo<Colour> nearest;
    for (int y = 0; y < work.height(); ++y) {
        ui.processEvents();
        // A cancel throws away the rows already done and returns an empty picture; the flag is not
        // cleared here.
        if (ui.cancelRequested())
            return Bitmap();
        std::uint8_t* row = work.row(y);
        for (int x = 0; x < work.width(); ++x)
            setColourAt32(row, x, nearest.get(colourAt32(row, x), NearestFb4BitColour));
    }
    return work;
}

} // namespace tessivo
