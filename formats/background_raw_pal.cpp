/*
 * Turns a picture into a palette table and a one-byte-per-pixel RAW image for the fixed 720 x 576
 * background, and reads such a pair back into a 24-bit picture. Encoding runs two passes. The
 * survey pass converts each pixel through StoredColour (dimmed in modes 1 and 2, black remapped),
 * adds colours to a PaletteTable in first-seen order and records each pixel's position. The pixel
 * pass then shifts those positions by the mode's offset into the RAW bytes. Reading reverses the
 * offset and the dimming through a 256-entry lookup, and in every loop a cancel from the
 * Interaction yields no files or an empty picture.
 */
#include "formats/background_raw_pal.h"

#include "formats/palette_table.h"
#include "formats/raw_image_header.h"
#include "formats/writer_support.h"
#include "imaging/file_io.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tessivo {

namespace {

// Modes 1 and 2 store channels at 70 %: 200 becomes 200*70/100 = 140 and reads back as 140*100/70
// = 200, but 201 also becomes 140, so dimming loses detail.
constexpr int kDimPercent = 70;
constexpr int kPauseMs = 1000;
constexpr char kCancelled[] = "Abbruch durch Benutzer";

// Added to every stored palette position, modulo 256: mode 1 shifts by 18, mode 2 by 37, any other
// mode by none.
int indexOffsetOf(int graphicMode) {
    switch (graphicMode) {
    case 1:
        return 18;
    case 2:
        return 37;
    default:
        return 0;
    }
}

bool dimmedIn(int graphicMode) {
    return graphicMode == 1 || graphicMode == 2;
}

using ChannelTable = std::array<std::uint8_t, 256>;

// Precomputes f for all 256 channel values, so the per-pixel work becomes three array lookups.
template <typename F> ChannelTable channelTable(F f) {
    ChannelTable table{};
    for (int c = 0; c < 256; ++c)
        table[c] = f(static_cast<std::uint8_t>(c));
    return table;
}

// The colour as the writer stores it: dimmed in modes 1 and 2, black as (1,1,1).
class StoredColour {
  public:
    StoredColour(const Bitmap& picture, int graphicMode)
        : picture_(picture), dim_(channelTable([&](std::uint8_t c) {
              return dimmedIn(graphicMode) ? ScalePercent(c, kDimPercent) : c;
          })) {}

    // Pixels outside the picture read as black; any black result, including one made by dimming
    // (channel 1 gives 1*70/100 = 0), is stored as (1,1,1).
    Colour at(int x, int y) const {
        Colour c = kBlack;
        if (x < picture_.width() && y < picture_.height()) {
            const Colour raw = picture_.pixel(x, y);
            c = makeColour(dim_[redOf(raw)], dim_[greenOf(raw)], dim_[blueOf(raw)]);
        }
        return c == kBlack ? makeColour(1, 1, 1) : c;
    }

  private:
    // A reference, so a StoredColour must not outlive the picture it was built from.
    const Bitmap& picture_;
    ChannelTable dim_;
};

} // namespace

std::uint8_t ScalePercent(std::uint8_t channel, int percent) {
    return static_cast<std::uint8_t>(std::clamp(channel * percent / 100, 0, 255));
}

std::uint8_t UnscalePercent(std::uint8_t channel, int percent) {
    // percent is the divisor and must not be 0; with 70, channels from 179 up clamp to 255
    // (179*100/70 = 255, 180 would give 257).
    return static_cast<std::uint8_t>(std::clamp(channel * 100 / percent, 0, 255));
}

