/*
 * Tests RunColourCommand on a Workspace through FakeInteraction, which records status texts, busy
 * enters and leaves, and the cancel flag. CommandRun puts the sample picture into a workspace in a
 * chosen mode and runs one command in its constructor, so each test reads only the results. The
 * tests check the following: modes 3 and 5 to 8 accept only the five channel swaps; an empty
 * picture stays empty; each command leaves its texts and bit depth; black/white and reduction
 * react differently to cancel.
 */
#include "app/core/commands.h"
#include "imaging/quantize.h"
#include "support/fake_interaction.h"

#include <gtest/gtest.h>

using namespace tessivo;
using tessivo::testing::FakeInteraction;

namespace {

constexpr ColourCommand kSwaps[] = {ColourCommand::SwapRbg, ColourCommand::SwapBgr,
                                    ColourCommand::SwapBrg, ColourCommand::SwapGrb,
                                    ColourCommand::SwapGbr};
// Every command that is not a swap; these leave the picture alone in modes 3 and 5 to 8.
constexpr ColourCommand kGuarded[] = {
    ColourCommand::Reduce200,      ColourCommand::Reduce175, ColourCommand::Reduce150,
    ColourCommand::Reduce125,      ColourCommand::Reduce100, ColourCommand::BlackWhite,
    ColourCommand::Grey,           ColourCommand::Sepia,     ColourCommand::Negative,
    ColourCommand::FloydSteinberg, ColourCommand::Burkes,    ColourCommand::Stucki};

Bitmap sample() {
    // Channels stay in range: x * 20 reaches 220, y * 30 reaches 210, and 200 - x * 10 falls to
    // 90.
    Bitmap picture(12, 8, 24);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            picture.setPixel(x, y, makeColour(x * 20, y * 30, 200 - x * 10));
    return picture;
}

// The command run on the sample picture in the given mode.
struct CommandRun {
    Workspace workspace;
    FakeInteraction ui;
    CommandRun(int mode, ColourCommand command) {
        workspace.graphicMode = mode;
        workspace.workBitmap = sample();
        RunColourCommand(workspace, ui, command);
    }
};

} // namespace

TEST(ColourCommands, OnlyTheSwapsActInModes3And5To8) {
    for (int mode : {3, 5, 6, 7, 8}) {
        for (ColourCommand command : kGuarded) {
            const CommandRun run(mode, command);
            // Compared with a fresh sample, so a guarded command must leave every pixel as it was.
            EXPECT_EQ(run.workspace.workBitmap, sample()) << mode << " " << int(command);
            EXPECT_TRUE(run.ui.statuses.empty());
            EXPECT_EQ(run.ui.busyEnters, 0);
        }
        for (ColourCommand command : kSwaps) {
            const CommandRun run(mode, command);
            const FakeInteraction& ui = run.ui;
            // Each swap leaves an 8-bit picture, shows two texts (a start and an end), and enters
            // the busy state once and leaves it again.
            EXPECT_EQ(run.workspace.workBitmap.bitsPerPixel(), 8) << mode << " " << int(command);
            EXPECT_EQ(ui.statuses.size(), 2u);
            EXPECT_EQ(ui.busyEnters, 1);
            EXPECT_FALSE(ui.busy);
        }
    }
}

TEST(ColourCommands, EmptyPictureStaysEmptyAndOnlyTheFiltersEnterTheBusyState) {
    for (ColourCommand command : kSwaps)
        for (ColourCommand guarded : kGuarded)
            for (ColourCommand c : {command, guarded}) {
                Workspace workspace;
                FakeInteraction ui;
                RunColourCommand(workspace, ui, c);
                EXPECT_TRUE(workspace.workBitmap.empty());
                EXPECT_TRUE(ui.statuses.empty()) << int(c);
                // Relies on the enum order: FloydSteinberg and the commands after it count as
                // filters, and these enter the busy state even with no picture.
                const bool filter = c >= ColourCommand::FloydSteinberg;
                EXPECT_EQ(ui.busyEnters, filter ? 1 : 0) << int(c);
                EXPECT_FALSE(ui.busy);
            }
}

