// Radar colours, frame writer and RAW/PAL reader.
#include "formats/palette_table.h"
#include "formats/radar_frame.h"
#include "formats/radar_palette.h"
#include "imaging/error.h"
#include "imaging/file_io.h"
#include "support/fake_interaction.h"

#include <gtest/gtest.h>

namespace tessivo {
namespace {

using testing::FakeInteraction;

TEST(RadarPalette, EntriesAndNearestColour) {
    // Entry 0 is the transparency colour and entry 1 black. After that the channels step by 51
    // with red changing fastest (entry 2 is 51,0,0) and green next (entry 7 is 0,51,0), ending at
    // white in entry 216.
    const auto& palette = RadarPalette();
    EXPECT_EQ(palette[0], kTransparencyColour);
    EXPECT_EQ(palette[1], makeColour(0, 0, 0));
    EXPECT_EQ(palette[2], makeColour(51, 0, 0));
    EXPECT_EQ(palette[7], makeColour(0, 51, 0));
    EXPECT_EQ(palette[216], kWhite);

    // Channels snap to the nearest multiple of 51, so (180,40,10) becomes (204,51,0) and grey 170
    // becomes 153. Greys 185 and 190 lie nearer the transparency colour's 192 than 204, and the
    // expected values show they map to it.
    const std::pair<Colour, Colour> cases[] = {
        {makeColour(180, 40, 10), makeColour(204, 51, 0)},
        {makeColour(185, 185, 185), kTransparencyColour},
        {makeColour(170, 170, 170), makeColour(153, 153, 153)},
        {makeColour(190, 190, 190), kTransparencyColour},
        {makeColour(1, 2, 3), kBlack},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(NearestRadarColour(in), out) << std::hex << in;
}

class RadarFrame : public ::testing::Test {
  protected:
    TemporaryFolder folder;
    FakeInteraction ui;
    // Paths where the writer is expected to put its output beside the template file.
    std::string templatePath = folder.path() + "/frame01.bmp";
    std::string rawPath = folder.path() + "/frame01_radar.raw";
    std::string palPath = folder.path() + "/frame01_radar.pal";
    const RadarWriterCaptions captions{"Tessivo V1.0", "Radar Animation"};

    // Black on the left half, the transparency colour on the right, one
    // (180,40,10) pixel at (1,0).
    static Bitmap Frame() {
        Bitmap frame(64, 64, 32);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                frame.setPixel(x, y, x < 32 ? kBlack : kTransparencyColour);
        frame.setPixel(1, 0, makeColour(180, 40, 10));
        return frame;
    }
};

TEST_F(RadarFrame, BuiltPaletteInFirstSeenOrder) {
    // With no scripted answer the yes/no question returns false, so the writer builds its own
    // palette.
    WriteRadarFrame(Frame(), templatePath, captions, ui);

    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0],
              "Tessivo V1.0|Soll eine vorhandene Palette (*.pal) verwendet werden?");
    EXPECT_TRUE(ui.openRequests.empty());
    EXPECT_EQ(ui.statuses[0], "Erzeuge \"Radar Animation\" Hintergrund");
    EXPECT_EQ(ui.status(), "Radar Grafik \"frame01_radar.raw\" erzeugt");
    EXPECT_EQ(ui.pauses, (std::vector<int>{1000, 1000, 1000}));

    const Bytes pal = readFile(palPath);
    ASSERT_EQ(pal.size(), 768u);
    // Entries follow the order in which colours are first met: black stored as (1,1,1), then the
    // odd pixel snapped to (204,51,0), then the transparency colour (192,192,192).
    EXPECT_EQ(Bytes(pal.begin(), pal.begin() + 9), (Bytes{1, 1, 1, 204, 51, 0, 192, 192, 192}));
    EXPECT_EQ(Bytes(pal.begin() + 9, pal.end()), Bytes(759, 0)); // entry 255 stays black

