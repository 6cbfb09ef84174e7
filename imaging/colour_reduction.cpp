#include "imaging/colour_reduction.h"

#include "imaging/busy_scope.h"
#include "imaging/quantize.h"

namespace tessivo {

// Kept apart from the palette work so that code using only that part does not
// pull in the JPEG round trip.
Bitmap ReduceColours(const Bitmap& picture, int n, Interaction& ui, const RandomPick& random) {
    if (picture.empty() || n < 3 || n > 254)
        return Bitmap();
    BusyScope busy(ui);
    return ReducePalette(Quantize8Bit(picture), n, ui, random);
}

} // namespace tessivo
