/*
 * Checks ReducePalette. It collects a picture's colours in pixel order, keeps the first N as the
 * new palette and gives every later colour the nearest kept one. An injected RandomPick makes the
 * choices that the tests steer and count. Progress shows as FakeInteraction statuses: one per
 * newly collected colour, up to 256, then the palette-building and reducing phases and a closing
 * message. Setting cancel before the call, or from the pump callback, cuts collection short, and
 * the picture then comes back unreduced, converted to 32 bits.
 */
#include "imaging/colour_reduction.h"
#include "support/fake_interaction.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace tessivo;
using tessivo::testing::FakeInteraction;

namespace {

// A one-row 32-bit picture of the given colours, from left to right.
Bitmap row(const std::vector<Colour>& colours) {
    Bitmap picture(int(colours.size()), 1, 32);
    for (int x = 0; x < picture.width(); ++x)
        picture.setPixel(x, 0, colours[x]);
    return picture;
}

} // namespace

TEST(PaletteReduction, EquallyNearColoursFollowTheRandomPick) {
    const Colour red100 = makeColour(100, 0, 0);
    const Bitmap in = row({kBlack, red100, makeColour(200, 0, 0), makeColour(50, 0, 0)});
    // (50,0,0) is 50 away from both black and red100. The single draw, with bound 3, decides which
    // one it gets: picks 0, 1 and 2 give black, red100 and red100.
    const Colour expected[] = {kBlack, red100, red100};
    for (unsigned pick = 0; pick < 3; ++pick) {
        std::vector<unsigned> bounds;
        FakeInteraction ui;
        const Bitmap out = ReducePalette(in, 3, ui, [&](unsigned bound) {
            bounds.push_back(bound);
            return pick;
        });
        ASSERT_EQ(out.bitsPerPixel(), 32);
        EXPECT_EQ(tessivo::testing::PixelsOf(out),
                  (std::vector<Colour>{kBlack, red100, makeColour(200, 0, 0), expected[pick]}))
            << pick;
        // Exactly one draw is made, and its bound is the kept count 3.
        EXPECT_EQ(bounds, std::vector<unsigned>{3});
        EXPECT_EQ(
            ui.statuses,
            (std::vector<std::string>{
                "Erzeuge Original Palette mit 1 Farben", "Erzeuge Original Palette mit 2 Farben",
                "Erzeuge Original Palette mit 3 Farben", "Erzeuge Original Palette mit 4 Farben",
                "Erzeuge neue Farbpalette mit maximal 3 Farben", "Reduziere auf maximal 3 Farben",
                "Farbreduzierung durchgeführt"}));
    }
}

TEST(PaletteReduction, LaterColoursTakeTheNearestOfTheFirstN) {
    // 150 colours, each met twice, in a picture of several rows.
    Bitmap in(30, 10, 24);
    std::vector<Colour> order;
    for (int i = 0; i < 300; ++i) {
        const int c = i % 150;
        // Colour c has red c * 37 % 256. Since 37 is odd, the reds for c = 0..149 all differ, so
        // the 150 colours are distinct.
        const Colour colour = makeColour(c * 37 % 256, c * 91 % 256, c * 13 % 256);
        in.setPixel(i % 30, i / 30, colour);
        if (i < 150)
            order.push_back(colour);
    }
    // state carries over from the first ReducePalette call to the second, so the second continues
    // the same sequence.
    unsigned state = 1;
    const RandomPick lcg = [&](unsigned bound) {
        return (state = state * 1103515245 + 12345) % bound;
    };

    FakeInteraction ui;
    // 200 is at least the 150 colours present, so nothing changes apart from the 32-bit
    // conversion.
    EXPECT_EQ(ReducePalette(in, 200, ui, lcg), in.converted(32));

    const Bitmap out = ReducePalette(in, 100, ui, lcg);
    // The first 100 colours in pixel order are the ones kept. Every output pixel must be one of
    // them, at the least distance from its original.
    const std::set<Colour> kept(order.begin(), order.begin() + 100);
    std::set<Colour> seen;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            const Colour original = in.pixel(x, y), reduced = out.pixel(x, y);
            seen.insert(reduced);
            ASSERT_TRUE(kept.count(reduced));
            int nearest = 1 << 30;
            for (Colour k : kept)
                nearest = std::min(nearest, colourDistance(k, original));
            EXPECT_EQ(colourDistance(reduced, original), nearest);
        }
    EXPECT_LE(seen.size(), 100u);
}

