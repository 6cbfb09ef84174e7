/*
 * Drives ImageMagick's convert program through the shell for tests. Each argument is wrapped in
 * single quotes so that the shell passes it on as one word. runConvert counts only a normal exit
 * with status 0 as success. readWithImageMagick asks convert for an 8-bit binary PPM on a pipe and
 * parses its header and samples into RgbPixels. RgbPixels keeps the samples row by row, three per
 * pixel, and toBitmap copies them into a 24-bit Bitmap. Callers must first check
 * imageMagickConvert, because commandLine dereferences its result without checking it.
 */
#include "support/image_magick.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace tessivo::testing {

namespace {

std::string quoted(const std::string& word) {
    std::string out = "'";
    for (char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string commandLine(const std::vector<std::string>& arguments) {
    std::string line = quoted(*imageMagickConvert());
    for (const auto& a : arguments)
        line += " " + quoted(a);
    return line;
}

} // namespace

std::optional<std::string> imageMagickConvert() {
    const std::string path = "/usr/bin/convert";
    if (::access(path.c_str(), X_OK) == 0)
        return path;
    return std::nullopt;
}

bool runConvert(const std::vector<std::string>& arguments) {
    // std::system returns -1 when no shell could run and a wait status otherwise. A run ended by a
    // signal or with a nonzero exit code is reported as a failure. Error output is thrown away.
    const int status = std::system((commandLine(arguments) + " 2>/dev/null").c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Colour RgbPixels::at(int x, int y) const {
    // Pixel (x, y) starts y * width + x pixels in, at three bytes per pixel. For example, with
    // width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 3 = 27.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return makeColour(rgb[i], rgb[i + 1], rgb[i + 2]);
}

RgbPixels readWithImageMagick(const std::string& path) {
    RgbPixels out;
    // A binary PPM carries the size in front of the samples.
    FILE* pipe =
        ::popen((commandLine({path, "-depth", "8", "ppm:-"}) + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return out;
    int maxValue = 0;
    // The header is "P6 width height maxval", separated by any whitespace. The single fgetc
    // consumes the one byte that separates maxval from the samples. Because -depth 8 was
    // requested, each sample is one byte.
    if (std::fscanf(pipe, "P6 %d %d %d", &out.width, &out.height, &maxValue) == 3 &&
        std::fgetc(pipe) != EOF) {
        out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
        // A short read resets the result to an empty RgbPixels, just as a failed popen or a bad
        // header does. Callers therefore see width 0 and never partly filled samples.
        if (std::fread(out.rgb.data(), 1, out.rgb.size(), pipe) != out.rgb.size())
            out = RgbPixels();
    }
    ::pclose(pipe);
    return out;
}

Bitmap RgbPixels::toBitmap() const {
    Bitmap out(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.setPixel(x, y, at(x, y));
    return out;
}

} // namespace tessivo::testing
