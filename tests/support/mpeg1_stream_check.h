#pragma once
#include "imaging/file_io.h"

#include <string>
#include <vector>

namespace tessivo::testing {

// What a software MPEG-1 decoder with few features (the receiver's boot loader)
// finds in a video elementary stream. Every macroblock of every slice is walked,
// so a skipped macroblock, macroblock stuffing or a slice that does not start at
// the left edge shows up in `problems`.
struct Mpeg1StreamReport {
    bool startsWithSequenceHeader = false; // first bytes 00 00 01 B3
    bool endsWithSequenceEnd = false;      // last bytes 00 00 01 B7
    bool hasSequenceExtension = false;     // 00 00 01 B5 anywhere
    int width = 0, height = 0;
    int aspectCode = 0, frameRateCode = 0;
    int pictures = 0, intraPictures = 0;
    int slices = 0;
    int macroblocks = 0; // walked, over all pictures
    std::vector<std::string> problems;
};

Mpeg1StreamReport inspectMpeg1Stream(const Bytes& stream);

} // namespace tessivo::testing
