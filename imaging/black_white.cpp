#include "imaging/black_white.h"

namespace tessivo {

Bitmap ToBlackWhite(const Bitmap& picture, Interaction& ui) {
    if (picture.empty())
        return Bitmap();
    ui.setStatus("Umwandlung von Farbbild in Schwarz/Weiss Bild");
    Bitmap result(picture.width(), picture.height(), 1); // all black
    result.setTransparentColour(picture.transparentColour());
    for (int y = 0; y < picture.height(); ++y) {
        ui.processEvents();
        if (ui.cancelRequested())
            return Bitmap();
        for (int x = 0; x < picture.width(); ++x) {
            const Colour c = picture.pixel(x, y);
            if (redOf(c) >= 128 || greenOf(c) >= 128 || blueOf(c) >= 128)
                result.setPixel(x, y, kWhite);
        }
    }
    ui.setStatus("Farbbild in Schwarz/Weiss Bild umgewandelt");
    return result;
}

} // namespace tessivo
