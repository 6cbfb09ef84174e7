/*
 * Tests the RAW/PAL background writer and reader through a fixture that keeps a template path and
 * its .raw/.pal siblings in a temporary folder, and records statuses, pauses and event pumps in a
 * FakeInteraction. The writer tests pin the file sizes, the header, the palette indices shifted by
 * each mode's offset, dimming in modes 1 and 2, colour overflow, progress texts and cancellation.
 * The reader tests check the round trip, finding the pair from either file, size and presence
 * errors, ignoring the header, cancellation and upper-case extensions. Each loop pass resets ui,
 * so the recorded statuses and counters belong to that pass only.
 */
#include "formats/background_raw_pal.h"
#include "imaging/file_io.h"
#include "support/fake_interaction.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tessivo;
using tessivo::testing::FakeInteraction;

namespace {

const char* const kCaptions[] = {"Shutdown Hintergrund", "Radiomode Hintergrund",
                                 "Scan Hintergrund"};
// Offset added to every palette index in modes 0, 1 and 2.
const int kOffsets[] = {0, 18, 37};

Colour dimmed(Colour c) {
    // Integer dimming to 70%, matching the expected palette. For example, 255 * 70 / 100 gives
    // 178.
    return makeColour(redOf(c) * 70 / 100, greenOf(c) * 70 / 100, blueOf(c) * 70 / 100);
}

Colour undimmed(Colour c) {
    // The reverse of dimmed() loses precision: 178 * 100 / 70 gives 254, not 255.
    return makeColour(redOf(c) * 100 / 70, greenOf(c) * 100 / 70, blueOf(c) * 100 / 70);
}

// 256 colours that stay distinct after dimming and are never black.
Colour distinctColour(int i) {
    // Red and green step by 16 through a 16 x 16 grid while blue stays at 100. Dimmed red or green
    // steps are about 11 apart, so all 256 colours stay distinct, and a dimmed blue of 70 keeps
    // every colour away from black.
    return makeColour((i % 16) * 16, (i / 16) * 16, 100);
}

class BackgroundRawPal : public ::testing::Test {
  protected:
    TemporaryFolder folder;
    std::string templatePath = folder.path() + "/bild.bmp";
    std::string rawPath = folder.path() + "/bild.raw";
    std::string palPath = folder.path() + "/bild.pal";
    FakeInteraction ui;

    // The writer needs the template file to exist (see
    // WriterWithoutTemplateFileOrPictureDoesNothing); the test writes only the two bytes "BM".
    void SetUp() override { writeFileAtomic(templatePath, std::string("BM")); }

    static Bitmap filled(Colour c) {
        Bitmap b(kBackgroundWidth, kBackgroundHeight, 24);
        b.fill(c);
        return b;
    }
    void write(const Bitmap& picture, int mode) {
        WriteBackgroundRawPal(picture, templatePath, mode, kCaptions[mode], ui);
    }
    std::uint8_t rawAt(const Bytes& raw, int x, int y) {
        // The 5 header bytes come first, then one index byte per pixel, row by row,
        // kBackgroundWidth per row.
        return raw[5 + static_cast<std::size_t>(y) * kBackgroundWidth + x];
    }
    static Colour palAt(const Bytes& pal, int i) {
        // Each palette entry is 3 bytes, in red, green, blue order.
        return makeColour(pal[3 * i], pal[3 * i + 1], pal[3 * i + 2]);
    }
    int count(const std::string& status) const {
        return static_cast<int>(std::count(ui.statuses.begin(), ui.statuses.end(), status));
    }
};

TEST_F(BackgroundRawPal, WritesDimmedColoursWithModeOffsetAndBlackAsOne) {
    const Colour blue = makeColour(100, 150, 200);
    Bitmap picture = filled(blue);
    picture.setPixel(0, 0, kBlack);
    picture.setPixel(1, 0, makeColour(1, 1, 1)); // dims to black in modes 1, 2
    picture.setPixel(719, 575, kWhite);
    for (int mode : {0, 1, 2})
        for (int bitsPerPixel : {24, 8}) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << ", " << bitsPerPixel << " bpp");
            ui = FakeInteraction();
            ui.cancel = true; // cleared at the start
            write(picture.converted(bitsPerPixel), mode);