TEST(PaletteReduction, OneColourGivesOneCollectionText) {
    FakeInteraction ui;
    const Bitmap in = row(std::vector<Colour>(5, makeColour(1, 2, 3)));
    EXPECT_EQ(ReducePalette(in, 3, ui, [](unsigned) { return 0u; }), in);
    EXPECT_EQ(std::count_if(ui.statuses.begin(), ui.statuses.end(),
                            [](const std::string& s) { return s.starts_with("Erzeuge Original"); }),
              1);
    EXPECT_EQ(ui.statuses.front(), "Erzeuge Original Palette mit 1 Farben");
}

TEST(PaletteReduction, ColoursBeyond256TakeARandomKeptColour) {
    std::vector<Colour> colours;
    // i % 256 together with a green of 0 or 100 makes 300 distinct colours, so collection reaches
    // its cap of 256.
    for (unsigned i = 0; i < 300; ++i)
        colours.push_back(makeColour(i % 256, i / 256 * 100, 7));
    FakeInteraction ui;
    std::vector<unsigned> bounds;
    const Bitmap out = ReducePalette(row(colours), 3, ui, [&](unsigned bound) {
        bounds.push_back(bound);
        // Always returning bound - 1 sends every uncollected pixel (x = 256..299) to kept slot 2,
        // which is colours[2].
        return bound - 1;
    });
    // Slots 3..255 each draw once among the slots below them, then every
    // uncollected pixel draws among the first three.
    ASSERT_EQ(bounds.size(), 253u + 44u);
    // bounds[252] is the 253rd draw, for slot 255, with bound 255; the last draw, for a pixel, has
    // bound 3.
    EXPECT_EQ(bounds[252], 255u);
    EXPECT_EQ(bounds.back(), 3u);
    for (unsigned x = 256; x < 300; ++x)
        EXPECT_EQ(out.pixel(int(x), 0), colours[2]) << x;
    // Collection statuses stop at 256 colours, so index 256 is already the next phase.
    EXPECT_EQ(ui.statuses[255], "Erzeuge Original Palette mit 256 Farben");
    EXPECT_EQ(ui.statuses[256], "Erzeuge neue Farbpalette mit maximal 3 Farben");
}

TEST(PaletteReduction, CancelFromTheStartKeepsThePictureButShowsEveryPhase) {
    Bitmap in(4, 3, 8);
    // Four palette entries repeat across the 12 pixels.
    in.setPalette({kBlack, kWhite, makeColour(9, 9, 9), makeColour(200, 0, 0)});
    for (int i = 0; i < 12; ++i)
        in.row(i / 4)[i % 4] = static_cast<std::uint8_t>(i % 4);
    FakeInteraction ui;
    // With cancel already set, no collection status appears and the result is the input converted
    // to 32 bits. The later phase statuses and the closing message still come, six pumps happen,
    // and cancel stays set.
    ui.cancel = true;
    EXPECT_EQ(ReducePalette(in, 3, ui, [](unsigned) { return 0u; }), in.converted(32));
    EXPECT_EQ(ui.statuses, (std::vector<std::string>{
                               "Erzeuge neue Farbpalette mit maximal 3 Farben",
                               "Reduziere auf maximal 3 Farben", "Farbreduzierung durchgeführt"}));
    EXPECT_EQ(ui.eventPumps, 6);
    EXPECT_TRUE(ui.cancel);
}

TEST(PaletteReduction, CancelMidRowStopsCollectingAtThatPixel) {
    const Bitmap in = row({kBlack, kWhite, makeColour(200, 0, 0)});
    FakeInteraction ui;
    // Once pump 2 occurs, cancel stays set. Collection stops at the second pixel, so only the
    // first colour's status appears, and the output still equals the input.
    ui.onPump = [&](int pump) { ui.cancel = ui.cancel || pump == 2; };
    EXPECT_EQ(ReducePalette(in, 3, ui, [](unsigned) { return 0u; }), in);
    EXPECT_EQ(
        std::count(ui.statuses.begin(), ui.statuses.end(), "Erzeuge Original Palette mit 1 Farben"),
        1);
    EXPECT_EQ(
        std::count(ui.statuses.begin(), ui.statuses.end(), "Erzeuge Original Palette mit 2 Farben"),
        0);
}
