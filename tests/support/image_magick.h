#pragma once
// ImageMagick as an independent reader and writer of picture files in tests.
#include "imaging/bitmap.h"
#include "support/picture_checks.h"

#include <optional>
#include <string>
#include <vector>

namespace tessivo::testing {

// Path of ImageMagick's convert, or nothing when it is not installed.
std::optional<std::string> imageMagickConvert();

// Runs convert with the arguments (each passed as one word); true on success.
bool runConvert(const std::vector<std::string>& arguments);

// The file's pixels as ImageMagick decodes them: width x height x (r, g, b).
struct RgbPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    Colour at(int x, int y) const;
    Bitmap toBitmap() const; // 24 bits per pixel
};
RgbPixels readWithImageMagick(const std::string& path);

// Largest difference of one channel between our picture and ImageMagick's pixels
// (-1 when the sizes differ).
inline int largestDifference(const Bitmap& ours, const RgbPixels& theirs) {
    return largestDifference(ours, theirs.toBitmap());
}

} // namespace tessivo::testing

// Skips the current test when ImageMagick is missing (tools/install-deps.sh installs it).
#define REQUIRE_IMAGE_MAGICK()                                                                     \
    do {                                                                                           \
        if (!::tessivo::testing::imageMagickConvert())                                             \
            GTEST_SKIP() << "ImageMagick (convert) is not installed";                              \
    } while (0)
