/*
 * Tests ToBlackWhite on 8-, 24- and 32-bit input. A pixel becomes white when any channel reaches
 * 128. The input stays unchanged, the start and end statuses are pinned, and a cancel gives an
 * empty picture and leaves the start text.
 */
#include "imaging/black_white.h"
#include "support/fake_interaction.h"

#include <gtest/gtest.h>

using namespace tessivo;
using tessivo::testing::FakeInteraction;

namespace {

const Colour kSamples[] = {makeColour(127, 127, 127),
                           makeColour(128, 0, 0),
                           makeColour(0, 128, 0),
                           makeColour(0, 0, 128),
                           kBlack,
                           makeColour(255, 255, 255)};
// (127, 127, 127) stays black because no channel reaches 128, while a single channel at 128 is
// enough for white.
const Colour kExpected[] = {kBlack, kWhite, kWhite, kWhite, kBlack, kWhite};

} // namespace

TEST(ToBlackWhite, ThresholdIs128InAnyChannelForEveryInputFormat) {
    for (int bpp : {8, 24, 32}) {
        Bitmap in(6, 2, bpp);
        if (bpp == 8)
            in.setPalette(std::vector<Colour>(std::begin(kSamples), std::end(kSamples)));
        for (int x = 0; x < 6; ++x) {
            in.setPixel(x, 0, kSamples[x]);
            // The second row holds the samples in reverse order, so both rows get checked.
            in.setPixel(x, 1, kSamples[5 - x]);
        }
        const Bitmap before = in;
        FakeInteraction ui;
        const Bitmap out = ToBlackWhite(in, ui);
        EXPECT_EQ(in, before);
        ASSERT_EQ(out.bitsPerPixel(), 1) << bpp;
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(out.pixel(x, 0), kExpected[x]) << bpp << " " << x;
            EXPECT_EQ(out.pixel(x, 1), kExpected[5 - x]) << bpp << " " << x;
        }
        EXPECT_EQ(ui.statuses,
                  (std::vector<std::string>{"Umwandlung von Farbbild in Schwarz/Weiss Bild",
                                            "Farbbild in Schwarz/Weiss Bild umgewandelt"}));
        // Two pumps for this two-row picture; the cancel test stops after 4 of 5 rows.
        EXPECT_EQ(ui.eventPumps, 2);
        EXPECT_EQ(ui.busyEnters, 0);
    }
}

TEST(ToBlackWhite, CancelGivesNothingAndLeavesTheStartText) {
    Bitmap in(4, 5, 24);
    for (int armedAt : {1, 4}) {
        FakeInteraction ui;
        // Once set, cancel stays set for the rest of the run.
        ui.onPump = [&](int pump) { ui.cancel = ui.cancel || pump == armedAt; };
        EXPECT_TRUE(ToBlackWhite(in, ui).empty());
        EXPECT_EQ(ui.eventPumps, armedAt);
        EXPECT_EQ(ui.status(), "Umwandlung von Farbbild in Schwarz/Weiss Bild");
        EXPECT_TRUE(ui.cancel);
    }
    FakeInteraction ui;
    // Empty input returns empty without any status.
    EXPECT_TRUE(ToBlackWhite(Bitmap(), ui).empty());
    EXPECT_TRUE(ui.statuses.empty());
}
