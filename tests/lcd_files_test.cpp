// LCD boot logo, LCD icon RAW and PNG files, and the bit-string helpers.
#include "formats/bit_strings.h"
#include "formats/lcd_icon.h"
#include "formats/lcd_logo.h"
#include "imaging/error.h"
#include "support/fake_interaction.h"
#include "support/image_magick.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

namespace tessivo {
namespace {

using testing::FakeInteraction;
using testing::PictureOf;

// Runs command through the shell and gathers its standard output in pieces of up to 4096 bytes. If
// popen fails, the pointer is null, the loop never runs and the result is empty. pclose runs when
// the unique_ptr goes out of scope.
std::string Output(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buffer;
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get()))
        out += buffer.data();
    return out;
}

class LcdFiles : public ::testing::Test {
  protected:
    TemporaryFolder folder;
    FakeInteraction ui;
    // Members are built in declaration order, so folder exists before its path is used here.
    // Writers name their output after this file: boot.bmp gives boot_logo-lcd, boot_lcd.raw and
    // boot_lcd.png in the same folder.
    std::string templatePath = folder.path() + "/boot.bmp";
    // The file only has to exist; its content is not a picture and is never checked.
    void SetUp() override { writeFileAtomic(templatePath, std::string("template")); }
};

TEST(BitStrings, ConvertBothWays) {
    EXPECT_EQ(ByteToBitString(0x10), "00010000");
    EXPECT_EQ(ByteToBitString(0xA5), "10100101");
    // Characters are read most significant first: "1x1 0001" gives the bits 1,0,1,0,0,0,0,1, which
    // is 0xA1.
    EXPECT_EQ(BitStringToByte("00010000"), 0x10);
    EXPECT_EQ(BitStringToByte("1x1 0001"), 0xA1); // only '1' counts
    EXPECT_EQ(HighNibble(0xA5), 0xAu);
    EXPECT_EQ(LowNibble(0xA5), 0x5u);
}

TEST_F(LcdFiles, LogoBytesFollowThePackedColourValue) {
    // Blue outweighs red and green: (0,0,255) is white, (255,255,0) black.
    const Bitmap picture =
        PictureOf(120, 64,
                  {makeColour(0, 0, 255), makeColour(255, 255, 0), makeColour(255, 0, 0), kWhite,
                   makeColour(128, 128, 128), makeColour(127, 127, 127)});
    // An existing output is replaced rather than added to, as the exact size check below shows.
    writeFileAtomic(folder.path() + "/boot_logo-lcd", std::string("older file"));
    WriteLcdLogo(picture, templatePath, ui);

    const Bytes file = readFile(folder.path() + "/boot_logo-lcd");
    // One byte per pixel gives 120 x 64 = 7680 bytes. The first seven bytes follow the six given
    // colours plus one filler pixel. 0xFF appears only three times (blue, white and grey 128), so
    // grey 127 and every filler pixel become 0x00.
    ASSERT_EQ(file.size(), 7680u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 7), (Bytes{0xFF, 0, 0, 0xFF, 0xFF, 0, 0}));
    EXPECT_EQ(std::count(file.begin(), file.end(), 0xFF), 3);
    // There is one status per pixel, counted from 1, then a final status naming the written file,
    // and one pause of 1000.
    EXPECT_EQ(ui.statuses[0], "Erzeuge logo-lcd Datei mit 1 Pixeln");
    EXPECT_EQ(ui.statuses[7679], "Erzeuge logo-lcd Datei mit 7680 Pixeln");
    EXPECT_EQ(ui.status(), "logo-lcd \"" + folder.path() + "/boot_logo-lcd\" erzeugt");
    EXPECT_EQ(ui.pauses, std::vector<int>{1000});
    EXPECT_FALSE(ui.cancel);
}

TEST_F(LcdFiles, LogoWriterTakesPixelsBeyondASmallerPictureAsWhite) {
    // The 1 x 1 picture supplies only byte 0; the other 7679 positions are written as 0xFF.
    WriteLcdLogo(PictureOf(1, 1, {kBlack}), templatePath, ui);
    const Bytes file = readFile(folder.path() + "/boot_logo-lcd");
    ASSERT_EQ(file.size(), 7680u);
    EXPECT_EQ(file[0], 0x00);
    EXPECT_EQ(std::count(file.begin(), file.end(), 0xFF), 7679);
}

