/*
 * Turns a picture into a 1-bit copy row by row, pumping window events and checking the cancel flag
 * before each row.
 */
#include "imaging/black_white.h"

namespace tessivo {

Bitmap ToBlackWhite(const Bitmap& picture, Interaction& ui) {
    if (picture.empty())
        return Bitmap();
    ui.setStatus("Umwandlung von Farbbild in Schwarz/Weiss Bild");
    // Zero bits are palette entry 0, black, so only white pixels set a bit.
    Bitmap result(picture.width(), picture.height(), 1); // all black
    result.setTransparentColour(picture.transparentColour());
    for (int y = 0; y < picture.height(); ++y) {
        ui.processEvents();
        if (ui.cancelRequested())
            return Bitmap();
        std::uint8_t* bits = result.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            const Colour c = picture.pixel(x, y);
            // One bright channel is enough: (200, 10, 10) turns white, while (127, 127, 127) stays
            // black.
            if (redOf(c) >= 128 || greenOf(c) >= 128 || blueOf(c) >= 128)
                bits[x >> 3] |=
                    static_cast<std::uint8_t>(0x80u >> (x & 7)); // palette entry 1: white
        }
    }
    ui.setStatus("Farbbild in Schwarz/Weiss Bild umgewandelt");
    return result;
}

} // namespace tessivo
