/*
 * Builds the 217-colour radar palette once and finds the entry nearest to a colour;
 * NearestRadarColour scans the table from RadarPalette in order, so the earliest entry wins ties.
 */
#include "formats/radar_palette.h"

namespace tessivo {

namespace {

std::array<Colour, kRadarPaletteSize> MakeRadarPalette() {
    std::array<Colour, kRadarPaletteSize> palette{};
    // Entry 0 holds transparency, so the cube fills entries 1 to 216: level steps (5, 0, 1) land
    // at 1 + 5 + 0 + 36 = 42.
    palette[0] = kTransparencyColour;
    int next = 1;
    for (unsigned b = 0; b < 6; ++b)
        for (unsigned g = 0; g < 6; ++g)
            for (unsigned r = 0; r < 6; ++r)
                palette[next++] = makeColour(r * 51, g * 51, b * 51);
    return palette;
}

} // namespace

const std::array<Colour, kRadarPaletteSize>& RadarPalette() {
    static const std::array<Colour, kRadarPaletteSize> palette = MakeRadarPalette();
    return palette;
}

Colour NearestRadarColour(Colour colour) {
    const auto& palette = RadarPalette();
    Colour best = palette[0];
    int bestDistance = colourDistance(colour, best);
    for (const Colour candidate : palette) {
        const int distance = colourDistance(colour, candidate);
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace tessivo
