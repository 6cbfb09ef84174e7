/*
 * Helpers shared by the receiver-file writers: a pixel read with a white fallback, quoting, and
 * status texts each followed by an event pump and a one-second pause.
 */
#include "formats/writer_support.h"

namespace tessivo {

namespace {
constexpr int kReadingPauseMs = 1000;
}

Colour PixelOrWhite(const Bitmap& picture, int x, int y) {
    // Only the far edges are checked: in a 50 x 40 picture, (60, 10) gives white.
    if (x >= picture.width() || y >= picture.height())
        return kWhite;
    return picture.pixel(x, y);
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

void AnnounceGeneration(const std::string& caption, Interaction& ui) {
    ui.setStatus("Erzeuge " + Quoted(caption) + " Hintergrund");
    ui.processEvents();
    ui.pause(kReadingPauseMs);
}

void SaveWithPause(const std::string& path, const Bytes& data, Interaction& ui) {
    ui.setStatus("Speichere " + Quoted(path));
    writeFileAtomic(path, data);
    ui.processEvents();
    ui.pause(kReadingPauseMs);
}

} // namespace tessivo
