#include "formats/lcd_logo.h"

#include "formats/writer_support.h"

namespace tessivo {

namespace {
constexpr std::int64_t kLogoFileSize = kLcdLogoWidth * kLcdLogoHeight;
// Packed colour value from which a pixel is white. Blue weighs most, so this is
// not a brightness: on the black-and-white pictures of this mode it separates
// white from black.
constexpr Colour kWhiteFrom = 0x808080;
} // namespace

void WriteLcdLogo(const Bitmap& picture, const std::string& templatePath, Interaction& ui) {
    if (picture.empty() || !fileExists(templatePath))
        return;
    ui.setCancelRequested(false);
    Bytes data;
    data.reserve(kLogoFileSize);
    for (int y = 0; y < kLcdLogoHeight && !ui.cancelRequested(); ++y) {
        for (int x = 0; x < kLcdLogoWidth; ++x) {
            ui.setStatus("Erzeuge logo-lcd Datei mit " + std::to_string(data.size() + 1) +
                         " Pixeln");
            ui.processEvents();
            if (ui.cancelRequested())
                break;
            data.push_back(PixelOrWhite(picture, x, y) >= kWhiteFrom ? 0xFF : 0x00);
        }
    }
    const std::string path = replaceExtension(templatePath, "_logo-lcd");
    if (!ui.cancelRequested())
        SaveWithPause(path, data, ui);
    ui.setStatus(ui.cancelRequested() ? "Abbruch durch Benutzer"
                                      : "logo-lcd " + Quoted(path) + " erzeugt");
    ui.setCancelRequested(false);
}

Bitmap ReadLcdLogo(const std::string& path, Interaction& ui) {
    if (fileSizeOf(path) != kLogoFileSize) {
        ui.setCancelRequested(true);
        return Bitmap();
    }
    const Bytes data = readFile(path);
    if (data.size() != kLogoFileSize) { // changed since the size was taken
        ui.setCancelRequested(true);
        return Bitmap();
    }
    Bitmap logo(kLcdLogoWidth, kLcdLogoHeight, 1);
    std::size_t next = 0;
    for (int y = 0; y < kLcdLogoHeight; ++y) {
        if (ui.cancelRequested()) {
            ui.setStatus("Abbruch durch Benutzer");
            return Bitmap();
        }
        for (int x = 0; x < kLcdLogoWidth; ++x)
            logo.setPixel(x, y, data[next++] & 0x80 ? kWhite : kBlack);
    }
    return logo;
}

} // namespace tessivo