TEST_F(LcdFiles, LogoWriterDoesNothingWithoutTemplateOrPicture) {
    // An empty Bitmap, or a template path that does not exist, makes the writer stop before any
    // status or file.
    WriteLcdLogo(Bitmap(), templatePath, ui);
    WriteLcdLogo(PictureOf(120, 64, {}), folder.path() + "/missing.bmp", ui);
    EXPECT_TRUE(ui.statuses.empty());
    EXPECT_FALSE(fileExists(folder.path() + "/boot_logo-lcd"));
    EXPECT_FALSE(fileExists(folder.path() + "/missing_logo-lcd"));
}

TEST_F(LcdFiles, CancelledLogoKeepsTheOlderFile) {
    writeFileAtomic(folder.path() + "/boot_logo-lcd", std::string("older file"));
    // onPump rewrites cancel on every pump and sets it true only on pump 500, part way through the
    // pixels. The older file must survive, and the flag must end up false.
    ui.onPump = [&](int pump) { ui.cancel = pump == 500; };
    WriteLcdLogo(PictureOf(120, 64, {}), templatePath, ui);
    EXPECT_EQ(readFile(folder.path() + "/boot_logo-lcd"),
              Bytes({'o', 'l', 'd', 'e', 'r', ' ', 'f', 'i', 'l', 'e'}));
    EXPECT_EQ(ui.status(), "Abbruch durch Benutzer");
    EXPECT_FALSE(ui.cancel);
}

TEST_F(LcdFiles, LogoReaderDecidesOnTheTopBitAndRefusesOtherSizes) {
    const std::string path = folder.path() + "/logo-lcd";
    // Only bit 7 decides the colour: 0x80 reads as white and 0x7F as black, checked at both
    // corners.
    for (const std::uint8_t value : {std::uint8_t{0x7F}, std::uint8_t{0x80}}) {
        writeFileAtomic(path, Bytes(7680, value));
        const Bitmap logo = ReadLcdLogo(path, ui);
        ASSERT_EQ(logo.width(), 120);
        ASSERT_EQ(logo.height(), 64);
        const Colour expected = value == 0x80 ? kWhite : kBlack;
        EXPECT_EQ(logo.pixel(0, 0), expected);
        EXPECT_EQ(logo.pixel(119, 63), expected);
        EXPECT_FALSE(ui.cancel);
    }
    // A file one byte short or one byte over is refused. The result is empty and cancel is set,
    // and the loop clears the flag for the next case.
    for (const std::size_t size : {std::size_t{7679}, std::size_t{7681}}) {
        writeFileAtomic(path, Bytes(size, 0x80));
        EXPECT_TRUE(ReadLcdLogo(path, ui).empty()) << size;
        EXPECT_TRUE(ui.cancel);
        ui.cancel = false;
    }
    // A missing file also sets cancel, and reading never posts a status.
    EXPECT_TRUE(ReadLcdLogo(folder.path() + "/none", ui).empty());
    EXPECT_TRUE(ui.cancel);
    EXPECT_TRUE(ui.statuses.empty());
}