TEST(ColourCommands, EachCommandShowsItsTextsAndLeavesItsResult) {
    const struct {
        ColourCommand command;
        const char* first;
        const char* last;
        // busy is the expected number of busy enters and leaves; bitsPerPixel is the depth left
        // behind.
        int busy, bitsPerPixel;
    } cases[] = {
        {ColourCommand::SwapGbr, "Tausche RGB Farben (RGB -> GBR)",
         "RGB Farben ausgetauscht (RGB -> GBR)", 1, 8},
        {ColourCommand::Grey, "Ändere Farben in Graustufen", "Farben in Graustufen umgewandelt", 1,
         8},
        {ColourCommand::Sepia, "Ändere Vorlage in Sepia-Bild", "Vorlage in Sepia-Bild umgewandelt",
         1, 8},
        {ColourCommand::Negative, "Erzeuge Negativ", "Negativ Bild erzeugt", 1, 8},
        {ColourCommand::BlackWhite, "Umwandlung von Farbbild in Schwarz/Weiss Bild",
         "Farbbild in Schwarz/Weiss Bild umgewandelt", 0, 1},
        {ColourCommand::Reduce175, "Erzeuge Original Palette mit 1 Farben",
         "Farbreduzierung durchgeführt", 1, 32},
        {ColourCommand::FloydSteinberg, "Floyd-Steinberg Dithering in Zeile 1",
         "Floyd-Steinberg Dithering beendet", 1, 8},
        {ColourCommand::Burkes, "Burkes Dithering in Zeile 1", "Burkes Dithering beendet", 1, 8},
        {ColourCommand::Stucki, "Stucki Dithering in Zeile 1", "Stucki Dithering beendet", 1, 8},
    };
    for (const auto& c : cases)
        for (int mode : {0, 4}) {
            const CommandRun run(mode, c.command);
            const FakeInteraction& ui = run.ui;
            const Workspace& workspace = run.workspace;
            ASSERT_FALSE(ui.statuses.empty());
            EXPECT_EQ(ui.statuses.front(), c.first);
            EXPECT_EQ(ui.statuses.back(), c.last);
            EXPECT_EQ(ui.busyEnters, c.busy) << c.first;
            EXPECT_EQ(ui.busyLeaves, c.busy) << c.first;
            EXPECT_EQ(workspace.workBitmap.bitsPerPixel(), c.bitsPerPixel) << c.first;
            EXPECT_EQ(workspace.workBitmap.width(), 12);
        }
}

TEST(ColourCommands, CancelFlagEmptiesBlackWhiteButReductionRunsThrough) {
    Workspace workspace;
    workspace.workBitmap = sample();
    FakeInteraction ui;
    ui.cancel = true;
    // With cancel already set, black/white empties the picture, and its first text is the last
    // status shown.
    RunColourCommand(workspace, ui, ColourCommand::BlackWhite);
    EXPECT_TRUE(workspace.workBitmap.empty());
    EXPECT_EQ(ui.status(), "Umwandlung von Farbbild in Schwarz/Weiss Bild");

    workspace.workBitmap = sample();
    // The workspace's default mode lets guarded commands act; reduction ignores the cancel flag
    // and gives the same picture as Quantize8Bit at 32 bits.
    RunColourCommand(workspace, ui, ColourCommand::Reduce100);
    EXPECT_EQ(workspace.workBitmap, Quantize8Bit(sample()).converted(32));
    EXPECT_EQ(ui.status(), "Farbreduzierung durchgeführt");
    EXPECT_EQ(ui.busyEnters, 1);
    EXPECT_FALSE(ui.busy);
    // The flag is read but never cleared by either command.
    EXPECT_TRUE(ui.cancel);
}