std::optional<BackgroundFiles> EncodeBackgroundRawPal(const Bitmap& picture, int graphicMode,
                                                      Interaction& ui) {
    const StoredColour stored(picture, graphicMode);

    // Colour survey: first-seen order, surplus colours dropped. The table does
    // not change afterwards, so each pixel's position is kept for the pixel pass
    // (kEntries for a dropped colour).
    PaletteTable table;
    bool dropped = false;
    // A known colour keeps its first position; a new one goes to the end and updates the status
    // count; when add fails, find's not-found result is returned as the position.
    const auto survey = [&](Colour c) {
        int position = table.find(c);
        if (position < PaletteTable::kEntries)
            return position;
        if (!table.add(c)) {
            dropped = true;
            return position;
        }
        ui.setStatus("Erzeuge PAL Datei mit " + std::to_string(table.count()) + " Farben");
        return table.count() - 1;
    };
    // A palettised picture needs each palette index looked up only once.
    const bool indexed = picture.bitsPerPixel() == 8;
    // -1 marks a palette index not surveyed yet; positions are 16-bit because a dropped colour's
    // 256 does not fit a byte.
    std::array<int, 256> positionOfIndex;
    positionOfIndex.fill(-1);
    std::vector<std::uint16_t> positions(kBackgroundWidth * kBackgroundHeight);
    for (int y = 0; y < kBackgroundHeight; ++y)
        for (int x = 0; x < kBackgroundWidth; ++x) {
            // A cancel breaks only the current row; each later row breaks at once, and the check
            // after the loops discards the work.
            ui.processEvents();
            if (ui.cancelRequested())
                break;
            int position;
            // The cache applies only inside the picture; two indices of the same colour still
            // share one table position through find.
            if (indexed && x < picture.width() && y < picture.height()) {
                int& known = positionOfIndex[picture.row(y)[x]];
                if (known < 0)
                    known = survey(stored.at(x, y));
                position = known;
            } else {
                position = survey(stored.at(x, y));
            }
            positions[static_cast<std::size_t>(y) * kBackgroundWidth + x] =
                static_cast<std::uint16_t>(position);
        }
    if (ui.cancelRequested())
        return std::nullopt;
    if (dropped)
        ui.setStatus("Fehler: Mehr als die max. 256 erlaubten Farben in der Vorlage -> "
                     "verwerfe überzählige Farben");
    ui.processEvents();
    ui.pause(kPauseMs);

    // Pixel pass. A dropped colour has no position (256): the offset wraps it
    // onto the shifted position 0, without offset it is clamped to 255.
    const int offset = indexOffsetOf(graphicMode);
    Bytes raw;
    RawImageHeader{kBackgroundWidth, kBackgroundHeight, 255}.appendTo(raw);
    // The pixel bytes start at RawImageHeader::kSize; kBackgroundRawSize counts 5 header bytes
    // plus one per pixel.
    raw.resize(kBackgroundRawSize);
    for (int y = 0; y < kBackgroundHeight; ++y) {
        ui.setStatus("Erzeuge RAW Datei mit " + std::to_string(y * kBackgroundWidth) + " Pixeln");
        const std::size_t rowStart = static_cast<std::size_t>(y) * kBackgroundWidth;
        for (int x = 0; x < kBackgroundWidth; ++x) {
            ui.processEvents();
            if (ui.cancelRequested())
                break;
            int p = positions[rowStart + x];
            // In mode 1, position 240 becomes (240+18)%256 = 2 and a dropped 256 becomes 18; in
            // mode 0 a dropped 256 is clamped to 255, the header's transparent index.
            if (offset)
                p = (p + offset) % 256;
            raw[RawImageHeader::kSize + rowStart + x] = static_cast<std::uint8_t>(std::min(p, 255));
        }
    }
    if (ui.cancelRequested())
        return std::nullopt;
    // The PAL holds positions without offset; only the RAW bytes are shifted.
    return BackgroundFiles{table.toPal(), std::move(raw)};
}