TEST_F(LcdFiles, LogoRoundTrip) {
    // A white picture with one black pixel inside and one at the far corner (119, 63), so the last
    // byte of the file is checked too.
    Bitmap picture = PictureOf(120, 64, {}, kWhite);
    picture.setPixel(5, 7, kBlack);
    picture.setPixel(119, 63, kBlack);
    WriteLcdLogo(picture, templatePath, ui);
    const Bitmap back = ReadLcdLogo(folder.path() + "/boot_logo-lcd", ui);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ(back.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
}

// One RAW icon expectation: the exact bytes WriteLcdIconRaw must write for picture.
struct IconCase {
    const char* name;
    Bitmap picture;
    Bytes expected;
};

TEST_F(LcdFiles, IconRawBytes) {
    const Colour grey = makeColour(100, 100, 100);
    // Bytes start with width and height as little-endian 16-bit values and a transparent index of
    // 0. Then come two pixels per byte, left pixel in the high nibble, white 1 and black 0, so
    // white, black gives 0x10. In the padded case, row 0 (white, black, white, black pad) gives
    // 0x10 0x10, and row 1 (black, white, black, pad) gives 0x01 0x00.
    const IconCase cases[] = {
        {"white, black", PictureOf(2, 1, {kWhite, kBlack}), {2, 0, 1, 0, 0, 0x10}},
        {"4 x 2 black", PictureOf(4, 2, {}), {4, 0, 2, 0, 0, 0, 0, 0, 0}},
        {"grey is not black", PictureOf(2, 1, {grey, kBlack}), {2, 0, 1, 0, 0, 0x10}},
        // An odd width gets a black column on the right and the even width in the header.
        {"3 x 2 padded",
         PictureOf(3, 2, {kWhite, kBlack, kWhite, kBlack, kWhite, kBlack}),
         {4, 0, 2, 0, 0, 0x10, 0x10, 0x01, 0x00}},
    };
    for (const IconCase& c : cases) {
        // Every call overwrites icon_lcd.raw, named after icon.bmp, so each case reads only its
        // own output.
        WriteLcdIconRaw(c.picture, folder.path() + "/icon.bmp", ui);
        EXPECT_EQ(readFile(folder.path() + "/icon_lcd.raw"), c.expected) << c.name;
        EXPECT_EQ(ui.status(), "Neutrino LCD Icon (RAW) \"icon_lcd.raw\" gespeichert");
        EXPECT_FALSE(ui.cancel);
    }
}

TEST_F(LcdFiles, IconRawWriterWithoutPictureOrPathSetsTheFlag) {
    // With no picture, or with an empty path, the RAW writer sets cancel and posts no status.
    WriteLcdIconRaw(Bitmap(), templatePath, ui);
    EXPECT_TRUE(ui.cancel);
    ui.cancel = false;
    WriteLcdIconRaw(PictureOf(2, 1, {}), "", ui);
    EXPECT_TRUE(ui.cancel);
    EXPECT_TRUE(ui.statuses.empty());
}

TEST_F(LcdFiles, IconRawReaderUsesTheTransparentIndexAsBlack) {
    const std::string path = folder.path() + "/icon.raw";
    // The header gives 2 x 2 with transparent index 1, and a nibble equal to that index reads as
    // black. So 0x10 gives black, white and 0x01 gives white, black.
    writeFileAtomic(path, Bytes{2, 0, 2, 0, 1, 0x10, 0x01});
    const Bitmap icon = ReadLcdIconRaw(path, ui);
    ASSERT_EQ(icon.width(), 2);
    ASSERT_EQ(icon.height(), 2);
    EXPECT_EQ(icon.bitsPerPixel(), 8);
    EXPECT_EQ(icon.pixel(0, 0), kBlack);
    EXPECT_EQ(icon.pixel(1, 0), kWhite);
    EXPECT_EQ(icon.pixel(0, 1), kWhite);
    EXPECT_EQ(icon.pixel(1, 1), kBlack);
    EXPECT_FALSE(ui.cancel);
}

TEST_F(LcdFiles, OddWidthIconRoundTrip) {
    const Bitmap picture = PictureOf(3, 2, {kWhite, kBlack, kWhite, kBlack, kWhite, kWhite});
    // Written from templatePath, so the output is boot_lcd.raw. The odd width 3 is stored as 4,
    // with a black fourth column.
    WriteLcdIconRaw(picture, templatePath, ui);
    const Bitmap back = ReadLcdIconRaw(folder.path() + "/boot_lcd.raw", ui);
    ASSERT_EQ(back.width(), 4);
    ASSERT_EQ(back.height(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(back.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
        EXPECT_EQ(back.pixel(3, y), kBlack);
    }
    // A file with an odd width is read as the receiver reads it: width / 2 bytes per row.
    writeFileAtomic(folder.path() + "/odd.raw", Bytes{3, 0, 2, 0, 0, 0x11, 0x01});
    const Bitmap odd = ReadLcdIconRaw(folder.path() + "/odd.raw", ui);
    ASSERT_EQ(odd.width(), 3);
    EXPECT_EQ(odd.pixel(0, 1), kBlack);
    EXPECT_EQ(odd.pixel(1, 1), kWhite);
    EXPECT_EQ(odd.pixel(2, 0), kBlack);
}

TEST_F(LcdFiles, IconRawReaderStopsOnCancelAndRefusesDamagedFiles) {
    const std::string path = folder.path() + "/icon.raw";
    writeFileAtomic(path, Bytes{4, 0, 2, 0, 0, 0x10, 0x01, 0x11, 0x00});
    // Cancel is raised on the third pump. The reader must return an empty picture, leave the flag
    // set and post no status.
    ui.onPump = [&](int pump) { ui.cancel = pump == 3; };
    EXPECT_TRUE(ReadLcdIconRaw(path, ui).empty());
    EXPECT_TRUE(ui.cancel);
    EXPECT_TRUE(ui.statuses.empty());

    ui.onPump = nullptr;
    // A missing RAW file gives an empty picture without setting cancel, unlike the logo reader. A
    // header cut to three bytes throws Error.
    EXPECT_TRUE(ReadLcdIconRaw(folder.path() + "/none.raw", ui).empty());
    EXPECT_FALSE(ui.cancel);
    writeFileAtomic(path, Bytes{4, 0, 2});
    EXPECT_THROW(ReadLcdIconRaw(path, ui), Error);
    writeFileAtomic(path, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0});
    EXPECT_THROW(ReadLcdIconRaw(path, ui), Error); // 65535 x 65535 is beyond every limit
}

TEST_F(LcdFiles, IconPngHasOnlyTheFourChunksAndTheTwoColourPalette) {
    REQUIRE_IMAGE_MAGICK();
    // Grey (100,100,100) is black here although the RAW icon counts it as lit.
    Bitmap picture = PictureOf(120, 64, {}, kWhite);
    // Black and grey 100 must come out black, dark blue (0,0,128) white, and grey 127 in the last
    // corner black.
    picture.setPixel(0, 0, kBlack);
    picture.setPixel(1, 0, makeColour(100, 100, 100));
    picture.setPixel(2, 0, makeColour(0, 0, 128));
    picture.setPixel(119, 63, makeColour(127, 127, 127));
    WriteLcdIconPng(picture, folder.path() + "/icon.bmp", ui);
    const std::string path = folder.path() + "/icon_lcd.png";
    EXPECT_EQ(ui.status(), "PNG LCD Logo \"icon_lcd.png\" erzeugt");

    // A PNG starts with an 8-byte signature, then IHDR's 4-byte length and 4-byte type, so its 13
    // data bytes sit at 16..28. After IHDR's 4-byte CRC, PLTE starts at 33 with length 6: black,
    // then white. Index 0 is therefore black and index 1 white.
    const Bytes file = readFile(path);
    // IHDR: 120 x 64, depth 1, colour type 3, compression 0, filter 0, interlace 0.
    EXPECT_EQ(Bytes(file.begin() + 16, file.begin() + 29),
              (Bytes{0, 0, 0, 120, 0, 0, 0, 64, 1, 3, 0, 0, 0}));
    // PLTE of 6 bytes straight after IHDR.
    EXPECT_EQ(Bytes(file.begin() + 33, file.begin() + 47),
              (Bytes{0, 0, 0, 6, 'P', 'L', 'T', 'E', 0, 0, 0, 0xFF, 0xFF, 0xFF}));

    // Standard error is merged in, and each listed chunk appears as "chunk NAME". The loop
    // collects the four letters after each one as a space-separated list.
    const std::string check = Output("pngcheck -vv '" + path + "' 2>&1");
    EXPECT_NE(check.find("No errors detected"), std::string::npos) << check;
    std::string chunks;
    for (std::size_t at = check.find("chunk "); at != std::string::npos;
         at = check.find("chunk ", at + 1))
        chunks += check.substr(at + 6, 4) + " ";
    // The list must start with IHDR and PLTE, end with IEND and contain no tRNS.
    EXPECT_EQ(chunks.substr(0, 10), "IHDR PLTE ");
    EXPECT_EQ(chunks.substr(chunks.size() - 5), "IEND ");
    EXPECT_EQ(chunks.find("tRNS"), std::string::npos);
    // zlib level 7 is flagged "maximum" (level 6, the default, would not be).
    EXPECT_NE(check.find("maximum compression"), std::string::npos);
    // Every row filter is 0 (None).
    const std::size_t filters = check.find("paeth):");
    const std::size_t filtersEnd = check.find("(64 out of 64)");
    ASSERT_NE(filters, std::string::npos);
    ASSERT_NE(filtersEnd, std::string::npos);
    // The text between "paeth):" and the "(64 out of 64)" summary lists one filter per row. It
    // must hold only zeros, spaces and newlines, with exactly 64 zeros.
    const std::string list = check.substr(filters + 7, filtersEnd - filters - 7);
    EXPECT_EQ(list.find_first_not_of("0 \n"), std::string::npos) << list;
    EXPECT_EQ(std::count(list.begin(), list.end(), '0'), 64);

    const testing::RgbPixels pixels = testing::readWithImageMagick(path);
    ASSERT_EQ(pixels.width, 120);
    ASSERT_EQ(pixels.height, 64);
    EXPECT_EQ(pixels.at(0, 0), kBlack);
    EXPECT_EQ(pixels.at(1, 0), kBlack);
    EXPECT_EQ(pixels.at(2, 0), kWhite);
    EXPECT_EQ(pixels.at(3, 0), kWhite);
    EXPECT_EQ(pixels.at(119, 63), kBlack);
}

TEST_F(LcdFiles, IconPngWriterNeedsAPicture) {
    // An empty picture makes the PNG writer post no status and write no file.
    WriteLcdIconPng(Bitmap(), templatePath, ui);
    EXPECT_TRUE(ui.statuses.empty());
    EXPECT_FALSE(fileExists(folder.path() + "/boot_lcd.png"));
}

} // namespace
} // namespace tessivo
