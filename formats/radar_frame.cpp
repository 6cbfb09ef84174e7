/*
 * Writes a radar frame as a RAW index file, plus a PAL colour table unless the user picks an
 * existing one, and reads such a pair back into a 32-bit picture. Writing maps each pixel to its
 * nearest radar colour, builds or loads a PaletteTable, then indexes every pixel through it. Both
 * passes pump window events and stop at a cancel request, and nothing is saved after a cancel.
 * Reading checks that both files exist and have their exact sizes before decoding.
 */
#include "formats/radar_frame.h"

#include "formats/palette_table.h"
#include "formats/radar_palette.h"
#include "formats/raw_image_header.h"
#include "formats/writer_support.h"
#include "imaging/error.h"

#include <algorithm>
#include <optional>

namespace tessivo {

namespace {

// 5 header bytes plus one index byte per pixel; with the 4096-pixel frame this is 4101 bytes.
constexpr std::size_t kRadarRawSize = RawImageHeader::kSize + kRadarSide * kRadarSide;
// Index 255 marks transparency, which is why a chosen palette contributes only 255 entries.
constexpr std::uint8_t kRadarTransparentIndex = 255;
// A chosen palette contributes its first 255 entries; entry 255 stays black.
constexpr int kChosenEntries = 255;

// The radar colour a pixel is written as; black becomes (1,1,1) so that it never
// matches an unused table entry.
Colour FrameColour(const Bitmap& picture, int x, int y) {
    // Pixels outside the picture count as white before the nearest radar colour is taken.
    const Colour c = NearestRadarColour(PixelOrWhite(picture, x, y));
    // Moving black off pure black keeps it in the table's hashed index, so it gets its own
    // position rather than matching the first unused entry.
    return c == kBlack ? makeColour(1, 1, 1) : c;
}

std::optional<std::string> AskForPalette(const std::string& templatePath,
                                         const std::string& windowCaption, Interaction& ui) {
    if (!ui.askYesNo(windowCaption, "Soll eine vorhandene Palette (*.pal) verwendet werden?"))
        return std::nullopt;
    FileDialogRequest request;
    request.title = "Radar Palette öffnen";
    request.filter = "Radar Palette (*.pal)|*.pal";
    request.initialFolder = folderOf(templatePath);
    auto chosen = ui.chooseOpenFile(request);
    // A chosen file that no longer exists counts as no choice, so a palette is built from the
    // picture.
    if (chosen && !fileExists(*chosen))
        chosen.reset();
    return chosen;
}

// A file shorter than 255 entries raises an error.
PaletteTable ReadChosenPalette(const std::string& path) {
    // fromPal throws Error when the file has fewer than 765 bytes.
    return PaletteTable::fromPal(readFile(path), kChosenEntries);
}

// Survey of the frame's colours in first-seen order; stops at a cancel request.
PaletteTable BuildPalette(const Bitmap& picture, Interaction& ui) {
    PaletteTable table;
    for (int y = 0; y < kRadarSide; ++y) {
        for (int x = 0; x < kRadarSide; ++x) {
            ui.processEvents();
            if (ui.cancelRequested())
                return table;
            const Colour c = FrameColour(picture, x, y);
            // Checking with find first keeps each colour once. Once all 256 entries are used, add
            // fails and later colours get no entry.
            if (table.find(c) == PaletteTable::kEntries && table.add(c))
                ui.setStatus("Erzeuge PAL Datei mit " + std::to_string(table.count()) + " Farben");
        }
    }
    return table;
}

// Header and pixel indices; stops at a cancel request.
Bytes BuildRaw(const Bitmap& picture, const PaletteTable& table, Interaction& ui) {
    Bytes raw;
    raw.reserve(kRadarRawSize);
    RawImageHeader{kRadarSide, kRadarSide, kRadarTransparentIndex}.appendTo(raw);
    for (int y = 0; y < kRadarSide; ++y) {
        // Shows the pixels done before this row; with 64-pixel rows, row 2 reports 128.
        ui.setStatus("Erzeuge RAW Datei mit " + std::to_string(y * kRadarSide) + " Pixeln");
        for (int x = 0; x < kRadarSide; ++x) {
            ui.processEvents();
            if (ui.cancelRequested())
                return raw;
            const Colour c = FrameColour(picture, x, y);
            // A colour missing from the table gives kEntries, 256, which is clamped to 255. Like
            // the transparency colour, it then reads back as transparent.
            const int index =
                c == kTransparencyColour ? kRadarTransparentIndex : std::min(table.find(c), 255);
            raw.push_back(static_cast<std::uint8_t>(index));
        }
    }
    return raw;
}

} // namespace

void WriteRadarFrame(const Bitmap& picture, const std::string& templatePath,
                     const RadarWriterCaptions& captions, Interaction& ui) {
    if (picture.empty() || templatePath.empty())
        return;
    ui.setCancelRequested(false);
    // The palette question comes before generation is announced and before any pixel is read.
    const auto chosenPalette = AskForPalette(templatePath, captions.window, ui);
    AnnounceGeneration(captions.mode, ui);
    const PaletteTable table =
        chosenPalette ? ReadChosenPalette(*chosenPalette) : BuildPalette(picture, ui);
    const std::string rawPath = replaceExtension(templatePath, "_radar.raw");
    if (!ui.cancelRequested()) {
        const Bytes raw = BuildRaw(picture, table, ui);
        if (!ui.cancelRequested()) {
            // The PAL file is written only for a built palette, and before the RAW file.
            if (!chosenPalette)
                SaveWithPause(replaceExtension(templatePath, "_radar.pal"), table.toPal(), ui);
            SaveWithPause(rawPath, raw, ui);
        }
    }
    ui.setStatus(ui.cancelRequested() ? "Abbruch durch Benutzer"
                                      : "Radar Grafik " + Quoted(fileNameOf(rawPath)) + " erzeugt");
    // The status line already tells whether the run was cancelled, so the flag is cleared for the
    // next command.
    ui.setCancelRequested(false);
}

Bitmap ReadRadarRawPal(const std::string& rawPath, const std::string& palPath, Interaction& ui) {
    // Every failure after the path check sets both the status text and the cancel flag and returns
    // an empty picture.
    const auto fail = [&ui](const std::string& text) {
        ui.setStatus(text);
        ui.setCancelRequested(true);
        return Bitmap();
    };
    if (rawPath.empty() || palPath.empty()) {
        // Empty paths fail without any status text.
        ui.setCancelRequested(true);
        return Bitmap();
    }
    const std::string rawName = Quoted(fileNameOf(rawPath));
    const std::string palName = Quoted(fileNameOf(palPath));
    if (!fileExists(rawPath))
        return fail("Fehler: Radar RAW Bild " + rawName + " nicht gefunden");
    if (!fileExists(palPath))
        return fail("Fehler: Radar PAL Palette " + palName + " nicht gefunden");
    const std::string rawSizeError = "Fehler: RAW Vorlage " + rawName + " hat falsche Dateigröße";
    const std::string palSizeError = "Fehler: PAL Vorlage " + palName + " hat falsche Dateigröße";
    if (fileSizeOf(rawPath) != std::int64_t{kRadarRawSize})
        return fail(rawSizeError);
    if (fileSizeOf(palPath) != std::int64_t{PaletteTable::kPalSize})
        return fail(palSizeError);
    const Bytes raw = readFile(rawPath);
    const Bytes pal = readFile(palPath);
    // Sizes are checked again in case a file changed since it was looked at.
    if (raw.size() != kRadarRawSize)
        return fail(rawSizeError);
    if (pal.size() != PaletteTable::kPalSize)
        return fail(palSizeError);
    const PaletteTable palette = PaletteTable::fromPal(pal);
    const RawImageHeader header = RawImageHeader::parse(raw);
    // Any header size is accepted as long as its pixels fit in the 4096 bytes.
    if (std::int64_t{header.width} * header.height > kRadarSide * kRadarSide)
        return fail("Fehler: RAW Vorlage " + rawName + " hat falsche Bildgröße");
    Bitmap frame(header.width, header.height, 32);
    std::size_t next = RawImageHeader::kSize;
    for (int y = 0; y < frame.height(); ++y) {
        // No events are pumped in this loop, so only a flag that is already set, or set by other
        // code, stops it.
        if (ui.cancelRequested())
            return Bitmap();
        for (int x = 0; x < frame.width(); ++x) {
            const std::uint8_t b = raw[next++];
            frame.setPixel(x, y,
                           b == header.transparentIndex ? kTransparencyColour : palette.entry(b));
        }
    }
    return frame;
}

} // namespace tessivo