            const Bytes raw = readFile(rawPath);
            const Bytes pal = readFile(palPath);
            // 5 header bytes plus 720 * 576 = 414720 pixel bytes; the PAL file holds 256 entries
            // of 3 bytes.
            ASSERT_EQ(raw.size(), 414725u);
            ASSERT_EQ(pal.size(), 768u);
            // The first four bytes are 720 and 576 as little-endian 16-bit values.
            EXPECT_EQ(Bytes(raw.begin(), raw.begin() + 5), (Bytes{0xD0, 0x02, 0x40, 0x02, 0xFF}));
            const int off = kOffsets[mode];
            EXPECT_EQ(rawAt(raw, 0, 0), off);
            // In modes 1 and 2, (1, 1, 1) dims to black. Pure black and this colour both end up on
            // the first entry, which holds (1, 1, 1).
            EXPECT_EQ(rawAt(raw, 1, 0), off);
            EXPECT_EQ(rawAt(raw, 2, 0), off + 1);
            EXPECT_EQ(rawAt(raw, 5, 300), off + 1);
            EXPECT_EQ(rawAt(raw, 719, 575), off + 2);

            const bool dim = mode != 0;
            EXPECT_EQ(palAt(pal, 0), makeColour(1, 1, 1));
            // 100, 150, 200 dimmed to 70% gives 70, 105, 140.
            EXPECT_EQ(palAt(pal, 1), dim ? makeColour(70, 105, 140) : blue);
            EXPECT_EQ(palAt(pal, 2), dim ? makeColour(178, 178, 178) : kWhite);
            // Entries 3 to 255 (byte 9 onward) are unused and must be zero.
            EXPECT_TRUE(std::all_of(pal.begin() + 9, pal.end(), [](auto b) { return b == 0; }));

            EXPECT_EQ(ui.statuses.front(),
                      std::string("Erzeuge \"") + kCaptions[mode] + "\" Hintergrund");
            EXPECT_EQ(count("Erzeuge PAL Datei mit 1 Farben"), 1);
            EXPECT_EQ(count("Erzeuge PAL Datei mit 3 Farben"), 1);
            EXPECT_EQ(count("Erzeuge RAW Datei mit 0 Pixeln"), 1);
            EXPECT_EQ(count("Erzeuge RAW Datei mit 413280 Pixeln"), 1);
            EXPECT_EQ(count("Speichere \"" + palPath + "\""), 1);
            EXPECT_EQ(count("Speichere \"" + rawPath + "\""), 1);
            EXPECT_EQ(ui.status(), "RAW/PAL Dateien erzeugt");
            // Four pauses of 1000 each are expected per run.
            EXPECT_EQ(ui.pauses, (std::vector<int>{1000, 1000, 1000, 1000}));
            EXPECT_FALSE(ui.cancel);
        }
}

TEST_F(BackgroundRawPal, FullTableAndSurplusColour) {
    const std::string tooMany = "Fehler: Mehr als die max. 256 erlaubten Farben in der Vorlage "
                                "-> verwerfe überzählige Farben";
    for (int mode : {0, 1, 2})
        for (int colours : {256, 257}) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << ", colours " << colours);
            ui = FakeInteraction();
            // The background takes colour 0, and row 0 holds all 256 colours from x = 0 to 255, so
            // the table is exactly full.
            Bitmap picture = filled(distinctColour(0));
            for (int i = 0; i < 256; ++i)
                picture.setPixel(i, 0, distinctColour(i));
            if (colours == 257)
                picture.setPixel(5, 10, makeColour(255, 255, 255));
            write(picture, mode);

            const Bytes raw = readFile(rawPath);
            const Bytes pal = readFile(palPath);
            const int off = kOffsets[mode];
            for (int i = 0; i < 256; ++i) {
                // Each index wraps at 256 after the mode offset is added.
                ASSERT_EQ(rawAt(raw, i, 0), (i + off) % 256) << i;
                ASSERT_EQ(palAt(pal, i), mode ? dimmed(distinctColour(i)) : distinctColour(i));
            }
            // Positions near the top wrap: radio mode 240 -> 2 and 250 -> 12, scan 219 -> 0.
            if (mode == 1) {
                // 240 + 18 = 258 and 250 + 18 = 268 wrap to 2 and 12; below, 219 + 37 = 256 wraps
                // to 0.
                EXPECT_EQ(rawAt(raw, 240, 0), 2);
                EXPECT_EQ(rawAt(raw, 250, 0), 12);
            }
            if (mode == 2) {
                EXPECT_EQ(rawAt(raw, 219, 0), 0);
            }
            // This pixel holds the background colour 0, so its index is the bare offset.
            EXPECT_EQ(rawAt(raw, 4, 10), off);
            const int dropped = colours == 257 ? 1 : 0;
            EXPECT_EQ(count(tooMany), dropped);
            if (dropped) {
                // The surplus white pixel is expected at index 255 in mode 0 and at the mode
                // offset in modes 1 and 2.
                EXPECT_EQ(rawAt(raw, 5, 10), (std::vector<int>{255, 18, 37})[mode]);
                const auto at = std::find(ui.statuses.begin(), ui.statuses.end(), tooMany);
                // The overflow error sits between the 256-colour PAL status and the first RAW
                // status.
                EXPECT_EQ(*(at - 1), "Erzeuge PAL Datei mit 256 Farben");
                EXPECT_EQ(*(at + 1), "Erzeuge RAW Datei mit 0 Pixeln");
            }
        }
}

