/*
 * Checks FilterNeighbourhood with three dither kernels. Each inside pixel is a per-channel sum of
 * terms, each being weight times a neighbour's channel divided by the divisor, rounded on its own,
 * with the sum clamped to 255. Border columns and bottom rows outside the kernel's reach come out
 * white. The output is 32 bits and the input is left as it was. One status with the given prefix
 * and a row number from 1, and one event pump, are posted per filtered row.
 */
#include "imaging/neighbourhood_filter.h"
#include "support/fake_interaction.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessivo;
using tessivo::testing::FakeInteraction;

namespace {

// Fills a 24-bit picture with one grey level.
Bitmap uniform(int width, int height, unsigned value) {
    Bitmap picture(width, height, 24);
    picture.fill(makeColour(value, value, value));
    return picture;
}

struct KernelCase {
    const char* name;
    const DitherKernel& kernel;
    // Columns at the left and right, and rows at the bottom, that the filter leaves white. The top
    // row is filtered too, as the checks below expect.
    int left, right, below; // untouched border widths
};

const KernelCase kKernels[] = {{"Floyd-Steinberg", FloydSteinbergKernel(), 1, 1, 1},
                               {"Burkes", BurkesKernel(), 2, 2, 1},
                               {"Stucki", StuckiKernel(), 2, 2, 2}};

} // namespace

TEST(NeighbourhoodFilter, UniformAreasShowTheRoundingOfEachTerm) {
    struct Case {
        const DitherKernel& kernel;
        unsigned in, out;
    } cases[] = {
        {FloydSteinbergKernel(), 100, 100}, {BurkesKernel(), 100, 98},  {StuckiKernel(), 100, 102},
        {FloydSteinbergKernel(), 255, 255}, {BurkesKernel(), 255, 255}, {StuckiKernel(), 255, 254},
        {StuckiKernel(), 128, 126},         {BurkesKernel(), 0, 0},
    };
    // Because each term is rounded on its own, a uniform level need not come back unchanged: 100
    // gives 98 with Burkes and 102 with Stucki. (3, 1) lies inside every kernel's border on a 7 x
    // 5 picture.
    for (const auto& c : cases) {
        FakeInteraction ui;
        const Bitmap out = FilterNeighbourhood(uniform(7, 5, c.in), c.kernel, "", ui);
        EXPECT_EQ(out.pixel(3, 1), makeColour(c.out, c.out, c.out)) << c.in << " " << c.out;
    }
}

TEST(NeighbourhoodFilter, HalvesRoundToEvenPerChannel) {
    // Only the below-right neighbour of (1, 0) is lit: 8/16 = 0.5 -> 0, 24/16 = 1.5 -> 2,
    // 40/16 = 2.5 -> 2, 56/16 = 3.5 -> 4.
    Bitmap in(3, 2, 32);
    in.setPixel(2, 1, makeColour(8, 24, 40));
    FakeInteraction ui;
    EXPECT_EQ(FilterNeighbourhood(in, FloydSteinbergKernel(), "", ui).pixel(1, 0),
              makeColour(0, 2, 2));
    in.setPixel(2, 1, makeColour(56, 0, 0));
    EXPECT_EQ(FilterNeighbourhood(in, FloydSteinbergKernel(), "", ui).pixel(1, 0),
              makeColour(4, 0, 0));
}

TEST(NeighbourhoodFilter, BordersStayWhiteAndEveryOutputRowIsAnnounced) {
    const struct { int width, height; } sizes[] = {{7, 5}, {2, 3}, {4, 3}, {6, 1}, {6, 2}};
    for (const auto& k : kKernels)
        for (const auto& size : sizes) {
            Bitmap in = uniform(size.width, size.height, 0);
            in = in.converted(8);
            const Bitmap before = in;
            FakeInteraction ui;
            const Bitmap out = FilterNeighbourhood(in, k.kernel, "Zeile ", ui);
            EXPECT_EQ(in, before);
            ASSERT_EQ(out.bitsPerPixel(), 32);
            ASSERT_EQ(out.width(), size.width);
            ASSERT_EQ(out.height(), size.height);
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x) {
                    // Black input gives zero sums, so inside pixels are black and only the borders
                    // are white. For 6 x 1 with any kernel, height - below is 0, so no pixel is
                    // inside and no status is posted.
                    const bool inside =
                        x >= k.left && x < size.width - k.right && y < size.height - k.below;
                    EXPECT_EQ(out.pixel(x, y), inside ? kBlack : kWhite)
                        << k.name << " " << size.width << "x" << size.height << " at " << x << ","
                        << y;
                }
            std::vector<std::string> rows;
            // Rows 1 to height - below are announced even when the width leaves no inside column,
            // as for 2 x 3.
            for (int y = 0; y < size.height - k.below; ++y)
                rows.push_back("Zeile " + std::to_string(y + 1));
            EXPECT_EQ(ui.statuses, rows) << k.name << " " << size.width << "x" << size.height;
            EXPECT_EQ(ui.eventPumps, int(rows.size()));
        }
}

TEST(NeighbourhoodFilter, TexturedPictureMatchesTheFormulaPixelByPixel) {
    Bitmap in(23, 9, 24);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 23; ++x)
            in.setPixel(x, y,
                        makeColour((x * 37 + y * 11) % 256, (x * y * 7 + 3) % 256,
                                   (255 - x * 9 + y * 29) % 256));
    for (const auto& k : kKernels) {
        FakeInteraction ui;
        const Bitmap out = FilterNeighbourhood(in, k.kernel, "", ui);
        for (int y = 0; y + k.below < 9; ++y)
            for (int x = k.left; x + k.right < 23; ++x) {
                // Recomputes each inside pixel on its own: for each channel, the sum of rounded
                // weighted terms over the kernel cells, then clamped to 255.
                unsigned channels[3] = {};
                for (const KernelCell& cell : k.kernel.cells) {
                    const Colour c = in.pixel(x + cell.dx, y + cell.dy);
                    const unsigned values[3] = {redOf(c), greenOf(c), blueOf(c)};
                    for (int ch = 0; ch < 3; ++ch) // nearbyint rounds halves to even
                        channels[ch] += unsigned(
                            std::nearbyint(double(cell.weight * values[ch]) / k.kernel.divisor));
                }
                const Colour expected =
                    makeColour(std::min(channels[0], 255u), std::min(channels[1], 255u),
                               std::min(channels[2], 255u));
                ASSERT_EQ(out.pixel(x, y), expected) << k.name << " at " << x << "," << y;
            }
    }
}
