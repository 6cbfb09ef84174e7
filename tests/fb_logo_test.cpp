// The boot logo pipeline with the real djpeg and tessivo-mpeg2encode, and with
// stand-in encoders that fail.
#include "app/core/commands.h"
#include "app/core/temporary_files.h"
#include "app/core/version.h"
#include "formats/fb_logo.h"
#include "formats/jpeg_resize.h"
#include "formats/tool_process.h"
#include "imaging/error.h"
#include "imaging/file_io.h"
#include "imaging/jpeg_codec.h"
#include "support/fake_interaction.h"
#include "support/mpeg1_stream_check.h"
#include "support/workspace_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sys/stat.h>

using namespace tessivo;
using namespace std::chrono_literals;

namespace {

// The part before '|' must equal setup.windowTitle, which SetUp sets to the same text;
// GenerateInMode4FindsTheEncoderBesideTheProgram reads that part as the dialog caption.
const char* const kQuestion =
    "Tessivo V1.0|Soll versucht werden das Boot Logo im bevorzugten MediaPlayer anzuzeigen?"
    "\r\n\r\nHinweis: bei einigen MediaPlayern wird auch bei erfolgreicher logo-fb Erzeugung "
    "ein schwarzes Bild angezeigt.\r\nDies ist kein Fehler, sondern vom MediaPlayer und den im "
    "System installierten Codecs abhängig!";

// Smooth colour ramps with a hard-edged grey block: what a logo looks like.
Bitmap logoPicture() {
    // The picture already has the 720x576 size the pipeline resizes to, so psnr can compare it
    // byte for byte with the decoded stream.
    Bitmap picture(720, 576, 24);
    for (int y = 0; y < 576; ++y)
        for (int x = 0; x < 720; ++x) {
            // The block spans x 200 to 419 and y 150 to 299 in flat dark grey, giving sharp edges
            // next to the ramps.
            const bool block = x >= 200 && x < 420 && y >= 150 && y < 300;
            // sin times cos stays within -1..1, so b stays within 28..228; at x = 0 the sine is 0
            // and b is 128.
            const unsigned b =
                static_cast<unsigned>(128 + 100 * std::sin(x / 50.0) * std::cos(y / 40.0));
            // Red runs from 0 at x = 0 to 255 at x = 719; green does the same from top to bottom.
            picture.setPixel(
                x, y, block ? makeColour(40, 40, 40) : makeColour(x * 255 / 719, y * 255 / 575, b));
        }
    return picture;
}

// Rounds to the nearest integer and clamps, so conversion overshoot saturates instead of wrapping:
// -3.6 gives 0 and 260.2 gives 255.
std::uint8_t toByte(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// The stream decoded by FFmpeg and turned into RGB as the receiver does it:
// full-range luma, JPEG/BT.601 coefficients, each chroma sample used for 2 x 2 pixels.
Bitmap decodeAsReceiver(const std::string& stream, const std::string& folder, Interaction& ui) {
    const std::string planes = folder + "/planes.yuv";
    // Raw yuv420p output has no header: the Y plane comes first, then the Cb plane, then the Cr
    // plane.
    const auto outcome = RunTool(
        "ffmpeg",
        {"-v", "error", "-i", stream, "-f", "rawvideo", "-pix_fmt", "yuv420p", "-y", planes}, 60s,
        ui);
    EXPECT_EQ(outcome, ToolOutcome::Succeeded);
    const Bytes yuv = readFile(planes);
    // 720 x 576 luma bytes plus two 360 x 288 chroma planes: 414720 + 2 x 103680 = 622080.
    EXPECT_EQ(yuv.size(), 720u * 576 * 3 / 2);
    Bitmap rgb(720, 576, 24);
    for (int y = 0; y < 576; ++y)
        for (int x = 0; x < 720; ++x) {
            const double luma = yuv[y * 720 + x];
            // Cb starts right after the 414720 luma bytes and has 360 samples per row. Pixel (5,
            // 3) reads 414720 + 1 x 360 + 2 = 415082, the same sample as pixels (4..5, 2..3).
            const std::size_t c = 720 * 576 + (y / 2) * 360 + x / 2;
            // The Cr plane lies one chroma plane, 360 x 288 = 103680 bytes, after the Cb sample.
            const double cb = yuv[c] - 128.0, cr = yuv[c + 360 * 288] - 128.0;
            rgb.setPixel(x, y,
                         makeColour(toByte(luma + 1.402 * cr),
                                    toByte(luma - 0.344136 * cb - 0.714136 * cr),
                                    toByte(luma + 1.772 * cb)));
        }
    return rgb;
}

// Expects both bitmaps to have the same byte layout, as they do when size and depth match. A 38 dB
// threshold allows a mean squared error of about 10.3 per byte; identical pictures give a zero sum
// and an infinite result.
double psnr(const Bitmap& a, const Bitmap& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.bytes().size(); ++i) {
        const double d = double(a.bytes()[i]) - b.bytes()[i];
        sum += d * d;
    }
    return 10 * std::log10(255.0 * 255.0 / (sum / double(a.bytes().size())));
}

// temp stands for the program's own temporary folder and must be empty after each run; place holds
// the template name and the output beside it.
class FbLogo : public ::testing::Test {
  protected:
    TemporaryFolder temp;  // the program's private temporary folder
    TemporaryFolder place; // where the template lies
    tessivo::testing::FakeInteraction ui;
    FbLogoSetup setup;
    // Built from place, which is declared earlier and so initialized first. The output name is the
    // template's stem followed by _logo-fb.mpg.
    std::string templatePath = place.path() + "/logo.bmp";
    std::string output = place.path() + "/logo_logo-fb.mpg";

