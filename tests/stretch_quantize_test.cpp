/*
 * Tests StretchToSize and Quantize8Bit. StretchToSize scales a picture in place to an exact size
 * without keeping proportions or mixing colours, and refuses empty or out-of-range sizes.
 * Quantize8Bit returns a new 8-bit picture of at most 236 colours from any input depth and leaves
 * the input unchanged.
 */
#include "imaging/quantize.h"
#include "imaging/stretch.h"
#include "support/picture_checks.h"

#include "support/pictures.h"

#include <gtest/gtest.h>

#include <set>

using namespace tessivo;
using namespace tessivo::testing;

namespace {} // namespace

TEST(StretchToSize, FillsTheWholeSizeWithoutKeepingTheAspectRatio) {
    // Left half red, right half blue, bottom row green: the edges must land in
    // proportion on the wider and much taller target.
    Bitmap b(1000, 100, 24);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 1000; ++x)
            b.setPixel(x, y, y == 99 ? kGreen : x < 500 ? kRed : kBlue);
    ASSERT_TRUE(StretchToSize(b, 720, 576));
    ASSERT_EQ(b.width(), 720);
    ASSERT_EQ(b.height(), 576);
    EXPECT_EQ(b.bitsPerPixel(), 24);
    // At the scale 1000/720, column 359 corresponds to source column 498.6, still red, and 360 to
    // exactly 500, the first blue.
    EXPECT_EQ(b.pixel(359, 0), kRed);
    EXPECT_EQ(b.pixel(360, 0), kBlue);
    EXPECT_EQ(b.pixel(0, 569), kRed);
    EXPECT_EQ(b.pixel(0, 570), kGreen); // 6 of 576 rows for 1 of 100
    EXPECT_EQ(b.pixel(719, 575), kGreen);
    EXPECT_EQ(ColoursOf(b), (std::set<Colour>{kRed, kGreen, kBlue})); // never mixed
}

TEST(StretchToSize, TransparentColourStaysWhiteInEveryFormat) {
    const Colour mark = makeColour(1, 2, 3);
    for (int bpp : {1, 8, 24, 32}) {
        Bitmap b(2, 2, bpp);
        // The 1- and 8-bit pictures need a palette that holds mark before it can be set.
        if (bpp <= 8)
            b.setPalette({kBlack, mark});
        b.setPixel(1, 0, mark);
        b.setPixel(0, 1, mark);
        b.setTransparentColour(mark);
        ASSERT_TRUE(StretchToSize(b, 4, 4));
        // Paletted pictures come back as 24 bits and 32-bit ones stay 32. Each source pixel fills
        // a 2x2 block, and marked pixels turn white while the transparent colour is cleared.
        EXPECT_EQ(b.bitsPerPixel(), bpp == 32 ? 32 : 24);
        EXPECT_FALSE(b.transparentColour());
        EXPECT_EQ(b.pixel(0, 0), kBlack) << bpp;
        EXPECT_EQ(b.pixel(3, 0), kWhite) << bpp;
        EXPECT_EQ(b.pixel(0, 3), kWhite) << bpp;
        EXPECT_EQ(b.pixel(3, 3), kBlack) << bpp;
    }
}

TEST(StretchToSize, EmptyPictureOrSizeIsRefused) {
    Bitmap empty;
    EXPECT_FALSE(StretchToSize(empty, 720, 576));
    EXPECT_TRUE(empty.empty());
    Bitmap b(2, 2, 24);
    EXPECT_FALSE(StretchToSize(b, 0, 576));
    // A width of 40000 is refused like zero, and a refused call leaves the size as it was.
    EXPECT_FALSE(StretchToSize(b, 40000, 10));
    EXPECT_EQ(b.width(), 2);
}

TEST(Quantize8Bit, GivesEightBitsAndAtMost236Colours) {
    Bitmap b(97, 61, 24);
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 97; ++x)
            b.setPixel(x, y, makeColour(x * 5 + y, y * 4, (x * y) & 0xFF));
    const Bitmap before = b;
    const Bitmap q = Quantize8Bit(b);
    EXPECT_EQ(b, before); // input untouched
    ASSERT_EQ(q.bitsPerPixel(), 8);
    EXPECT_EQ(q.width(), 97);
    EXPECT_EQ(q.height(), 61);
    EXPECT_LE(q.palette().size(), 236u);
    EXPECT_GT(q.palette().size(), 100u); // a colourful picture uses most of them
    EXPECT_TRUE(Quantize8Bit(Bitmap()).empty());
}

TEST(Quantize8Bit, FewColoursComeBackClose) {
    // Large flat areas, so that the JPEG pass hardly touches the inner pixels.
    for (int bpp : {8, 24, 32}) {
        Bitmap b(48, 16, 24);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 48; ++x)
                b.setPixel(x, y, x < 16 ? kRed : x < 32 ? makeColour(20, 200, 40) : kWhite);
        const Bitmap q = Quantize8Bit(b.converted(bpp));
        ASSERT_EQ(q.bitsPerPixel(), 8);
        for (int x : {8, 24, 40}) {
            // Allows a difference of up to 6 as measured by channelDifference.
            EXPECT_LE(channelDifference(q.pixel(x, 8), b.pixel(x, 8)), 6) << bpp << " x " << x;
        }
    }
}