TEST_F(BackgroundRawPal, PixelsOutsideASmallerPictureCountAsBlack) {
    // A 2 x 1 picture. Every target pixel outside it counts as black, which becomes the new entry
    // 2 holding (1, 1, 1).
    Bitmap picture(2, 1, 8);
    picture.setPalette({makeColour(9, 9, 9), kWhite});
    picture.row(0)[1] = 1;
    write(picture, 0);
    const Bytes raw = readFile(rawPath);
    const Bytes pal = readFile(palPath);
    EXPECT_EQ(raw.size(), 414725u);
    EXPECT_EQ((std::vector<int>{rawAt(raw, 0, 0), rawAt(raw, 1, 0), rawAt(raw, 2, 0),
                                rawAt(raw, 0, 1), rawAt(raw, 719, 575)}),
              (std::vector<int>{0, 1, 2, 2, 2}));
    EXPECT_EQ(palAt(pal, 2), makeColour(1, 1, 1));
}

TEST_F(BackgroundRawPal, WriterWithoutTemplateFileOrPictureDoesNothing) {
    // Set beforehand to show that neither call touches the cancel flag.
    ui.cancel = true;
    write(Bitmap(), 0);
    WriteBackgroundRawPal(filled(kWhite), folder.path() + "/fehlt.bmp", 0, kCaptions[0], ui);
    EXPECT_TRUE(ui.statuses.empty());
    EXPECT_TRUE(ui.cancel);
    EXPECT_FALSE(fileExists(rawPath) || fileExists(palPath));
}

TEST_F(BackgroundRawPal, CancelLeavesExistingFilesUntouched) {
    // Pump 1 announces the run, 2..414721 are the survey, 414723..829442 the pixel pass.
    for (int cancelAt : {2, 1000, 414721, 414723, 600000, 829442}) {
        SCOPED_TRACE(cancelAt);
        writeFileAtomic(rawPath, std::string("alte raw"));
        writeFileAtomic(palPath, std::string("alte pal"));
        ui = FakeInteraction();
        ui.onPump = [&](int n) {
            if (n == cancelAt)
                ui.cancel = true;
        };
        write(filled(kWhite), 1);
        // After a cancel in either pass, the old files keep their exact contents and nothing is
        // saved.
        EXPECT_EQ(readFile(rawPath), Bytes({'a', 'l', 't', 'e', ' ', 'r', 'a', 'w'}));
        EXPECT_EQ(readFile(palPath), Bytes({'a', 'l', 't', 'e', ' ', 'p', 'a', 'l'}));
        EXPECT_EQ(ui.status(), "Abbruch durch Benutzer");
        EXPECT_EQ(count("Speichere \"" + palPath + "\""), 0);
        // The writer clears the cancel flag after reporting the cancel.
        EXPECT_FALSE(ui.cancel);
    }
}

TEST_F(BackgroundRawPal, ReaderRoundTripUndimsAndAcceptsEitherFileOfThePair) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        Bitmap picture = filled(makeColour(100, 255, 0));
        // 255 distinct colours plus the background colour make 256.
        for (int i = 0; i < 255; ++i)
            picture.setPixel(i, 3, distinctColour(i));
        write(picture, mode);
        // The reader finds the pair from either the .raw or the .pal path.
        for (const std::string& chosen : {rawPath, palPath}) {
            ui = FakeInteraction();
            const Bitmap back = ReadBackgroundRawPal(chosen, mode, ui);
            ASSERT_EQ(back.width(), 720);
            ASSERT_EQ(back.height(), 576);
            // Dimmed channels lose a little: 100 -> 70 -> 100 but 255 -> 178 -> 254.
            EXPECT_EQ(back.pixel(7, 9), mode ? makeColour(100, 254, 0) : makeColour(100, 255, 0));
            for (int i = 0; i < 255; ++i) {
                const Colour c = distinctColour(i);
                ASSERT_EQ(back.pixel(i, 3), mode ? undimmed(dimmed(c)) : c) << i;
            }
            // One status per row, from row 1 to row 576.
            EXPECT_EQ(ui.statuses.front(), "Rekonstruiere RAW/PAL Vorlage in Zeile 1");
            EXPECT_EQ(count("Rekonstruiere RAW/PAL Vorlage in Zeile 576"), 1);
            EXPECT_EQ(ui.status(), "RAW/PAL Vorlage \"" + chosen + "\" geladen");
            EXPECT_FALSE(ui.cancel);
        }
    }
}

