#pragma once
// "Farben reduzieren": keeps the first N colours met and replaces every later
// colour by the nearest of them.
#include "imaging/bitmap.h"
#include "imaging/interaction.h"

#include <functional>

namespace tessivo {

// Draws a whole number from 0 to bound - 1, each equally likely (bound >= 1).
using RandomPick = std::function<unsigned(unsigned bound)>;
// A pick from a generator seeded once from the system's entropy source.
RandomPick UniformRandomPick();

// Returns an empty picture, without busy state or text, for an empty input or
// n outside 3..254. Otherwise holds the busy state, re-quantises the picture
// (Quantize8Bit) and reduces it with ReducePalette.
Bitmap ReduceColours(const Bitmap& picture, int n, Interaction& ui,
                     const RandomPick& random = UniformRandomPick());

// ReduceColours after its Quantize8Bit step; the result has 32 bits per pixel.
// Collects up to 256 colours in first-seen order (rows top-down, left to right)
// and keeps the first n. Each later colour i takes the nearest of the colours
// held by slots 0..i, where slot i first takes the colour of a random slot
// below i; among equally near slots the last one scanned wins. Pixels whose
// colour was not collected (more than 256 colours) take the colour of a random
// slot below n. Both pixel passes process events before every row and skip the
// row while the cancel flag is set; the flag is never cleared.
Bitmap ReducePalette(const Bitmap& quantised, int n, Interaction& ui, const RandomPick& random);

} // namespace tessivo