    const Bytes raw = readFile(rawPath);
    ASSERT_EQ(raw.size(), 4101u);
    // Header: width 64 and height 64 as little-endian 16-bit values, then 0xFF. Pixel indices
    // start at byte 5, so (0,0) is black at index 0 and (1,0) is index 1.
    EXPECT_EQ(Bytes(raw.begin(), raw.begin() + 8), (Bytes{0x40, 0, 0x40, 0, 0xFF, 0, 1, 0}));
    // Byte 5 + 32 is pixel (32,0), the first of the right half.
    EXPECT_EQ(raw[5 + 32], 255); // transparent, although the table holds it at 2
    EXPECT_EQ(raw[5 + 64 * 64 - 1], 255);
}

TEST_F(RadarFrame, ChosenPaletteIsUsedAndNotWritten) {
    // Entry 0 is pure black, which no pixel matches: black pixels become (1,1,1).
    Bytes chosen(768, 0);
    chosen[3] = 204, chosen[4] = 51, chosen[5] = 0;
    const std::string chosenPath = folder.path() + "/mine.pal";
    writeFileAtomic(chosenPath, chosen);
    // Answers yes to using an existing palette, then picks the file just written.
    ui.yesNoAnswers = {true};
    ui.openAnswers = {chosenPath};
    WriteRadarFrame(Frame(), templatePath, captions, ui);

    ASSERT_EQ(ui.openRequests.size(), 1u);
    EXPECT_EQ(ui.openRequests[0].title, "Radar Palette öffnen");
    EXPECT_EQ(ui.openRequests[0].filter, "Radar Palette (*.pal)|*.pal");
    EXPECT_EQ(ui.openRequests[0].initialFolder, folder.path());
    EXPECT_EQ(ui.openRequests[0].fileName, "");
    // With a chosen palette, no PAL file is written beside the template.
    EXPECT_FALSE(fileExists(palPath));
    const Bytes raw = readFile(rawPath);
    EXPECT_EQ(raw[5], 255); // (1,1,1) is missing from the chosen palette
    EXPECT_EQ(raw[6], 1);   // (204,51,0)
    EXPECT_EQ(raw[5 + 32], 255);
}

TEST_F(RadarFrame, DialogCancelledOrMissingFileBuildsThePalette) {
    ui.yesNoAnswers = {true, true};
    // The first run cancels the dialog and the second names a file that does not exist; both must
    // fall back to building a palette.
    ui.openAnswers = {std::nullopt, folder.path() + "/none.pal"};
    for (int run = 0; run < 2; ++run) {
        // Removing the PAL first proves that each run wrote it anew.
        removeFile(palPath);
        WriteRadarFrame(Frame(), templatePath, captions, ui);
        EXPECT_TRUE(fileExists(palPath)) << run;
    }
}

TEST_F(RadarFrame, ShortChosenPaletteRaises) {
    const std::string chosenPath = folder.path() + "/short.pal";
    // Four bytes short of the 768 a palette needs.
    writeFileAtomic(chosenPath, Bytes(764, 0));
    ui.yesNoAnswers = {true};
    ui.openAnswers = {chosenPath};
    EXPECT_THROW(WriteRadarFrame(Frame(), templatePath, captions, ui), Error);
    // A failure while reading the palette leaves no RAW file behind.
    EXPECT_FALSE(fileExists(rawPath));
}

TEST_F(RadarFrame, SmallerPictureIsCompletedWithWhite) {
    Bitmap small(2, 1, 24);
    WriteRadarFrame(small, templatePath, captions, ui);
    EXPECT_EQ(readFile(palPath)[3], 255); // entry 1 is white
    const Bytes raw = readFile(rawPath);
    // Both picture pixels share index 0. Every filled pixel, through the last byte 4100, uses
    // index 1, which is white.
    EXPECT_EQ(raw[5], 0);
    EXPECT_EQ(raw[7], 1);
    EXPECT_EQ(raw[4100], 1);
}

TEST_F(RadarFrame, CancelWritesNothing) {
    writeFileAtomic(rawPath, std::string("older"));
    // Each run cancels at a different pump number and must leave the older RAW untouched and write
    // no PAL.
    for (const int pump : {10, 4096 + 10}) { // survey, then pixel pass
        // cancel becomes true only on the pump with that number; the lambda reads pump by
        // reference on each call.
        ui.onPump = [&](int n) { ui.cancel = n == pump; };
        ui.eventPumps = 0;
        WriteRadarFrame(Frame(), templatePath, captions, ui);
        EXPECT_EQ(ui.status(), "Abbruch durch Benutzer") << pump;
        // The writer clears the cancel flag after honouring it.
        EXPECT_FALSE(ui.cancel);
        EXPECT_EQ(readFile(rawPath), Bytes({'o', 'l', 'd', 'e', 'r'}));
        EXPECT_FALSE(fileExists(palPath));
    }
}

TEST_F(RadarFrame, ReaderShowsTheTransparentIndexInTheTransparencyColour) {
    WriteRadarFrame(Frame(), templatePath, captions, ui);
    Bytes pal = readFile(palPath);
    // Byte 765 is the red channel of entry 255, the index transparent pixels use.
    pal[765] = 10; // entry 255 is not what transparent pixels show
    writeFileAtomic(palPath, pal);
    const Bitmap frame = ReadRadarRawPal(rawPath, palPath, ui);
    ASSERT_EQ(frame.width(), 64);
    ASSERT_EQ(frame.height(), 64);
    EXPECT_EQ(frame.bitsPerPixel(), 32);
    // The black pixel was written as (1,1,1) and reads back as that colour.
    EXPECT_EQ(frame.pixel(0, 0), makeColour(1, 1, 1));
    EXPECT_EQ(frame.pixel(1, 0), makeColour(204, 51, 0));
    EXPECT_EQ(frame.pixel(40, 9), kTransparencyColour);
    EXPECT_FALSE(ui.cancel);

    // Another size with at most 4096 pixels loads at that size.
    Bytes raw = readFile(rawPath);
    // Width 32 and height 128 still make 4096 pixels, so the same pixel bytes fit.
    raw[0] = 32, raw[2] = 128;
    writeFileAtomic(rawPath, raw);
    const Bitmap tall = ReadRadarRawPal(rawPath, palPath, ui);
    EXPECT_EQ(tall.width(), 32);
    EXPECT_EQ(tall.height(), 128);
    // Row 1 begins at pixel byte 32, which held pixel (32,0), a transparent one.
    EXPECT_EQ(tall.pixel(0, 1), kTransparencyColour); // byte 32 of the file
}

TEST_F(RadarFrame, ReaderRefusals) {
    const std::string raw = folder.path() + "/f.raw", pal = folder.path() + "/f.pal";
    Bytes big(4101, 0);
    big[0] = 0xFF, big[2] = 0xFF; // 65535 x 65535 in 4096 bytes
    struct Case {
        Bytes raw, pal;
        const char* message;
    } cases[] = {
        {{}, Bytes(768, 0), "Fehler: Radar RAW Bild \"f.raw\" nicht gefunden"},
        {Bytes(4101, 0), {}, "Fehler: Radar PAL Palette \"f.pal\" nicht gefunden"},
        {Bytes(4100, 0), Bytes(768, 0), "Fehler: RAW Vorlage \"f.raw\" hat falsche Dateigröße"},
        {Bytes(4101, 0), Bytes(767, 0), "Fehler: PAL Vorlage \"f.pal\" hat falsche Dateigröße"},
        {big, Bytes(768, 0), "Fehler: RAW Vorlage \"f.raw\" hat falsche Bildgröße"},
    };
    for (const Case& c : cases) {
        removeFile(raw);
        removeFile(pal);
        if (!c.raw.empty())
            writeFileAtomic(raw, c.raw);
        if (!c.pal.empty())
            writeFileAtomic(pal, c.pal);
        ui.cancel = false;
        // Each refusal returns an empty bitmap, shows the message as status and sets cancel.
        EXPECT_TRUE(ReadRadarRawPal(raw, pal, ui).empty());
        EXPECT_EQ(ui.status(), c.message);
        EXPECT_TRUE(ui.cancel);
    }
    ui.cancel = false;
    // An empty RAW path is refused in the same way.
    EXPECT_TRUE(ReadRadarRawPal("", pal, ui).empty());
    EXPECT_TRUE(ui.cancel);
}

} // namespace
} // namespace tessivo
