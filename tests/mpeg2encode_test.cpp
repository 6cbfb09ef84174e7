// The encoder program, run as the pipeline runs it: parameter file + PPM in, MPEG out.
#include "formats/fb_logo_files.h"
#include "imaging/file_io.h"
#include "support/mpeg1_stream_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sys/wait.h>

using namespace tessivo;

namespace {

// Path of the encoder binary in the build folder, joined at compile time with TESSIVO_BINARY_DIR.
const std::string kEncoder = TESSIVO_BINARY_DIR "/app/qt/tessivo-mpeg2encode";

// Builds a binary PPM with a comment line in its header. P6 gets three samples per pixel and
// anything else gets one. Each sample is (x * 3 + y * (c + 1)) & 0xFF, so the channels differ from
// each other and from row to row.
Bytes ppm(const char* magic, int width, int height) {
    const int channels = std::string(magic) == "P6" ? 3 : 1;
    const std::string head = std::string(magic) + "\n# made by a test\n" + std::to_string(width) +
                             " " + std::to_string(height) + "\n255\n";
    Bytes data(head.begin(), head.end());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                data.push_back(static_cast<std::uint8_t>((x * 3 + y * (c + 1)) & 0xFF));
    return data;
}

// Takes data by value, so the caller's bytes stay whole.
Bytes withoutLastByte(Bytes data) {
    data.pop_back();
    return data;
}

struct EncoderRun {
    int exitCode;
    std::string errors;
};

class Mpeg2Encode : public ::testing::Test {
  protected:
    TemporaryFolder folder;
    // Temporary names for the parameter, PPM and statistics files inside folder, which is built
    // first because it is declared first.
    FbLogoTempFiles files{folder.path()};
    std::string output = folder.path() + "/logo.mpg";

    std::string parameters() const {
        return EncoderParameterText(EncoderTitleLine("Tessivo V1.0"), files);
    }
    // Runs the encoder through the shell on the parameter file and output path, with standard
    // error sent to errors.txt. A run that ends by a signal reports exit code -1.
    EncoderRun run() const {
        const std::string errors = folder.path() + "/errors.txt";
        const std::string command =
            "'" + kEncoder + "' '" + files.paramFile + "' '" + output + "' 2>'" + errors + "'";
        const int status = std::system(command.c_str());
        const Bytes text = readFile(errors);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                std::string(text.begin(), text.end())};
    }
};

// Replaces line number (counted from 1, lines ending in CR LF) with line, keeping that line's own
// CR LF. For number 3, begin moves past two CR LFs; for number 1 it stays at 0.
std::string replaceLine(const std::string& text, int number, const std::string& line) {
    std::size_t begin = 0;
    for (int i = 1; i < number; ++i)
        begin = text.find("\r\n", begin) + 2;
    return text.substr(0, begin) + line + text.substr(text.find("\r\n", begin));
}

} // namespace

TEST_F(Mpeg2Encode, GreyAndColourPpmGiveAStillTheReceiverCanShow) {
    for (const char* magic : {"P6", "P5"}) {
        writeFileAtomic(files.ppmFile, ppm(magic, 720, 576));
        writeFileAtomic(files.paramFile, parameters());
        const EncoderRun result = run();
        ASSERT_EQ(result.exitCode, 0) << magic << ": " << result.errors;
        const auto report = tessivo::testing::inspectMpeg1Stream(readFile(output));
        EXPECT_TRUE(report.problems.empty()) << magic << ": " << report.problems.front();
        EXPECT_EQ(report.intraPictures, 1);
        // 720 / 16 = 45 and 576 / 16 = 36, so there are 45 x 36 macroblocks, all in the one intra
        // picture.
        EXPECT_EQ(report.macroblocks, 45 * 36);
        EXPECT_TRUE(fileSizeOf(files.statFile) > 0) << "statistics file";
    }
}

TEST_F(Mpeg2Encode, RefusesWhatItCannotHonourAndWritesNothing) {
    const struct {
        const char* what;
        int line;
        const char* text;
        Bytes picture;
    } cases[] = {
        {"MPEG-2 asked for", 13, "0", ppm("P6", 720, 576)},
        {"several frames", 8, "2", ppm("P6", 720, 576)},
        {"YUV input", 7, "1", ppm("P6", 720, 576)},
        {"not a number", 15, "7x0", ppm("P6", 720, 576)},
        {"constrained parameters impossible", 22, "1", ppm("P6", 720, 576)},
        {"picture of another size", 0, "", ppm("P6", 352, 288)},
        {"ASCII PPM", 0, "", Bytes{'P', '3', '\n', '1', ' ', '1', '\n', '2', '\n', '0'}},
        {"truncated PPM", 0, "", withoutLastByte(ppm("P6", 720, 576))},
        {"absurd PPM size", 0, "", Bytes{'P', '6', ' ', '9', '9', '9', '9', '9', '9', ' ', '9',
                                         '9', '9', '9', '9', '9', ' ', '2', '5', '5', '\n'}},
    };
    for (const auto& c : cases) {
        std::string text = parameters();
        if (c.line)
            text = replaceLine(text, c.line, c.text);
        writeFileAtomic(files.paramFile, text);
        writeFileAtomic(files.ppmFile, c.picture);
        const EncoderRun result = run();
        EXPECT_NE(result.exitCode, 0) << c.what;
        // Every refusal must print the program's prefix on standard error and leave no output
        // file.
        EXPECT_NE(result.errors.find("tessivo-mpeg2encode: "), std::string::npos) << c.what;
        EXPECT_FALSE(fileExists(output)) << c.what;
    }
    // A parameter file cut short, and no picture at all.
    writeFileAtomic(files.ppmFile, ppm("P6", 720, 576));
    const std::string text = parameters();
    writeFileAtomic(files.paramFile, text.substr(0, text.find("2 2 11 11")));
    EXPECT_NE(run().errors.find("Zeile 51"), std::string::npos);
    // A complete parameter file with no PPM must also fail and write nothing.
    removeFile(files.ppmFile);
    writeFileAtomic(files.paramFile, text);
    EXPECT_NE(run().exitCode, 0);
    EXPECT_FALSE(fileExists(output));
}