void WriteBackgroundRawPal(const Bitmap& picture, const std::string& templatePath, int graphicMode,
                           const std::string& caption, Interaction& ui) {
    if (!fileExists(templatePath) || picture.empty())
        return;
    // Cleared first so a cancel left from earlier work does not stop this run at its first check.
    ui.setCancelRequested(false);
    AnnounceGeneration(caption, ui);

    // A cancelled encode returns nothing, so neither file is written; the status is then chosen
    // from the flag, which is cleared afterwards.
    if (const auto files = EncodeBackgroundRawPal(picture, graphicMode, ui)) {
        SaveWithPause(siblingPath(templatePath, ".pal"), files->pal, ui);
        SaveWithPause(siblingPath(templatePath, ".raw"), files->raw, ui);
    }
    ui.setStatus(ui.cancelRequested() ? kCancelled : "RAW/PAL Dateien erzeugt");
    ui.setCancelRequested(false);
}

Bitmap ReadBackgroundRawPal(const std::string& templatePath, int graphicMode, Interaction& ui) {
    const std::string rawPath = siblingPath(templatePath, ".raw");
    const std::string palPath = siblingPath(templatePath, ".pal");
    // Every failure also sets the cancel flag, so callers can tell a failure from a successful
    // read.
    const auto fail = [&](const std::string& text) {
        ui.setStatus("Fehler: " + text);
        ui.setCancelRequested(true);
        return Bitmap();
    };
    const std::string rawName = Quoted(fileNameOf(rawPath));
    const std::string palName = Quoted(fileNameOf(palPath));
    if (!fileExists(rawPath))
        return fail("RAW Vorlage " + rawName + " nicht gefunden");
    if (!fileExists(palPath))
        return fail("PAL Vorlage " + palName + " nicht gefunden");
    if (fileSizeOf(rawPath) != kBackgroundRawSize)
        return fail("RAW Vorlage " + rawName + " hat falsche Dateigröße");
    if (fileSizeOf(palPath) != static_cast<std::int64_t>(PaletteTable::kPalSize))
        return fail("PAL Vorlage " + palName + " hat falsche Dateigröße");

    const Bytes raw = readFile(rawPath);
    const Bytes pal = readFile(palPath);
    // The files may have changed since their sizes were checked.
    if (static_cast<std::int64_t>(raw.size()) != kBackgroundRawSize)
        return fail("RAW Vorlage " + rawName + " hat falsche Dateigröße");
    if (pal.size() != PaletteTable::kPalSize)
        return fail("PAL Vorlage " + palName + " hat falsche Dateigröße");

    // The colour each pixel byte stands for: offset removed, undimmed.
    const PaletteTable table = PaletteTable::fromPal(pal);
    const int offset = indexOffsetOf(graphicMode);
    std::array<Colour, 256> colourOf{};
    // Byte b maps to entry (b - offset) wrapped into 0..255: in mode 2, byte 5 reads entry
    // (5-37+256)%256 = 224; dimmed modes then scale channels back up.
    for (int b = 0; b < 256; ++b) {
        const Colour c = table.entry((b - offset + 256) % 256);
        colourOf[b] = dimmedIn(graphicMode) ? makeColour(UnscalePercent(redOf(c), kDimPercent),
                                                         UnscalePercent(greenOf(c), kDimPercent),
                                                         UnscalePercent(blueOf(c), kDimPercent))
                                            : c;
    }

    Bitmap picture(kBackgroundWidth, kBackgroundHeight, 24);
    const std::uint8_t* next = raw.data() + RawImageHeader::kSize;
    for (int y = 0; y < kBackgroundHeight; ++y) {
        ui.setStatus("Rekonstruiere RAW/PAL Vorlage in Zeile " + std::to_string(y + 1));
        for (int x = 0; x < kBackgroundWidth; ++x, ++next) {
            ui.processEvents();
            if (ui.cancelRequested())
                break;
            picture.setPixel(x, y, colourOf[*next]);
        }
    }
    // A cancel discards the partly built picture and leaves the flag set, unlike the write path.
    if (ui.cancelRequested()) {
        ui.setStatus(kCancelled);
        return Bitmap();
    }
    ui.setStatus("RAW/PAL Vorlage " + Quoted(templatePath) + " geladen");
    return picture;
}

} // namespace tessivo
