#include "formats/fb_icon.h"

#include "formats/icon_raw.h"
#include "formats/writer_support.h"
#include "imaging/fb4bit_palette.h"

#include <algorithm>
#include <array>

namespace tessivo {

namespace {

constexpr unsigned kTransparencyCode = 16;

// Codes in the order they are first met; unused slots hold 0, which is no code.
struct CodeList {
    std::array<unsigned, 16> slots{};
    int count = 0;

    bool contains(unsigned code) const {
        return std::find(slots.begin(), slots.end(), code) != slots.end();
    }
    void add(unsigned code) {
        if (!contains(code) && count < 16)
            slots[count++] = code;
    }
};

// Survey of the icon's codes; false when the user stops it.
bool SurveyCodes(const Bitmap& picture, CodeList& list, Interaction& ui) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            ui.processEvents();
            if (ui.cancelRequested())
                return false;
            list.add(Fb4BitCode(picture.pixel(x, y)));
        }
    }
    return true;
}

// The code transparent pixels are written with: the smallest of 0..15 in no
// slot, where an unused slot makes 0 count as present. 0 (written as index 15,
// header 255) when the icon uses every colour but the transparency colour.
unsigned ChooseTransparentCode(CodeList& list) {
    unsigned t = 0;
    while (t < 16 && list.contains(t))
        ++t;
    if (t == 16)
        t = list.slots[15];
    std::replace(list.slots.begin(), list.slots.end(), kTransparencyCode, t);
    return t;
}

} // namespace

unsigned Fb4BitCode(Colour colour) {
    const auto& palette = Fb4BitPalette();
    const Colour nearest = NearestFb4BitColour(colour);
    return 1 + static_cast<unsigned>(std::find(palette.begin(), palette.end(), nearest) -
                                     palette.begin());
}

Colour NibbleToColour(unsigned value) {
    const unsigned off = value >= 8 ? 128 : 0;
    return makeColour(value & 1 ? 255 : off, value & 2 ? 255 : off, value & 4 ? 255 : off);
}

void WriteFbIconRaw(const Bitmap& picture, const std::string& templatePath,
                    const std::string& caption, Interaction& ui) {
    ui.setCancelRequested(false);
    if (templatePath.empty() || picture.empty()) {
        ui.setCancelRequested(true);
        return;
    }
    AnnounceGeneration(caption, ui);
    CodeList list;
    // A stopped survey would leave colours unlisted; nothing is written then and
    // the older file stays.
    if (!SurveyCodes(picture, list, ui)) {
        ui.setStatus("Abbruch durch Benutzer");
        return;
    }
    ui.setStatus("Palette mit " + std::to_string(list.count) + " Farben berechnet");
    const unsigned t = ChooseTransparentCode(list);
    ui.setStatus("Transparenzfarbe " + std::to_string(t));

    // Every code is listed after a full survey, so a pixel's index is its code - 1.
    const auto indexOf = [t](unsigned code) {
        return ((code == kTransparencyCode ? t : code) - 1) & 0x0Fu;
    };
    const std::string path = replaceExtension(templatePath, "_fb.raw");
    const Bytes file =
        PackIconRaw(picture.width(), picture.height(), static_cast<std::uint8_t>((t - 1) & 0xFFu),
                    indexOf(kTransparencyCode),
                    [&](int x, int y) { return indexOf(Fb4BitCode(picture.pixel(x, y))); });
    writeFileAtomic(path, file);
    if (fileExists(path))
        ui.setStatus("Neutrino FB Icon " + Quoted(fileNameOf(path)) + " gespeichert");
    else
        ui.setCancelRequested(true);
}

Bitmap ReadFbIconRaw(const std::string& path, Interaction& ui) {
    ui.setCancelRequested(false);
    if (path.empty() || !fileExists(path))
        return Bitmap();
    const Bytes file = readFile(path);
    const RawImageHeader header = RawImageHeader::parse(file);
    Bitmap icon(header.width, header.height, 32);
    // Pixels the file does not cover (the last column of an odd width, the end of
    // a short file) are transparent, as the receiver leaves them undrawn.
    icon.fill(kTransparencyColour);
    UnpackIconRaw(
        file, header, [] { return true; },
        [&](int x, int y, unsigned value) {
            icon.setPixel(x, y,
                          value == header.transparentIndex ? kTransparencyColour
                                                           : NibbleToColour(value));
        });
    return icon;
}

} // namespace tessivo
