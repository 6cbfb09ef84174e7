#pragma once
// ImageMagick as an independent reader and writer of picture files in tests.
#include "imaging/bitmap.h"

#include <optional>
#include <string>
#include <vector>

namespace tessivo::testing {

// Path of ImageMagick's convert, or nothing when it is not installed.
std::optional<std::string> imageMagickConvert();

// Runs convert with the arguments (each passed as one word); true on success.
bool runConvert(const std::vector<std::string>& arguments);

// The file as ImageMagick decodes it, as a 24-bit picture (empty on failure).
Bitmap readWithImageMagick(const std::string& path);

} // namespace tessivo::testing

// Skips the current test when ImageMagick is missing (tools/install-deps.sh installs it).
#define REQUIRE_IMAGE_MAGICK()                                                                     \
    do {                                                                                           \
        if (!::tessivo::testing::imageMagickConvert())                                             \
            GTEST_SKIP() << "ImageMagick (convert) is not installed";                              \
    } while (0)
