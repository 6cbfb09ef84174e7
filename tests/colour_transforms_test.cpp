/*
 * Tests the pixel colour transforms on one-pixel pictures: the five channel swaps, grey, sepia and
 * negative, with the bit depth each leaves. onePixel builds the input at a chosen depth. The sepia
 * cases follow the luma from grey, so grey and sepia results are tied together.
 */
#include "imaging/colour_transforms.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tessivo;

namespace {

Bitmap onePixel(Colour colour, int bpp = 24) {
    Bitmap picture(1, 1, bpp);
    // At 8 bits the colour is placed in a one-entry palette before the pixel is set.
    if (bpp == 8)
        picture.setPalette({colour});
    picture.setPixel(0, 0, colour);
    return picture;
}

} // namespace

TEST(ColourTransforms, SwapsTakeTheNamedChannels) {
    const Colour in = makeColour(10, 20, 30);
    const Colour expected[] = {makeColour(10, 30, 20), makeColour(30, 20, 10),
                               makeColour(30, 10, 20), makeColour(20, 10, 30),
                               makeColour(20, 30, 10)};
    // Selectors 1 to 5 follow the kSwaps order: 1 gives (10, 30, 20), RBG, with green and blue
    // traded. The result is 32 bits even from 8-bit input.
    for (int selector = 1; selector <= 5; ++selector) {
        const Bitmap out = SwappedChannelsCopy(onePixel(in, 8), selector);
        EXPECT_EQ(out.bitsPerPixel(), 32);
        EXPECT_EQ(out.pixel(0, 0), expected[selector - 1]) << selector;
    }
}

TEST(ColourTransforms, GreyTruncatesEachProduct) {
    struct Case {
        Colour in;
        unsigned y;
    } cases[] = {{makeColour(255, 0, 0), 76},
                 {makeColour(0, 255, 0), 149},
                 {makeColour(0, 0, 255), 29},
                 {kWhite, 254},
                 {makeColour(102, 102, 102), 100}};
    for (const auto& c : cases) {
        const Bitmap out = GreyCopy(onePixel(c.in));
        EXPECT_EQ(out.bitsPerPixel(), 32);
        EXPECT_EQ(out.pixel(0, 0), makeColour(c.y, c.y, c.y)) << std::hex << c.in;
    }
}

TEST(ColourTransforms, SepiaValues) {
    struct Case {
        Colour in, out;
    } cases[] = {{kBlack, makeColour(5, 5, 5)},
                 {makeColour(102, 102, 102), makeColour(125, 109, 105)},
                 {kWhite, makeColour(255, 255, 254)}};
    for (const auto& c : cases)
        EXPECT_EQ(SepiaCopy(onePixel(c.in)).pixel(0, 0), c.out) << std::hex << c.in;
    // 204 gives red 244, green 214 and blue 204, all below 245, so 5 is added to each.
    EXPECT_EQ(SepiaOfLuma(204), makeColour(249, 219, 209));
    EXPECT_EQ(SepiaOfLuma(205), makeColour(246, 215, 205)); // r above 244: nothing added
}

TEST(ColourTransforms, SepiaGreenIsOneLessExactlyWhere105TimesYIsWholeForSevenValues) {
    const unsigned lower[] = {60, 100, 120, 180, 200, 220, 240};
    // Mirrors the rule: green is y * 21 / 20, lowered by one at the seven multiples of 20 listed,
    // and clamped at 255. The 5 is added only when red, green and luma are all below 245.
    for (unsigned y = 0; y <= 254; ++y) {
        unsigned g = y * 21 / 20;
        if (std::find(std::begin(lower), std::end(lower), y) != std::end(lower))
            --g;
        if (g > 255)
            g = 255;
        const unsigned r = std::min(y * 6 / 5, 255u);
        const unsigned add = r < 245 && g < 245 && y < 245 ? 5 : 0;
        EXPECT_EQ(greenOf(SepiaOfLuma(y)), g + add) << y;
    }
}

TEST(ColourTransforms, NegativeInvertsEveryChannelAt24Bits) {
    const Bitmap in = onePixel(makeColour(0, 128, 255), 32);
    const Bitmap out = NegativeCopy(in);
    // Inverting a 32-bit picture returns a 24-bit copy and leaves the input unchanged.
    EXPECT_EQ(out.bitsPerPixel(), 24);
    EXPECT_EQ(out.pixel(0, 0), makeColour(255, 127, 0));
    EXPECT_EQ(in.pixel(0, 0), makeColour(0, 128, 255));
}