    void SetUp() override {
        setup.tempFolder = temp.path();
        setup.windowTitle = "Tessivo V1.0";
        // The encoder built with the project; tests that need failing encoders replace it with a
        // script from fakeEncoder.
        setup.encoderProgram = TESSIVO_BINARY_DIR "/app/qt/tessivo-mpeg2encode";
    }

    // Lists every name still in temp, so a test can require that the pipeline removed all its
    // intermediate files.
    std::vector<std::string> leftInTemp() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // Every call writes the same path, so each case replaces the previous script; mode 0755 lets
    // the shell run it.
    std::string fakeEncoder(const std::string& body) {
        const std::string path = place.path() + "/fake-encoder.sh";
        writeFileAtomic(path, "#!/bin/sh\n" + body + "\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }

    // The last status expected whenever no logo was produced.
    std::string failureText() const {
        return "Fehler: Boot Logo \"" + output + "\" wurde nicht erzeugt";
    }
};

} // namespace

TEST_F(FbLogo, MakesAStillTheReceiverShowsInTrueColours) {
    const Bitmap picture = logoPicture();
    // One yes answer to the question, so the finished logo is opened and appears in ui.opened.
    ui.yesNoAnswers = {true};
    WriteFbLogo(templatePath, picture, setup, ui);

    EXPECT_EQ(ui.statuses,
              (std::vector<std::string>{
                  "Erstelle temporäre JPEG Vorlage", "Passe Größe der Vorlage auf 720x576 Pixel an",
                  "Erstelle temporäre PPM Vorlage", "Erzeuge Parameter für Encoder",
                  "Erstelle MPG Boot Logo", "Boot Logo \"" + output + "\"erzeugt"}));
    EXPECT_EQ(ui.pauses, (std::vector<int>{500, 500, 500, 1000, 500}));
    EXPECT_EQ(ui.questions, std::vector<std::string>{kQuestion});
    EXPECT_EQ(ui.opened, std::vector<std::string>{output});
    EXPECT_TRUE(leftInTemp().empty());

    const auto report = tessivo::testing::inspectMpeg1Stream(readFile(output));
    EXPECT_TRUE(report.startsWithSequenceHeader);
    EXPECT_TRUE(report.endsWithSequenceEnd);
    EXPECT_FALSE(report.hasSequenceExtension);
    // Both sizes are folded into one number so one failure shows both: 720 x 10000 + 576 =
    // 7200576.
    EXPECT_EQ(report.width * 10000 + report.height, 720 * 10000 + 576);
    EXPECT_EQ(report.aspectCode, 8);
    EXPECT_EQ(report.frameRateCode, 3);
    EXPECT_EQ(report.pictures, 1);
    EXPECT_EQ(report.intraPictures, 1);
    // 720 / 16 = 45 and 576 / 16 = 36 macroblocks, all in the single intra picture.
    EXPECT_EQ(report.macroblocks, 45 * 36);
    for (const std::string& problem : report.problems)
        ADD_FAILURE() << problem;

    // Decodes the stream with the receiver's conversion and requires at least 38 dB against the
    // source picture.
    EXPECT_GE(psnr(decodeAsReceiver(output, place.path(), ui), picture), 38.0);
}

TEST_F(FbLogo, RelativeTemplatePathIsTakenFromTheCurrentDirectory) {
    const auto previous = std::filesystem::current_path();
    // With the working directory in place, "logo.bmp" resolves there, and the final status names
    // the output relatively.
    std::filesystem::current_path(place.path());
    WriteFbLogo("logo.bmp", logoPicture(), setup, ui);
    std::filesystem::current_path(previous);
    EXPECT_EQ(ui.status(), "Boot Logo \"logo_logo-fb.mpg\"erzeugt");
    EXPECT_TRUE(fileExists(output));
}

TEST_F(FbLogo, CancelBeforeTheEncoderLeavesNothingBehind) {
    // This earlier output must be gone after a cancel, not left as it was.
    writeFileAtomic(output, "old logo");
    // Runs on each pump: cancel is true only while the parameter step is the current status, so
    // the run stops before the encoder step.
    ui.onPump = [this](int) { ui.cancel = ui.status() == "Erzeuge Parameter für Encoder"; };
    WriteFbLogo(templatePath, logoPicture(), setup, ui);

    EXPECT_FALSE(fileExists(output));
    EXPECT_TRUE(leftInTemp().empty());
    EXPECT_EQ(std::count(ui.statuses.begin(), ui.statuses.end(), "Erstelle MPG Boot Logo"), 0);
    ASSERT_GE(ui.statuses.size(), 2u);
    // The cancel notice comes second to last, followed by the general failure text.
    EXPECT_EQ(ui.statuses[ui.statuses.size() - 2], "Abbruch durch Benutzer");
    EXPECT_EQ(ui.status(), failureText());
    EXPECT_TRUE(ui.questions.empty());
}

TEST_F(FbLogo, FailingEncoderIsReportedAndItsPartialOutputDeleted) {
    // Encoder scripts that exit with an error, die by a signal, claim success without writing
    // anything, and hang. All but the third write into their second argument first.
    const struct {
        const char* body;
    } cases[] = {
        {"printf partial > \"$2\"; exit 1"},
        {"printf partial > \"$2\"; kill -9 $$"},
        {"exit 0"}, // says it worked, wrote nothing
        {"printf partial > \"$2\"; exec sleep 30"},
    };
    // 500 ms makes the sleeping script run out of time instead of waiting 30 s.
    setup.toolTimeLimit = 500ms;
    for (const auto& c : cases) {
        // Resets the recorded statuses and questions so each case is checked on its own.
        ui = {};
        setup.encoderProgram = fakeEncoder(c.body);
        WriteFbLogo(templatePath, logoPicture(), setup, ui);
        EXPECT_EQ(ui.status(), failureText()) << c.body;
        EXPECT_FALSE(fileExists(output)) << c.body;
        EXPECT_TRUE(leftInTemp().empty()) << c.body;
        EXPECT_TRUE(ui.questions.empty()) << c.body;
    }
}

TEST_F(FbLogo, EncoderThatCannotStartRaisesTheSystemErrorAndCleansUp) {
    // No file exists at this path, so the encoder cannot start.
    setup.encoderProgram = place.path() + "/not-installed";
    try {
        WriteFbLogo(templatePath, logoPicture(), setup, ui);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        // rfind with position 0 tests for a prefix; 2 is the errno value for a missing file.
        EXPECT_EQ(std::string(e.what()).rfind("Systemfehler.  Code: 2.\r\n", 0), 0u) << e.what();
    }
    EXPECT_FALSE(fileExists(output));
    EXPECT_TRUE(leftInTemp().empty());
}

TEST_F(FbLogo, WithoutAPictureNothingIsShownOrTouched) {
    writeFileAtomic(output, "earlier logo");
    // Neither an empty bitmap nor an empty template path starts the pipeline.
    WriteFbLogo(templatePath, Bitmap(), setup, ui);
    WriteFbLogo("", logoPicture(), setup, ui);
    EXPECT_TRUE(ui.statuses.empty());
    // "earlier logo" is 12 bytes long, so the file was left untouched.
    EXPECT_EQ(fileSizeOf(output), 12);
}

class FbLogoCommand : public tessivo::testing::WorkspaceTest {};

TEST_F(FbLogoCommand, GenerateInMode4FindsTheEncoderBesideTheProgram) {
    // Mode 4 selects the boot logo, and the encoder is looked for in programFolder.
    workspace.graphicMode = 4;
    workspace.programFolder = TESSIVO_BINARY_DIR "/app/qt";
    workspace.templatePath = pathOf("bild.jpg");
    // Converted to 8 bits, so the pipeline must accept a reduced-colour work picture.
    workspace.workBitmap = logoPicture().converted(8); // after a colour reduction
    Generate(workspace, ui);
    EXPECT_EQ(ui.status(), "Boot Logo \"" + pathOf("bild_logo-fb.mpg") + "\"erzeugt");
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].substr(0, ui.questions[0].find('|')), MainWindowCaption());
    EXPECT_TRUE(ui.opened.empty());
}

