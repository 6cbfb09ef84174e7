#pragma once
#include <string>

namespace tessivo {

// Reads a JPEG file, stretches it by nearest neighbour to exactly width x height
// (aspect ratio not kept) and writes it as a progressive 24-bit JPEG of quality
// 100, replacing the destination. Does nothing when a path is empty, a size is 0
// or the source does not exist.
void ResizeJpegFile(const std::string& source, const std::string& destination, int width,
                    int height);

} // namespace tessivo
