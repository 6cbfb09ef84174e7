/*
 * Tests the 16-colour framebuffer palette, the nearest-colour search over it, and MapToFb4Bit.
 * MapToFb4Bit maps a picture into that palette, pumping events once per row and stopping when the
 * cancel flag turns up.
 */
#include "imaging/fb4bit_palette.h"
#include "support/fake_interaction.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tessivo;
using tessivo::testing::FakeInteraction;

TEST(Fb4BitPalette, SlotsFollowTheBitRuleWithSilverLast) {
    const auto& palette = Fb4BitPalette();
    for (unsigned slot = 0; slot < 15; ++slot) {
        // Bits 0, 1 and 2 switch red, green and blue to 255; the other channels are 0 in slots 0
        // to 7 and 128 in slots 8 to 14, so slot 9 is (255, 128, 128).
        const unsigned base = slot < 8 ? 0 : 128;
        EXPECT_EQ(palette[slot],
                  makeColour(slot & 1 ? 255 : base, slot & 2 ? 255 : base, slot & 4 ? 255 : base))
            << slot;
    }
    EXPECT_EQ(palette[15], kTransparencyColour);
}

TEST(Fb4BitPalette, NearestColourPrefersTheLowerSlotOnTies) {
    struct Case {
        Colour in, out;
    } cases[] = {
        {makeColour(64, 64, 64), kBlack},                       // black and grey equally near
        {makeColour(160, 160, 160), makeColour(128, 128, 128)}, // grey and silver equally near
        {makeColour(224, 224, 224), kWhite},
        {makeColour(192, 192, 192), makeColour(192, 192, 192)},
        {makeColour(200, 60, 40), makeColour(255, 0, 0)},
        {makeColour(190, 250, 140), makeColour(128, 255, 128)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NearestFb4BitColour(c.in), c.out) << std::hex << c.in;
    // Every palette entry, the transparency colour included, must map to itself.
    for (const Colour entry : Fb4BitPalette())
        EXPECT_EQ(NearestFb4BitColour(entry), entry);
}

namespace {

Bitmap gradient(int width, int height) {
    Bitmap picture(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, makeColour(x * 255 / width, y * 255 / height, (x + y) % 256));
    return picture;
}

} // namespace

TEST(Fb4BitPalette, MappingGivesOnlyPaletteColoursAt32Bits) {
    const Bitmap in = gradient(40, 30);
    const Bitmap before = in;
    FakeInteraction ui;
    const Bitmap out = MapToFb4Bit(in, ui);
    // The input picture is left as it was; the mapped copy is new.
    EXPECT_EQ(in, before);
    ASSERT_EQ(out.bitsPerPixel(), 32);
    ASSERT_EQ(out.width(), 40);
    ASSERT_EQ(out.height(), 30);
    const auto& palette = Fb4BitPalette();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const Colour c = out.pixel(x, y);
            EXPECT_NE(std::find(palette.begin(), palette.end(), c), palette.end());
            EXPECT_EQ(c, NearestFb4BitColour(in.pixel(x, y)));
        }
    EXPECT_EQ(ui.statuses, std::vector<std::string>{"Konvertiere Farben nach 4Bit Palette (FB)"});
    // One event pump per row of the 30-row picture.
    EXPECT_EQ(ui.eventPumps, 30);
}

TEST(Fb4BitPalette, MappingStopsWhenCancelled) {
    FakeInteraction ui;
    // Cancel turns true at the third pump, so mapping stops after three rows and returns an empty
    // picture.
    ui.onPump = [&](int pump) { ui.cancel = pump == 3; };
    EXPECT_TRUE(MapToFb4Bit(gradient(8, 8), ui).empty());
    EXPECT_EQ(ui.eventPumps, 3);
    EXPECT_TRUE(ui.cancel); // read, never cleared
}
