/*
 * Checks the JPEG decoder against ImageMagick's reading of files that ImageMagick writes from one
 * gradient picture. It also checks that damaged or oversized input raises an Error whose text
 * names the file, and that the encoder's output decodes close to its input. The fixture writes the
 * source BMP in SetUp, after REQUIRE_IMAGE_MAGICK. make() then has ImageMagick convert that source
 * with the given options into a named file in the same temporary folder. The round-trip test does
 * not use the fixture and needs only the codec.
 */
#include "imaging/bmp_codec.h"
#include "imaging/error.h"
#include "imaging/jpeg_codec.h"
#include "support/image_magick.h"
#include "support/picture_checks.h"

#include "support/pictures.h"

#include <gtest/gtest.h>

using namespace tessivo;
using namespace tessivo::testing;

namespace {

// Returns the Error text that decodeJpeg raises for data, or "no error" when it decodes. Any other
// exception passes out uncaught, so the calling test fails instead of reading it as a message.
std::string errorText(const Bytes& data) {
    try {
        // The file name is fixed so that callers can look for it, quoted, in the message.
        decodeJpeg(data, "foto.jpg");
    } catch (const Error& e) {
        return e.what();
    }
    return "no error";
}

class JpegWithImageMagick : public ::testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_IMAGE_MAGICK();
        source = folder.path() + "/source.bmp";
        // Neither 61 nor 47 is a multiple of 8, so the encoded files have partial blocks at the
        // right and bottom edges.
        saveBmpFile(source, Gradient(61, 47));
    }
    // ImageMagick writes `name` from our source picture with the given options.
    std::string make(const std::string& name, std::vector<std::string> options) {
        const std::string path = folder.path() + "/" + name;
        // The final list puts the source first and the output path last, around the caller's
        // options.
        options.insert(options.begin(), source);
        options.push_back(path);
        // A failed conversion is only reported, not fatal, so the caller still goes on to read the
        // path.
        EXPECT_TRUE(runConvert(options)) << name;
        return path;
    }
    TemporaryFolder folder;
    std::string source;
};

} // namespace

TEST_F(JpegWithImageMagick, BaselineProgressiveAndCmykMatchImageMagick) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        // Largest channel difference allowed against ImageMagick's own decoding; the CMYK case
        // gets one level more.
        int tolerance;
    };
    const std::vector<Case> cases = {
        {"baseline.jpg", {"-quality", "90"}, 2},
        {"progressive.jpg", {"-quality", "90", "-interlace", "JPEG"}, 2},
        {"cmyk.jpg", {"-quality", "95", "-colorspace", "CMYK"}, 3},
    };
    for (const auto& c : cases) {
        const std::string path = make(c.name, c.options);
        const Bitmap ours = loadJpegFile(path);
        // Colour and CMYK input alike must come back as 24-bit pixels.
        EXPECT_EQ(ours.bitsPerPixel(), 24) << c.name;
        EXPECT_GE(largestDifference(ours, readWithImageMagick(path)), 0) << c.name;
        EXPECT_LE(largestDifference(ours, readWithImageMagick(path)), c.tolerance) << c.name;
    }
}

TEST_F(JpegWithImageMagick, GreyscaleGivesEightBitsWithAtMost236Greys) {
    const std::string path = make("grey.jpg", {"-colorspace", "Gray", "-quality", "95"});
    const Bitmap ours = loadJpegFile(path);
    // Grey input must give an 8-bit paletted picture, which lets the palette checks below run.
    ASSERT_EQ(ours.bitsPerPixel(), 8);
    EXPECT_LE(ours.palette().size(), 236u);
    for (Colour c : ours.palette())
        EXPECT_TRUE(redOf(c) == greenOf(c) && greenOf(c) == blueOf(c));
    // Quantising 256 levels onto 236 moves each pixel by at most about one level.
    EXPECT_LE(largestDifference(ours, readWithImageMagick(path)), 2);
}

TEST_F(JpegWithImageMagick, DamagedFilesRaiseAnErrorNamingTheFile) {
    const Bytes baseline = readFile(make("b.jpg", {"-quality", "90"}));
    const Bytes progressive = readFile(make("p.jpg", {"-quality", "90", "-interlace", "JPEG"}));
    Bytes huge = baseline;
    // Height and width of the frame header (FF C0, length, precision, height, width).
    for (std::size_t i = 0; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            // Each dimension becomes 0xFF 0x00, which is 65280 big-endian. The bound i + 8 < size
            // keeps huge[i + 8] inside the buffer, and break patches only the first FF C0 header
            // found.
            huge[i + 5] = huge[i + 7] = 0xFF;
            huge[i + 6] = huge[i + 8] = 0x00;
            break;
        }
    struct Case {
        const char* what;
        Bytes data;
        const char* text;
    };
    // Each message must hold the quoted file name and the case's phrase. The phrases cover
    // truncation, a wrong signature or no bytes at all, and the patched size, which must be
    // repeated as 65280 x 65280.
    const std::vector<Case> cases = {
        {"baseline cut in half", Bytes(baseline.begin(), baseline.begin() + baseline.size() / 2),
         "beschädigt"},
        {"progressive cut", Bytes(progressive.begin(), progressive.end() - 200), "beschädigt"},
        {"only the header", Bytes(baseline.begin(), baseline.begin() + 4), "beschädigt"},
        {"a bitmap named .jpg", Bytes{'B', 'M', 0, 0, 0, 0}, "keine gültige JPEG-Datei"},
        {"empty", Bytes{}, "keine gültige JPEG-Datei"},
        {"65280 x 65280 pixels", huge, "65280 x 65280"},
    };
    for (const auto& c : cases) {
        const std::string text = errorText(c.data);
        EXPECT_NE(text.find("\"foto.jpg\""), std::string::npos) << c.what << ": " << text;
        EXPECT_NE(text.find(c.text), std::string::npos) << c.what << ": " << text;
    }
    // Damaged bytes anywhere give a picture or an error, never a crash.
    for (std::size_t i = 0; i < baseline.size(); i += 3) {
        // Every third byte is XORed with 0x5A, each in its own copy. The text is ignored, so only
        // an exception other than Error, or a crash, fails here.
        Bytes bad = baseline;
        bad[i] ^= 0x5A;
        errorText(bad);
    }
}

TEST(JpegCodec, EncodeRoundTripsCloselyFromEveryFormat) {
    // Smooth, so that chroma subsampling costs next to nothing.
    Bitmap picture(40, 30, 24);
    // Channels stay in range: red reaches 39 * 6 = 234, green falls to 250 - 29 * 8 = 18, and blue
    // reaches (39 + 29) * 3 = 204.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            picture.setPixel(x, y, makeColour(x * 6, 250 - y * 8, (x + y) * 3));
    Bitmap grey(40, 30, 8); // grey-ramp palette
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            grey.row(y)[x] = static_cast<std::uint8_t>(x * 3 + y * 2);
    // 24-bit, 32-bit and 8-bit paletted inputs must all decode to 24 bits with width 40, within 8
    // levels per channel at quality 100.
    for (const Bitmap& input : {picture, picture.converted(32), grey}) {
        const Bitmap back = decodeJpeg(encodeJpeg(input, 100), "x.jpg");
        ASSERT_EQ(back.bitsPerPixel(), 24) << input.bitsPerPixel();
        ASSERT_EQ(back.width(), 40);
        EXPECT_LE(largestDifference(back, input), 8) << input.bitsPerPixel();
    }
    // A lower quality gives a smaller file.
    EXPECT_LT(encodeJpeg(picture, 30).size(), encodeJpeg(picture, 100).size());
}
