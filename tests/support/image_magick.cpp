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
    const int status = std::system((commandLine(arguments) + " 2>/dev/null").c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Bitmap readWithImageMagick(const std::string& path) {
    Bitmap out;
    // A binary PPM carries the size in front of the samples.
    FILE* pipe =
        ::popen((commandLine({path, "-depth", "8", "ppm:-"}) + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return out;
    int width = 0, height = 0, maxValue = 0;
    if (std::fscanf(pipe, "P6 %d %d %d", &width, &height, &maxValue) == 3 &&
        std::fgetc(pipe) != EOF) {
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
        if (std::fread(rgb.data(), 1, rgb.size(), pipe) == rgb.size()) {
            out = Bitmap(width, height, 24);
            const std::uint8_t* p = rgb.data();
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x, p += 3)
                    out.setPixel(x, y, makeColour(p[0], p[1], p[2]));
        }
    }
    ::pclose(pipe);
    return out;
}

} // namespace tessivo::testing
