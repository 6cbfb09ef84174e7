/*
 * Tests encodeBmp and decodeBmp. BmpFixture assembles BMP files byte by byte, so header variants,
 * bit fields and RLE data can be fed to the decoder, and sample() builds a picture for each depth.
 * The tests cover the round trip, the written layout, the variants read, errors that name the
 * file, damaged bytes that must only raise Error, and files exchanged with ImageMagick.
 */
#include "imaging/bmp_codec.h"
#include "imaging/error.h"
#include "support/image_magick.h"
#include "support/picture_checks.h"

#include <gtest/gtest.h>

using namespace tessivo;
using namespace tessivo::testing;

namespace {

void put(Bytes& out, std::uint32_t value, int bytes) {
    // Writes `bytes` bytes little-endian, low byte first.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A BMP file with the given DIB header size (12, 40, 108 or 124), `extra` bytes
// after the header (bit-field masks) and a colour table, then `pixels`.
struct BmpFixture {
    std::uint32_t headerSize = 40;
    std::int32_t width = 0, height = 0;
    int bpp = 8;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::vector<std::uint32_t> masks; // in the header (V4/V5) or after it (info)
    std::vector<Colour> palette;
    Bytes pixels;

    Bytes build() const {
        // The 12-byte core header uses 3-byte colour table entries; every larger header uses
        // 4-byte entries.
        const std::size_t entry = headerSize == 12 ? 3 : 4;
        // Masks follow the header only for the 40-byte info header; in 108- and 124-byte headers
        // they sit inside it.
        const bool masksAfter = headerSize == 40 && !masks.empty();
        const std::size_t offset =
            14 + headerSize + (masksAfter ? masks.size() * 4 : 0) + palette.size() * entry;
        Bytes out{'B', 'M'};
        put(out, static_cast<std::uint32_t>(offset + pixels.size()), 4);
        put(out, 0, 4);
        put(out, static_cast<std::uint32_t>(offset), 4);
        put(out, headerSize, 4);
        if (headerSize == 12) {
            put(out, static_cast<std::uint32_t>(width), 2);
            put(out, static_cast<std::uint32_t>(height), 2);
            put(out, 1, 2);
            put(out, static_cast<std::uint32_t>(bpp), 2);
        } else {
            put(out, static_cast<std::uint32_t>(width), 4);
            put(out, static_cast<std::uint32_t>(height), 4);
            put(out, 1, 2);
            put(out, static_cast<std::uint32_t>(bpp), 2);
            put(out, compression, 4);
            put(out, static_cast<std::uint32_t>(pixels.size()), 4);
            put(out, 2835, 4);
            put(out, 2835, 4);
            put(out, coloursUsed, 4);
            put(out, 0, 4);
            for (auto m : masks)
                put(out, m, 4);
            // Pads a V4 or V5 header, with any masks inside it, with zeros up to its declared
            // size; for a 40-byte header without masks this changes nothing.
            if (!masksAfter)
                out.resize(14 + headerSize, 0);
        }
        for (Colour c : palette) {
            out.push_back(static_cast<std::uint8_t>(blueOf(c)));
            out.push_back(static_cast<std::uint8_t>(greenOf(c)));
            out.push_back(static_cast<std::uint8_t>(redOf(c)));
            if (entry == 4)
                out.push_back(0);
        }
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }
};

// A picture with a different colour in every pixel that fits its format.
Bitmap sample(int bpp, int width, int height) {
    Bitmap b(width, height, bpp);
    if (bpp == 8) {
        std::vector<Colour> palette;
        for (unsigned i = 0; i < 200; ++i)
            palette.push_back(makeColour(i, 255 - i, (i * 7) & 0xFF));
        b.setPalette(palette);
    } else if (bpp == 1) {
        b.setPalette({makeColour(10, 20, 30), makeColour(200, 150, 100)});
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (bpp == 8)
                b.row(y)[x] = static_cast<std::uint8_t>((x * 3 + y * 11) % 200);
            else if (bpp == 1)
                b.setPixel(x, y, b.palette()[(x + y * 2) % 3 == 0]);
            else
                b.setPixel(x, y, makeColour(x * 13 + y, y * 17, x ^ y));
        }
    return b;
}

} // namespace

TEST(BmpCodec, RoundTripKeepsFormatPaletteAndPixels) {
    for (int bpp : {1, 8, 24, 32}) {
        // Odd widths exercise the row padding.
        const Bitmap picture = sample(bpp, 13, 5);
        const Bitmap back = decodeBmp(encodeBmp(picture), "x.bmp");
        ASSERT_EQ(back.bitsPerPixel(), bpp);
        EXPECT_EQ(back.palette(), picture.palette()) << bpp;
        for (int y = 0; y < picture.height(); ++y)
            EXPECT_EQ(rowColours(back, y), rowColours(picture, y)) << bpp << " row " << y;
    }
}

TEST(BmpCodec, WriterLaysOutAnInfoHeaderBottomUp) {
    Bitmap b(1, 2, 24);
    b.setPixel(0, 0, kRed);
    b.setPixel(0, 1, kBlue);
    const Bytes file = encodeBmp(b);
    // 14 + 40 header bytes, then two rows of 3 bytes, each padded to 4.
    ASSERT_EQ(file.size(), 54u + 8u); // two rows of 3 bytes padded to 4
    // Pixel data offset, header size, bits per pixel and compression field.
    EXPECT_EQ(file[10], 54);
    EXPECT_EQ(file[14], 40);
    EXPECT_EQ(file[28], 24);
    EXPECT_EQ(file[30], 0); // uncompressed
    // The bottom row (blue) comes first, stored blue, green, red.
    EXPECT_EQ((Bytes{file[54], file[55], file[56], file[58], file[59], file[60]}),
              (Bytes{255, 0, 0, 0, 0, 255}));
}

TEST(BmpCodec, ReadsTheVariantsRealFilesUse) {
    struct Case {
        const char* what;
        BmpFixture fixture;
        int bpp;
        std::vector<std::vector<Colour>> rows; // top row first
    };
    const Colour pink = makeColour(255, 0, 255);
    // Fixture fields in order: header size, width, height, bpp, compression, colours used, masks,
    // palette, pixels. A negative height means top-down; otherwise the first row of data is the
    // bottom row. In the 4-bit case the high nibble comes first, so 0x21 gives indices 2 then 1.
    const std::vector<Case> cases = {
        {"core header, 3-byte table, 1 bit",
         {12, 3, 1, 1, 0, 0, {}, {kBlack, kWhite}, {0b10100000, 0, 0, 0}},
         1,
         {{kWhite, kBlack, kWhite}}},
        // Index 3 lies beyond the short table and reads as black.
        {"4 bits with a short table becomes 8 bits",
         {40, 4, 2, 4, 0, 3, {}, {kRed, kGreen, kBlue}, {0x21, 0x00, 0, 0, 0x01, 0x23, 0, 0}},
         8,
         {{kRed, kGreen, kBlue, kBlack}, {kBlue, kGreen, kRed, kRed}}},
        {"8 bits top-down",
         {40, 2, -2, 8, 0, 2, {}, {kRed, kBlue}, {0, 1, 0, 0, 1, 1, 0, 0}},
         8,
         {{kRed, kBlue}, {kBlue, kBlue}}},
        {"16 bits 5-5-5 becomes 24 bits",
         {40, 2, 1, 16, 0, 0, {}, {}, {0x00, 0x7C, 0x1F, 0x00}},
         24,
         {{kRed, kBlue}}},
        {"16 bits 5-6-5 bit fields after the info header",
         {40, 2, 1, 16, 3, 0, {0xF800, 0x07E0, 0x001F}, {}, {0xE0, 0x07, 0x1F, 0xF8}},
         24,
         {{kGreen, pink}}},
        {"32 bits with alpha-first bit fields in a V4 header",
         {108, 1, 1, 32, 3, 0, {0x0000FF00, 0x00FF0000, 0xFF000000}, {}, {0x80, 0x40, 0x20, 0x10}},
         32,
         {{makeColour(0x40, 0x20, 0x10)}}},
        {"24 bits in a V5 header",
         {124, 1, 1, 24, 0, 0, {}, {}, {3, 2, 1, 0}},
         24,
         {{makeColour(1, 2, 3)}}},
        // RLE8: run of 2, end of row; delta (1, 1) skips a pixel and the second
        // row; literal run of 3 (padded); end of picture. Skipped pixels keep index 0.
        {"RLE8 with runs, delta, literal run and end markers",
         {40,
          4,
          3,
          8,
          1,
          0,
          {},
          {kBlack, kRed, kGreen, kBlue},
          {2, 1, 0, 0, 0, 2, 1, 1, 0, 3, 2, 3, 1, 0, 0, 1}},
         8,
         {{kBlack, kGreen, kBlue, kRed},
          {kBlack, kBlack, kBlack, kBlack},
          {kRed, kRed, kBlack, kBlack}}},
        {"RLE4 with an alternating run and a literal run",
         {40,
          5,
          2,
          4,
          2,
          0,
          {},
          {kBlack, kRed, kGreen, kBlue},
          {5, 0x12, 0, 0, 0, 3, 0x31, 0x20, 0, 1}},
         8,
         {{kBlue, kRed, kGreen, kBlack, kBlack}, {kRed, kGreen, kRed, kGreen, kRed}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bitmap b = decodeBmp(c.fixture.build(), "x.bmp");
        ASSERT_EQ(b.bitsPerPixel(), c.bpp);
        ASSERT_EQ(b.width(), c.fixture.width);
        // The height comes from the expected rows, because the fixture height can be negative.
        ASSERT_EQ(b.height(), static_cast<int>(c.rows.size()));
        for (int y = 0; y < b.height(); ++y)
            EXPECT_EQ(rowColours(b, y), c.rows[static_cast<std::size_t>(y)]) << "row " << y;
    }
}

TEST(BmpCodec, BadFilesRaiseAnErrorNamingTheFile) {
    const Bytes good = encodeBmp(sample(8, 7, 3));
    // A width of 40000 is above the 32768 side limit.
    BmpFixture huge{40, 40000, 10, 24, 0, 0, {}, {}, {}};
    // 400 million pixels is above the 100-megapixel limit; the negative height still counts as
    // 20000.
    BmpFixture tooMany{40, 20000, -20000, 24, 0, 0, {}, {}, {}};
    // The RLE data stops in the middle of a run, before any end-of-picture marker.
    BmpFixture rleCut{40, 4, 4, 8, 1, 0, {}, {kBlack, kRed}, {2, 1, 0, 0, 3}};
    BmpFixture oddDepth{40, 1, 1, 7, 0, 0, {}, {}, {0, 0, 0, 0}};
    struct Case {
        const char* what;
        Bytes data;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"empty", {}, "keine gültige Bitmap"},
        {"PNG signature",
         {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "keine gültige Bitmap"},
        {"header cut", Bytes(good.begin(), good.begin() + 30), "beschädigt"},
        {"pixels cut", Bytes(good.begin(), good.end() - 5), "beschädigt"},
        {"side above 32768", huge.build(), "40000 x 10"},
        {"more than 100 megapixels", tooMany.build(), "20000 x 20000"},
        {"RLE data ends early", rleCut.build(), "beschädigt"},
        {"7 bits per pixel", oddDepth.build(), "keine gültige Bitmap"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            decodeBmp(c.data, "bild.bmp");
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            // The error must quote the file name as well as name the fault.
            EXPECT_NE(std::string(e.what()).find("\"bild.bmp\""), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
        }
    }
}

// Sets each byte in turn to 0x00, 0x7F and 0xFF. Only Error may escape; anything else, or a crash,
// fails the test.
TEST(BmpCodec, DamagedBytesNeverCrashTheReader) {
    BmpFixture rle{40,
                   4,
                   3,
                   8,
                   1,
                   0,
                   {},
                   {kBlack, kRed, kGreen, kBlue},
                   {2, 1, 0, 0, 0, 2, 1, 1, 0, 3, 2, 3, 1, 0, 0, 1}};
    for (const Bytes& good : {encodeBmp(sample(24, 5, 4)), encodeBmp(sample(1, 9, 2)), rle.build()})
        for (std::size_t i = 0; i < good.size(); ++i)
            for (std::uint8_t value : {0x00, 0x7F, 0xFF}) {
                Bytes bad = good;
                bad[i] = value;
                try {
                    decodeBmp(bad, "x.bmp");
                } catch (const Error&) {
                }
            }
}

TEST(BmpCodec, ImageMagickReadsOurFilesAndWeReadItsRle8) {
    REQUIRE_IMAGE_MAGICK();
    TemporaryFolder folder;
    for (int bpp : {1, 8, 24, 32}) {
        const Bitmap picture = sample(bpp, 13, 5);
        const std::string path = folder.path() + "/ours" + std::to_string(bpp) + ".bmp";
        saveBmpFile(path, picture);
        // ImageMagick must read back exactly the same pixels.
        EXPECT_EQ(largestDifference(picture, readWithImageMagick(path)), 0) << bpp;
    }
    // ImageMagick writes the 8-bit BMP with RLE8 compression.
    const std::string source = folder.path() + "/ours8.bmp";
    const std::string rle = folder.path() + "/rle.bmp";
    ASSERT_TRUE(runConvert({source, "-compress", "RLE", "-type", "Palette", "BMP3:" + rle}));
    const Bitmap decoded = loadBmpFile(rle);
    // Byte 30 is the compression field, where 1 means RLE8.
    EXPECT_EQ(readFile(rle)[30], 1); // really RLE8
    EXPECT_EQ(decoded.bitsPerPixel(), 8);
    EXPECT_EQ(largestDifference(decoded, readWithImageMagick(rle)), 0);
}
