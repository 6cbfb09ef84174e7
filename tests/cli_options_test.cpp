/*
 * Tests command-line parsing and the progress printer. split turns a test line into the word list
 * that parseOptions receives. The tests cover the three actions, help, the mode names and numbers,
 * and every line that must throw UsageError. The last test writes through ProgressPrinter into a
 * memory stream, to check what is left when it does not print to a terminal.
 */
#include "app/cli/cli_options.h"
#include "app/cli/progress_printer.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace tessivo;
using namespace tessivo::cli;

namespace {

// Splits only at single spaces, so two spaces in a row give an empty word; an empty line gives no
// words, because the loop never runs.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < line.size()) {
        const auto end = line.find(' ', start);
        // For "a b", the first pass finds the space at 1 and keeps "a"; the second gets npos and
        // substr takes the rest, "b". A trailing space ends the loop without adding an empty word.
        words.push_back(line.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return words;
}

} // namespace

TEST(CliOptions, ParsesGenerateExportAndUpload) {
    Options o =
        parseOptions(split("generate --mode radiomode --edit grey --edit reduce=175 a.jpg b.png"));
    EXPECT_EQ(o.action, Action::Generate);
    EXPECT_EQ(o.mode, 1);
    EXPECT_EQ(o.edits, (std::vector{ColourCommand::Grey, ColourCommand::Reduce175}));
    EXPECT_EQ(o.templates, (std::vector<std::string>{"a.jpg", "b.png"}));

    // For export, the last plain word is the output path rather than a template.
    o = parseOptions(split("export --mode 8 --edit swap=gbr frame.raw out.bmp"));
    EXPECT_EQ(o.action, Action::Export);
    EXPECT_EQ(o.mode, 8);
    EXPECT_EQ(o.exportPath, "out.bmp");

    // For upload, the first plain word names the target and the next one the file.
    o = parseOptions(split("upload --host 127.0.0.1 --password-file pw --quiet logo-fb x.mpg"));
    EXPECT_EQ(o.action, Action::Upload);
    EXPECT_EQ(o.target, UploadTarget::LogoFb);
    EXPECT_EQ(o.host, "127.0.0.1");
    EXPECT_EQ(o.passwordFile, "pw");
    EXPECT_TRUE(o.quiet);

    // --help wins even after an action has been named.
    EXPECT_EQ(parseOptions(split("generate --help")).action, Action::Help);
    EXPECT_EQ(parseOptions(split("--help")).action, Action::Help);
}

TEST(CliOptions, ModeNamesAndNumbersAgree) {
    // A name's place in this list is its mode number, so each name and its digit must parse to the
    // same value.
    const char* names[] = {"shutdown", "radiomode", "scan",   "logo-lcd", "logo-fb",
                           "lcd-raw",  "lcd-png",   "fb-raw", "radar"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(parseMode(names[i]), i);
        EXPECT_EQ(parseMode(std::to_string(i)), i);
    }
    // Numbers stop at 8, and names are case-sensitive, so "Radar" does not parse.
    EXPECT_FALSE(parseMode("9"));
    EXPECT_FALSE(parseMode("Radar"));
}

TEST(CliOptions, UsageErrors) {
    const char* lines[] = {
        "",
        "frobnicate",
        "generate a.jpg",                             // no mode
        "generate --mode 1",                          // no template
        "generate --mode 11 a.jpg",                   // unknown mode
        "generate --mode 1 --edit blur a.jpg",        // unknown edit
        "generate --mode 1 --edit",                   // missing value
        "generate --mode logo-lcd --edit grey a.bmp", // the window ignores it in that mode
        "generate --mode fb-raw --edit dither=burkes a.bmp",
        "generate --mode 1 --palette p.pal a.bmp", // palette only for radar
        "export --mode 1 a.jpg",                   // no output
        "upload shutdown",                         // no file
        "upload moon a.raw",                       // unknown target
        "upload --password secret shutdown a.raw", // never a password on the command line
        "upload --mode 1 shutdown a.raw",
    };
    for (const char* line : lines)
        EXPECT_THROW(parseOptions(split(line)), UsageError) << line;
    // In logo-lcd the swaps are allowed while grey is not, which matches the colour commands
    // acting only as swaps in mode 3.
    EXPECT_NO_THROW(parseOptions(split("generate --mode logo-lcd --edit swap=bgr a.bmp")));
}

TEST(ProgressPrinter, RunningCountsCollapseOffTerminal) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&text, &size);
    ProgressPrinter printer(stream, false);
    // The 576 row messages differ only in their count; off a terminal just the last one is
    // written, and the two later messages each get a line.
    for (int row = 1; row <= 576; ++row)
        printer.show("Erzeuge RAW Datei Zeile " + std::to_string(row));
    printer.show("Speichere \"a.raw\"");
    printer.show("Radiomode Hintergrund \"a.raw\" erzeugt");
    printer.finish();
    std::fclose(stream);
    EXPECT_EQ(std::string(text, size), "Erzeuge RAW Datei Zeile 576\nSpeichere \"a.raw\"\n"
                                       "Radiomode Hintergrund \"a.raw\" erzeugt\n");
    std::free(text);
}