TEST_F(BackgroundRawPal, ReaderRefusesMissingFilesAndWrongSizes) {
    write(filled(kWhite), 0);
    const Bytes raw = readFile(rawPath);
    const Bytes pal = readFile(palPath);
    struct Case {
        // "-" marks a missing file. A missing RAW file is reported even when the PAL file is
        // missing too, and the RAW size is checked before the PAL size.
        std::string raw, pal; // "-" for a missing file
        std::string status;
    };
    const std::string goodRaw(raw.begin(), raw.end()), goodPal(pal.begin(), pal.end());
    const Case cases[] = {
        {"-", goodPal, "Fehler: RAW Vorlage \"bild.raw\" nicht gefunden"},
        {"-", "-", "Fehler: RAW Vorlage \"bild.raw\" nicht gefunden"},
        {goodRaw, "-", "Fehler: PAL Vorlage \"bild.pal\" nicht gefunden"},
        {goodRaw.substr(1), goodPal, "Fehler: RAW Vorlage \"bild.raw\" hat falsche Dateigröße"},
        {goodRaw + "x", goodPal.substr(1),
         "Fehler: RAW Vorlage \"bild.raw\" hat falsche Dateigröße"},
        {goodRaw, goodPal + "x", "Fehler: PAL Vorlage \"bild.pal\" hat falsche Dateigröße"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        removeFile(rawPath);
        removeFile(palPath);
        if (c.raw != "-")
            writeFileAtomic(rawPath, c.raw);
        if (c.pal != "-")
            writeFileAtomic(palPath, c.pal);
        ui = FakeInteraction();
        // Asked with the .bmp template path, the reader looks for bild.raw and bild.pal. On error
        // it returns an empty picture, sets the cancel flag and shows only the error text.
        EXPECT_TRUE(ReadBackgroundRawPal(templatePath, 0, ui).empty());
        EXPECT_EQ(ui.statuses, std::vector<std::string>{c.status});
        EXPECT_TRUE(ui.cancel);
    }
}

TEST_F(BackgroundRawPal, ReaderIgnoresTheHeaderAndStopsOnCancel) {
    write(filled(kWhite), 0);
    Bytes raw = readFile(rawPath);
    // Overwrites the width and height bytes; the reader must still decode 720 x 576.
    raw[0] = raw[1] = raw[2] = raw[3] = 7;
    writeFileAtomic(rawPath, raw);
    EXPECT_EQ(ReadBackgroundRawPal(rawPath, 0, ui).pixel(719, 575), kWhite);

    ui = FakeInteraction();
    ui.onPump = [&](int n) {
        if (n == 5000)
            ui.cancel = true;
    };
    EXPECT_TRUE(ReadBackgroundRawPal(rawPath, 0, ui).empty());
    EXPECT_EQ(ui.status(), "Abbruch durch Benutzer");
    // Unlike the writer, the reader leaves the cancel flag set after a cancel.
    EXPECT_TRUE(ui.cancel);
}

} // namespace

namespace {

TEST_F(BackgroundRawPal, UpperCasePairIsFoundAndReplaced) {
    const std::string upperRaw = folder.path() + "/ALT.RAW";
    const std::string upperPal = folder.path() + "/ALT.PAL";
    writeFileAtomic(upperRaw, std::string("alt"));
    writeFileAtomic(upperPal, std::string("alt"));
    WriteBackgroundRawPal(filled(kWhite), upperRaw, 0, kCaptions[0], ui);
    EXPECT_EQ(fileSizeOf(upperRaw), 414725);
    EXPECT_EQ(fileSizeOf(upperPal), 768);
    // The existing upper-case files are replaced in place, and no lower-case files are created
    // next to them.
    EXPECT_FALSE(fileExists(folder.path() + "/ALT.raw") || fileExists(folder.path() + "/ALT.pal"));
    EXPECT_EQ(ReadBackgroundRawPal(upperPal, 0, ui).pixel(0, 0), kWhite);
}

} // namespace
