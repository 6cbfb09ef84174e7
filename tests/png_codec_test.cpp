/*
 * Tests decodePng against hand-built PNG files and against ImageMagick output. makePng assembles
 * the signature, IHDR, optional PLTE and tRNS, one zlib-compressed IDAT and IEND, and frames each
 * chunk through chunk and put32. The tests check which bit depth each colour type lands in. They
 * check that only a single transparent colour is kept, and only with PngTransparency::Keep.
 * Damaged input must raise an Error naming the file and the cause, and decoding must agree with
 * ImageMagick within one level per channel.
 */
#include "imaging/bmp_codec.h"
#include "imaging/error.h"
#include "imaging/png_codec.h"
#include "support/image_magick.h"
#include "support/picture_checks.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace tessivo;
using namespace tessivo::testing;

namespace {

// Appends v big-endian, most significant byte first, as PNG lengths and CRCs require; for example,
// 13 gives 0, 0, 0, 13.
void put32(Bytes& out, std::uint32_t v) {
    for (int shift : {24, 16, 8, 0})
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Writes the length, the four-letter type, the body and a CRC-32 taken over type and body but not
// the length, which is why type and body are joined in typed first.
void chunk(Bytes& out, const char* type, const Bytes& body) {
    put32(out, static_cast<std::uint32_t>(body.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put32(out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A small PNG: rows of raw samples (filter type 0 is added), optional PLTE and tRNS.
Bytes makePng(std::uint32_t width, std::uint32_t height, int depth, int colourType,
              const std::vector<Bytes>& rows, const Bytes& plte = {}, const Bytes& trns = {}) {
    Bytes out{0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    Bytes ihdr;
    put32(ihdr, width);
    put32(ihdr, height);
    // Bit depth, colour type, then compression, filter and interlace methods all 0, so every built
    // file is non-interlaced.
    ihdr.insert(ihdr.end(),
                {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colourType), 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    if (!plte.empty())
        chunk(out, "PLTE", plte);
    if (!trns.empty())
        chunk(out, "tRNS", trns);
    Bytes raw;
    for (const Bytes& row : rows) {
        // Filter type 0 precedes each row's samples, so the decoder must skip one byte per row.
        raw.push_back(0);
        raw.insert(raw.end(), row.begin(), row.end());
    }
    // compressBound gives the worst-case size; compress writes the real length back into size, and
    // the buffer is then cut to it.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(size);
    compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(size);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

} // namespace

TEST(PngCodec, ColourTypesMapOntoOurFormatsWithoutAlpha) {
    const Bytes rgbPlte{255, 0, 0, 0, 255, 0, 0, 0, 255};
    struct Case {
        const char* what;
        Bytes file;
        int bpp;
        std::vector<Colour> row;
    };
    const Colour grey85 = makeColour(85, 85, 85);
    // In the 1-bit grey row 0b010 the three pixels read 0, 1, 0. The 2-bit row 0b00011100 gives
    // samples 0, 1, 3, which scale by 85 to 0, 85 and 255. Only 1-bit grey and 1-bit palette stay
    // at 1 bpp; other grey and palette depths widen to 8 and RGB or RGBA to 24.
    const std::vector<Case> cases = {
        {"grey 1 bit", makePng(3, 1, 1, 0, {{0b01000000}}), 1, {kBlack, kWhite, kBlack}},
        {"grey 2 bits", makePng(3, 1, 2, 0, {{0b00011100}}), 8, {kBlack, grey85, kWhite}},
        {"grey 16 bits", makePng(2, 1, 16, 0, {{0x55, 0x55, 0xFF, 0xFF}}), 8, {grey85, kWhite}},
        {"grey and alpha", makePng(1, 1, 8, 4, {{85, 0}}), 8, {grey85}},
        {"palette 1 bit",
         makePng(2, 1, 1, 3, {{0b10000000}}, {255, 0, 0, 0, 0, 255}),
         1,
         {kBlue, kRed}},
        {"palette 4 bits", makePng(3, 1, 4, 3, {{0x21, 0x00}}, rgbPlte), 8, {kBlue, kGreen, kRed}},
        {"RGB 16 bits",
         makePng(1, 1, 16, 2, {{0x00, 0x00, 0xFF, 0xFF, 0x80, 0x00}}),
         24,
         {makeColour(0, 255, 128)}},
        {"RGBA keeps the colour of a transparent pixel",
         makePng(1, 1, 8, 6, {{1, 2, 3, 0}}),
         24,
         {makeColour(1, 2, 3)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bitmap b = decodePng(c.file, "x.png", PngTransparency::Keep);
        EXPECT_EQ(b.bitsPerPixel(), c.bpp);
        EXPECT_EQ(rowColours(b, 0), c.row);
        // Alpha channels are dropped, so none of these files yields a transparent colour.
        EXPECT_FALSE(b.transparentColour());
    }
}

TEST(PngCodec, OnlyASingleTransparentColourSurvivesAndOnlyWhenKept) {
    const Bytes plte{255, 0, 0, 0, 255, 0, 0, 0, 255};
    struct Case {
        const char* what;
        Bytes file;
        std::optional<Colour> kept;
    };
    // A 16-bit tRNS sample 0xFFFF maps to white and grey 9 to (9,9,9). With a palette, a colour is
    // named only when exactly one entry has alpha 0: in {255,0,128} that is entry 1, green, while
    // two clear entries or a full alpha channel leave none.
    const std::vector<Case> cases = {
        {"grey tRNS", makePng(2, 1, 8, 0, {{7, 9}}, {}, {0, 9}), makeColour(9, 9, 9)},
        {"grey 16-bit tRNS", makePng(1, 1, 16, 0, {{1, 0}}, {}, {0xFF, 0xFF}), kWhite},
        {"RGB tRNS", makePng(1, 1, 8, 2, {{1, 2, 3}}, {}, {0, 4, 0, 5, 0, 6}), makeColour(4, 5, 6)},
        {"one clear palette entry", makePng(1, 1, 8, 3, {{0}}, plte, {255, 0, 128}), kGreen},
        {"two clear palette entries", makePng(1, 1, 8, 3, {{0}}, plte, {0, 0}), std::nullopt},
        {"alpha channel", makePng(1, 1, 8, 6, {{1, 2, 3, 0}}), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decodePng(c.file, "x.png", PngTransparency::Keep).transparentColour(), c.kept);
        // Drop discards the transparent colour in every case, even where Keep would have found
        // one.
        EXPECT_FALSE(decodePng(c.file, "x.png", PngTransparency::Drop).transparentColour());
    }
}

TEST(PngCodec, DamagedFilesRaiseAnErrorNamingTheFile) {
    std::vector<Bytes> rows(8, Bytes(24, 0x40));
    const Bytes good = makePng(8, 8, 8, 2, rows);
    Bytes badCrc = good;
    badCrc[40] ^= 0xFF; // inside the compressed data of IDAT
    struct Case {
        const char* what;
        Bytes data;
        const char* text;
    };
    // Signature and IHDR together take 33 bytes, so a cut at 12 ends inside the IHDR header and a
    // cut at 45 ends a few bytes into the IDAT data; the size case expects the dimensions in the
    // message.
    const std::vector<Case> cases = {
        {"cut inside the pixel data", Bytes(good.begin(), good.begin() + 45), "beschädigt"},
        {"cut after the signature", Bytes(good.begin(), good.begin() + 12), "beschädigt"},
        {"checksum wrong", badCrc, "beschädigt"},
        {"a JPEG named .png", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'},
         "keine gültige PNG-Datei"},
        {"40000 pixels wide", makePng(40000, 1, 8, 0, {}), "40000 x 1"},
        {"bit depth 3", makePng(1, 1, 3, 0, {{0}}), "beschädigt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            decodePng(c.data, "bild.png", PngTransparency::Keep);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            // Each message must quote the file name in double quotes and also contain the case's
            // German fragment.
            EXPECT_NE(std::string(e.what()).find("\"bild.png\""), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
        }
    }
}

TEST(PngCodec, DecodesWhatImageMagickWritesAsImageMagickReadsIt) {
    REQUIRE_IMAGE_MAGICK();
    TemporaryFolder folder;
    // A 37x23 gradient whose channels vary with x, y and x*y, saved as BMP as the source of every
    // conversion.
    Bitmap picture(37, 23, 24);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            picture.setPixel(x, y, makeColour(x * 7, y * 11, (x * y) & 0xFF));
    const std::string source = folder.path() + "/source.bmp";
    saveBmpFile(source, picture);
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int bpp;
    };
    const std::vector<Case> cases = {
        {"grey16.png", {"-colorspace", "Gray", "-depth", "16", "-define", "png:color-type=0"}, 8},
        {"palette.png", {"-colors", "50", "PNG8:"}, 8},
        {"rgba.png", {"-alpha", "set", "-channel", "A", "-fx", "0.5", "PNG32:"}, 24},
        {"rgb48-interlaced.png", {"-depth", "16", "-interlace", "PNG", "PNG48:"}, 24},
        {"mono.png", {"-threshold", "50%", "-type", "Bilevel", "-define", "png:bit-depth=1"}, 1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{source};
        // All options except the last go in unchanged. A last option ending in ':' is an
        // ImageMagick format prefix glued to the output path, giving for example
        // PNG8:<folder>/palette.png; otherwise it is an ordinary option placed before the path.
        arguments.insert(arguments.end(), c.options.begin(), c.options.end() - 1);
        const std::string last = c.options.back();
        const bool prefix = last.back() == ':';
        if (!prefix)
            arguments.push_back(last);
        const std::string path = folder.path() + "/" + c.name;
        arguments.push_back(prefix ? last + path : path);
        ASSERT_TRUE(runConvert(arguments)) << c.name;
        const Bitmap ours = loadPngFile(path, PngTransparency::Drop);
        EXPECT_EQ(ours.bitsPerPixel(), c.bpp) << c.name;
        const int difference = largestDifference(ours, readWithImageMagick(path));
        EXPECT_GE(difference, 0) << c.name;
        // Allows one level of difference per channel, for example from 16-bit samples reduced to 8
        // bits.
        EXPECT_LE(difference, 1) << c.name;
    }
}
