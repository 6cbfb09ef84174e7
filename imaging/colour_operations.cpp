/*
 * Runs the menu colour operations through one shared routine. Each operation supplies a function
 * that makes the transformed copy, and runOperation wraps it with the busy state, a start text and
 * an end text, and re-quantises the copy to 8 bits. Events are processed after each text so that
 * it can show before the long work starts and after it ends.
 */
#include "imaging/colour_operations.h"

#include "imaging/busy_scope.h"
#include "imaging/colour_transforms.h"
#include "imaging/quantize.h"

#include <stdexcept>
#include <string>

namespace tessivo {

namespace {

template <class MakeCopy>
Bitmap runOperation(const Bitmap& picture, Interaction& ui, const std::string& startText,
                    const std::string& endText, MakeCopy makeCopy) {
    if (picture.empty())
        return Bitmap();
    // BusyScope leaves the busy state on return, and also if the copy or the quantisation throws.
    BusyScope busy(ui);
    ui.setStatus(startText);
    ui.processEvents();
    Bitmap result = Quantize8Bit(makeCopy(picture));
    ui.setStatus(endText);
    ui.processEvents();
    return result;
}

} // namespace

Bitmap SwapChannels(const Bitmap& picture, int selector, Interaction& ui) {
    static const char* const kOrders[] = {"RBG", "BGR", "BRG", "GRB", "GBR"};
    // This check runs before runOperation, so a bad selector throws without busy state or text,
    // even for an empty picture.
    if (selector < 1 || selector > 5)
        throw std::invalid_argument("channel swap selector out of range");
    // Selector 2 gives "(RGB -> BGR)", which both status texts use.
    const std::string order = std::string("(RGB -> ") + kOrders[selector - 1] + ")";
    return runOperation(picture, ui, "Tausche RGB Farben " + order,
                        "RGB Farben ausgetauscht " + order,
                        [selector](const Bitmap& p) { return SwappedChannelsCopy(p, selector); });
}

Bitmap ToGrey(const Bitmap& picture, Interaction& ui) {
    return runOperation(picture, ui, "Ändere Farben in Graustufen",
                        "Farben in Graustufen umgewandelt", GreyCopy);
}

Bitmap ToSepia(const Bitmap& picture, Interaction& ui) {
    return runOperation(picture, ui, "Ändere Vorlage in Sepia-Bild",
                        "Vorlage in Sepia-Bild umgewandelt", SepiaCopy);
}

Bitmap ToNegative(const Bitmap& picture, Interaction& ui) {
    return runOperation(picture, ui, "Erzeuge Negativ", "Negativ Bild erzeugt", NegativeCopy);
}

} // namespace tessivo
