// Framebuffer icon file: transparent index choice, packing, reader.
#include "formats/fb_icon.h"
#include "imaging/fb4bit_palette.h"
#include "imaging/file_io.h"
#include "support/fake_interaction.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

namespace tessivo {
namespace {

using testing::FakeInteraction;
using testing::RowOf;

// The writer gets only the template path; the icon path it writes is the template's base name with
// _fb.raw.
class FbIcon : public ::testing::Test {
  protected:
    TemporaryFolder folder;
    FakeInteraction ui;
    std::string templatePath = folder.path() + "/arrow.png";
    std::string iconPath = folder.path() + "/arrow_fb.raw";
    void Write(const Bitmap& picture) {
        WriteFbIconRaw(picture, templatePath, "Neutrino Icon \"fb\" (RAW)", ui);
    }
};

TEST_F(FbIcon, TransparentIndexAndBytes) {
    const Colour red = makeColour(255, 0, 0);
    Bitmap all(16, 1, 32);
    for (int i = 0; i < 16; ++i)
        all.setPixel(i, 0, Fb4BitPalette()[i]);
    struct Case {
        const char* name;
        Bitmap picture;
        Bytes expected;
        const char* survey;
        const char* transparency;
    } cases[] = {
        {"red, transparent",
         RowOf({red, kTransparencyColour}),
         {2, 0, 1, 0, 0, 0x10},
         "Palette mit 2 Farben berechnet",
         "Transparenzfarbe 1"},
        {"black, transparent",
         RowOf({kBlack, kTransparencyColour}),
         {2, 0, 1, 0, 1, 0x01},
         "Palette mit 2 Farben berechnet",
         "Transparenzfarbe 2"},
        // Without the transparency colour the header still names the first free index.
        {"black, red",
         RowOf({kBlack, red}),
         {2, 0, 1, 0, 2, 0x01},
         "Palette mit 2 Farben berechnet",
         "Transparenzfarbe 3"},
        {"near colours",
         RowOf({makeColour(200, 0, 0), makeColour(190, 190, 190)}),
         {2, 0, 1, 0, 0, 0x10},
         "Palette mit 2 Farben berechnet",
         "Transparenzfarbe 1"},
        {"all sixteen",
         all,
         {16, 0, 1, 0, 255, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF},
         "Palette mit 16 Farben berechnet",
         "Transparenzfarbe 0"},
        // Odd width: one more column, the transparent index.
        {"odd width",
         RowOf({red, kBlack, red}),
         {4, 0, 1, 0, 2, 0x10, 0x12},
         "Palette mit 2 Farben berechnet",
         "Transparenzfarbe 3"},
    };
    for (const Case& c : cases) {
        // Statuses are cleared per case so that each case sees exactly its own four messages.
        ui.statuses.clear();
        Write(c.picture);
        EXPECT_EQ(readFile(iconPath), c.expected) << c.name;
        ASSERT_EQ(ui.statuses.size(), 4u) << c.name;
        EXPECT_EQ(ui.statuses[0], "Erzeuge \"Neutrino Icon \"fb\" (RAW)\" Hintergrund");
        EXPECT_EQ(ui.statuses[1], c.survey) << c.name;
        EXPECT_EQ(ui.statuses[2], c.transparency) << c.name;
        EXPECT_EQ(ui.statuses[3], "Neutrino FB Icon \"arrow_fb.raw\" gespeichert");
        EXPECT_FALSE(ui.cancel);
    }
}

TEST_F(FbIcon, WriterFailures) {
    // An empty picture sets cancel and reports nothing.
    Write(Bitmap());
    EXPECT_TRUE(ui.cancel);
    EXPECT_TRUE(ui.statuses.empty());

    // A stop during the colour survey writes nothing and keeps the older file.
    writeFileAtomic(iconPath, std::string("older"));
    // Each pump overwrites cancel, so the flag left by the empty picture is cleared at the first
    // pump and set again at the third.
    ui.onPump = [&](int pump) { ui.cancel = pump == 3; };
    Write(RowOf({kBlack, kWhite, kBlack, kWhite}));
    EXPECT_EQ(ui.status(), "Abbruch durch Benutzer");
    EXPECT_TRUE(ui.cancel);
    EXPECT_EQ(readFile(iconPath), Bytes({'o', 'l', 'd', 'e', 'r'}));
}

TEST_F(FbIcon, ReaderShowsTransparentPixelsInTheTransparencyColour) {
    // A 4 × 1 icon with transparent index 3 and nibbles F, 3, 8 and E.
    writeFileAtomic(iconPath, Bytes{4, 0, 1, 0, 3, 0xF3, 0x8E});
    const Bitmap icon = ReadFbIconRaw(iconPath, ui);
    ASSERT_EQ(icon.width(), 4);
    ASSERT_EQ(icon.height(), 1);
    EXPECT_EQ(icon.bitsPerPixel(), 32);
    // Nibble F is not the transparent index here and reads back as white; the palette check below
    // stops at 14.
    EXPECT_EQ(icon.pixel(0, 0), kWhite);
    EXPECT_EQ(icon.pixel(1, 0), kTransparencyColour);
    EXPECT_EQ(icon.pixel(2, 0), makeColour(128, 128, 128));
    // Nibble E is slot 14, green and blue at 255 over a base of 128.
    EXPECT_EQ(icon.pixel(3, 0), makeColour(128, 255, 255));
    for (unsigned n = 0; n < 15; ++n)
        EXPECT_EQ(NibbleToColour(n), Fb4BitPalette()[n]) << n;
    // A missing file yields an empty picture.
    EXPECT_TRUE(ReadFbIconRaw(folder.path() + "/none.raw", ui).empty());
}

TEST_F(FbIcon, OddWidthRoundTrip) {
    const Bitmap picture =
        RowOf({makeColour(255, 0, 0), kTransparencyColour, makeColour(0, 0, 255)});
    Write(picture);
    const Bitmap back = ReadFbIconRaw(iconPath, ui);
    // The padded width of 4 comes back from the file, with the extra column transparent.
    ASSERT_EQ(back.width(), 4);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(back.pixel(x, 0), picture.pixel(x, 0)) << x;
    EXPECT_EQ(back.pixel(3, 0), kTransparencyColour);

    // Odd width in the file: width / 2 bytes per row; the last column is transparent.
    writeFileAtomic(iconPath, Bytes{3, 0, 2, 0, 0, 0x12, 0x34});
    const Bitmap odd = ReadFbIconRaw(iconPath, ui);
    ASSERT_EQ(odd.width(), 3);
    // Width 3 gives 3 / 2 = 1 byte per row, so row 1 starts with nibble 3 of the second byte, and
    // column 2 of each row is transparent.
    EXPECT_EQ(odd.pixel(0, 1), NibbleToColour(3));
    EXPECT_EQ(odd.pixel(2, 0), kTransparencyColour);
}

} // namespace
} // namespace tessivo