TEST_F(FbLogoCommand, StartAndExitDeleteTheSixTemporaryFilesOnly) {
    // Writes a file at each temporary path the logo pipeline uses in workspace.tempFolder, which
    // names() lists as folder.path().
    const auto leaveLeftovers = [&] {
        for (const std::string& path : FbLogoTempFiles(workspace.tempFolder).all())
            writeFileAtomic(path, "left over");
    };
    const auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            found.push_back(entry.path().filename().string());
        return found;
    };
    writeFileAtomic(pathOf("keep.txt"), "not ours");
    leaveLeftovers();
    PrepareTemporaryFiles(workspace, MainWindowCaption());
    // Only the unrelated file survives, both here after PrepareTemporaryFiles and below after
    // DeleteTemporaryFiles.
    EXPECT_EQ(names(), std::vector<std::string>{"keep.txt"});
    leaveLeftovers();
    DeleteTemporaryFiles(workspace);
    EXPECT_EQ(names(), std::vector<std::string>{"keep.txt"});
}

TEST(ResizeJpegFile, StretchesByNearestNeighbourIntoAProgressiveJpeg) {
    TemporaryFolder folder;
    const std::string source = folder.path() + "/in.jpg", destination = folder.path() + "/out.jpg";
    Bitmap picture(32, 16, 24);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            picture.setPixel(x, y, x < 16 ? makeColour(255, 0, 0) : makeColour(0, 0, 255));
    writeFileAtomic(source, encodeJpeg(picture, 100));

    // Each of these must leave no destination file: empty paths, a zero width or height, and a
    // missing source.
    const struct {
        std::string from, to;
        int width, height;
    } nothing[] = {{"", destination, 8, 8},
                   {source, "", 8, 8},
                   {source, destination, 0, 8},
                   {source, destination, 8, 0},
                   {folder.path() + "/missing.jpg", destination, 8, 8}};
    for (const auto& c : nothing) {
        ResizeJpegFile(c.from, c.to, c.width, c.height);
        EXPECT_FALSE(fileExists(destination));
    }

    // Stretches 2 times in width and 5 times in height.
    ResizeJpegFile(source, destination, 64, 80);
    const Bytes jpeg = readFile(destination);
    // 0xFF 0xC2 is the JPEG start-of-frame marker for progressive coding.
    const Bytes sof2 = {0xFF, 0xC2};
    EXPECT_NE(std::search(jpeg.begin(), jpeg.end(), sof2.begin(), sof2.end()), jpeg.end())
        << "not progressive";
    const Bitmap result = decodeJpeg(jpeg, "out.jpg");
    ASSERT_EQ(result.width() * 1000 + result.height(), 64 * 1000 + 80);
    // Nearest neighbour maps x = 20 to source x 10, inside the red half, and x = 44 to source x
    // 22, inside the blue half; y = 40 maps to 8.
    EXPECT_GT(redOf(result.pixel(20, 40)), 200u);
    EXPECT_GT(blueOf(result.pixel(44, 40)), 200u);
}
