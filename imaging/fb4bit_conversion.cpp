#include "imaging/fb4bit_palette.h"
#include "imaging/quantize.h"

namespace tessivo {

// Kept apart from the palette search so that code using only the palette does
// not pull in the JPEG round trip.
Bitmap ConvertToFb4Bit(const Bitmap& picture, Interaction& ui) {
    if (picture.empty())
        return Bitmap();
    return MapToFb4Bit(Quantize8Bit(picture), ui);
}

} // namespace tessivo
