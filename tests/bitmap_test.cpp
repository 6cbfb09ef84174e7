/*
 * Tests Bitmap pixel access in 1-, 8-, 24- and 32-bit formats, conversion between formats, the
 * size limits, and how palette writes follow the current palette.
 */
#include "imaging/bitmap.h"
#include "imaging/error.h"

#include <gtest/gtest.h>

using namespace tessivo;

TEST(Bitmap, PixelAccessRoundTripsInEveryFormat) {
    const Colour c = makeColour(10, 20, 30);
    for (int bpp : {24, 32}) {
        Bitmap b(3, 2, bpp);
        b.setPixel(2, 1, c);
        EXPECT_EQ(b.pixel(2, 1), c) << bpp;
        EXPECT_EQ(b.pixel(0, 0), kBlack) << bpp;
    }
    Bitmap mono(9, 1, 1);
    mono.setPixel(8, 0, makeColour(200, 200, 200));
    // (200, 200, 200) is stored as white. Pixel 8 is the top bit of the second byte, so that byte
    // reads 0x80.
    EXPECT_EQ(mono.pixel(8, 0), kWhite);
    EXPECT_EQ(mono.row(0)[1], 0x80);
    Bitmap indexed(2, 1, 8);
    indexed.setPalette({kBlack, c, kWhite});
    // The nearest palette entry to (12, 21, 29) is c, at index 1.
    indexed.setPixel(1, 0, makeColour(12, 21, 29));
    EXPECT_EQ(indexed.row(0)[1], 1);
    EXPECT_EQ(indexed.pixel(1, 0), c);
}

TEST(Bitmap, ConversionKeepsColoursThatFitAPalette) {
    Bitmap b(4, 1, 24);
    const Colour colours[] = {makeColour(1, 2, 3), kWhite, makeColour(1, 2, 3),
                              makeColour(9, 8, 7)};
    for (int x = 0; x < 4; ++x)
        b.setPixel(x, 0, colours[x]);
    const Bitmap eight = b.converted(8);
    ASSERT_EQ(eight.bitsPerPixel(), 8);
    // Three distinct colours fit exactly, so the palette holds 3 entries.
    EXPECT_EQ(eight.palette().size(), 3u);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(eight.pixel(x, 0), colours[x]);
    const Bitmap back = eight.converted(32);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(back.pixel(x, 0), colours[x]);
    const Bitmap mono = b.converted(1);
    EXPECT_EQ(mono.pixel(0, 0), kBlack);
    EXPECT_EQ(mono.pixel(1, 0), kWhite);
}

TEST(Bitmap, AbsurdSizesAreRefused) {
    EXPECT_THROW(Bitmap::checkSize(32769, 1), Error);
    // 20000 * 20000 = 400 million pixels is refused, while 10000 * 10000 = 100 million is
    // accepted.
    EXPECT_THROW(Bitmap::checkSize(20000, 20000), Error);
    EXPECT_NO_THROW(Bitmap::checkSize(10000, 10000));
    EXPECT_TRUE(Bitmap().empty());
}

TEST(Bitmap, FastConversionsAgreeWithNearestColour) {
    // More than 256 colours, so 8 bits falls back to the colour cube.
    Bitmap b(64, 32, 24);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            b.setPixel(x, y, makeColour(x * 4 + y % 4, y * 8 + x % 8, (x * y * 7) & 0xFF));
    const Bitmap eight = b.converted(8);
    const Bitmap mono = b.converted(1);
    // 216 entries, the colour cube.
    ASSERT_EQ(eight.palette().size(), 216u);
    Bitmap blackWhite(1, 1, 1);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const Colour c = b.pixel(x, y);
            ASSERT_EQ(eight.row(y)[x], eight.nearestIndex(c)) << x << "," << y;
            // The default palette of a new 1-bit bitmap serves as the black-and-white reference.
            ASSERT_EQ(mono.pixel(x, y), blackWhite.palette()[blackWhite.nearestIndex(c)]);
        }
}

TEST(Bitmap, PaletteWritesFollowAPaletteChange) {
    Bitmap b(2, 1, 8);
    b.setPalette({kBlack, kWhite});
    b.setPixel(0, 0, makeColour(200, 200, 200));
    EXPECT_EQ(b.row(0)[0], 1);
    // After the palette is swapped, setPixel and fill look up indices in the new order.
    b.setPalette({kWhite, kBlack});
    b.setPixel(1, 0, makeColour(200, 200, 200));
    EXPECT_EQ(b.row(0)[1], 0);
    b.fill(kBlack);
    EXPECT_EQ(b.row(0)[0], 1);
    EXPECT_EQ(b.row(0)[1], 1);
}
