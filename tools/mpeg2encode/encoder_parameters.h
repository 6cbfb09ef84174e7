#pragma once
#include <string>

namespace tessivo::mpeg2encode {

// The settings of a parameter file in the classic mpeg2encode layout (one value per
// line). Only what a single MPEG-1 still needs is kept; the remaining lines are
// checked for form and otherwise ignored.
struct EncoderParameters {
    std::string title;          // line 1
    std::string inputPattern;   // line 2: printf-like name, "%d" = frame number, ".ppm" appended
    std::string reconPattern;   // line 3: not written by this encoder
    std::string statisticsFile; // line 6: "-" for standard output
    int firstFrame = 0;         // line 9
    std::string timecode;       // line 10: hh:mm:ss:ff
    int gopSize = 12;           // line 11
    int width = 0;              // line 15
    int height = 0;             // line 16
    int aspectCode = 1;         // line 17: MPEG-1 pel aspect ratio code 1..14
    int frameRateCode = 3;      // line 18: 1..8
    double bitRate = 0;         // line 19, bit/s
    int vbvBufferSize = 0;      // line 20, units of 16384 bits
    bool constrained = false;   // line 22

    // Path of the one input picture.
    std::string inputFile() const;
};

// Parses and checks the text of a parameter file. Throws Error naming the line for
// anything this encoder cannot honour.
EncoderParameters parseEncoderParameters(const std::string& text);

} // namespace tessivo::mpeg2encode
