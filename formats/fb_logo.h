#pragma once
#include "formats/fb_logo_files.h"
#include "imaging/bitmap.h"
#include "imaging/interaction.h"

#include <chrono>
#include <string>
#include <vector>

namespace tessivo {

// The framebuffer boot logo: the working picture (720 x 576) becomes an MPEG-1
// video still through a JPEG, djpeg (JPEG to PPM) and tessivo-mpeg2encode (PPM to
// MPEG, driven by a parameter file).

// Name of the program beside the main program that encodes the logo.
inline constexpr const char* kEncoderProgramName = "tessivo-mpeg2encode";

// What the pipeline needs from the window.
struct FbLogoSetup {
    std::string tempFolder;  // private temporary folder of this run
    std::string windowTitle; // "Tessivo V1.0": caption of the question box
    std::string djpegProgram = "djpeg";
    std::string encoderProgram; // full path of tessivo-mpeg2encode
    std::chrono::milliseconds toolTimeLimit{60000};
};

// "Grafik erzeugen" in mode 4. Reports through the status line; after success
// asks whether to show the logo in the desktop's player. An empty picture or
// template path does nothing. Throws Error when a tool cannot be started or a
// file cannot be written.
void WriteFbLogo(const std::string& templatePath, const Bitmap& workBitmap,
                 const FbLogoSetup& setup, Interaction& ui);

} // namespace tessivo
