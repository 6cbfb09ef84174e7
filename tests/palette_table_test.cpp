/*
 * Checks that PaletteTable reads a PAL block, returns the first matching index or 256 when no
 * entry matches, writes the block back byte for byte, holds at most 256 colours and rejects a
 * block one byte short.
 */
#include "formats/palette_table.h"
#include "imaging/error.h"

#include <gtest/gtest.h>

using namespace tessivo;

TEST(PaletteTable, FirstEqualEntryWinsAndUnusedEntriesAreBlack) {
    Bytes pal(PaletteTable::kPalSize, 0);
    const Bytes entries = {9, 8, 7, 1, 2, 3, 9, 8, 7, 0, 0, 0, 1, 2, 3};
    std::copy(entries.begin(), entries.end(), pal.begin());
    PaletteTable table = PaletteTable::fromPal(pal, 5);
    EXPECT_EQ(table.count(), 5);
    EXPECT_EQ(table.find(makeColour(9, 8, 7)), 0);
    EXPECT_EQ(table.find(makeColour(1, 2, 3)), 1);
    EXPECT_EQ(table.find(kBlack), 3);
    EXPECT_EQ(table.find(kWhite), 256);
    EXPECT_EQ(table.toPal(), pal);

    PaletteTable built;
    EXPECT_EQ(built.find(kBlack), 0);
    for (int i = 0; i < 256; ++i)
        ASSERT_TRUE(built.add(makeColour(i, 255 - i, 1)));
    EXPECT_FALSE(built.add(kWhite));
    EXPECT_EQ(built.find(makeColour(200, 55, 1)), 200);
    // Every added colour has blue 1, so black is absent and find answers 256.
    EXPECT_EQ(built.find(kBlack), 256);
    EXPECT_THROW(PaletteTable::fromPal(Bytes(767, 0)), Error);
}
