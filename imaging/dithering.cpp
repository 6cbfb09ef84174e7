/*
 * Each dithering command passes its kernel and display name to one helper, which filters the
 * picture, re-quantises it to 8 bits and reports that it is done.
 */
#include "imaging/dithering.h"

#include "imaging/neighbourhood_filter.h"
#include "imaging/quantize.h"

namespace tessivo {

namespace {

Bitmap dither(const Bitmap& picture, const DitherKernel& kernel, const std::string& name,
              Interaction& ui) {
    if (picture.empty())
        return Bitmap();
    // The filter gets the name followed by " in Zeile " as its per-row text prefix, and the final
    // text is set only after quantisation ends.
    Bitmap result = Quantize8Bit(FilterNeighbourhood(picture, kernel, name + " in Zeile ", ui));
    ui.setStatus(name + " beendet");
    return result;
}

} // namespace

Bitmap FloydSteinbergDither(const Bitmap& picture, Interaction& ui) {
    return dither(picture, FloydSteinbergKernel(), "Floyd-Steinberg Dithering", ui);
}

Bitmap BurkesDither(const Bitmap& picture, Interaction& ui) {
    return dither(picture, BurkesKernel(), "Burkes Dithering", ui);
}

Bitmap StuckiDither(const Bitmap& picture, Interaction& ui) {
    return dither(picture, StuckiKernel(), "Stucki Dithering", ui);
}

} // namespace tessivo
