#pragma once
#include <string>
#include <vector>

namespace tessivo {

// Names, parameter file and command lines of the framebuffer boot logo pipeline.

// The six temporary files of the pipeline, inside the private temporary folder.
// The two tool names are never written by this program (the tools are installed);
// they are only cleared as leftovers.
struct FbLogoTempFiles {
    explicit FbLogoTempFiles(const std::string& tempFolder);
    std::string djpegTool;                // "~45AA1FD.tmp"
    std::string encoderTool;              // "~C2A61F1.tmp"
    std::string paramFile;                // "mpeg.par"
    std::string statFile;                 // "stat.out"
    std::string ppmFile;                  // "temp0.ppm"
    std::string jpegFile;                 // "temp.jpg"
    std::vector<std::string> all() const; // in the order above
};

// Deletes whichever of the six temporary files exist (start-up and exit);
// nothing without a folder.
void DeleteFbLogoTempFiles(const std::string& tempFolder);

// The template path with its extension replaced by "_logo-fb.mpg" (appended when
// the name has none).
std::string FbLogoOutputPath(const std::string& templatePath);
// "encoded by Morvane - " followed by the window title.
std::string EncoderTitleLine(const std::string& windowTitle);
// The 55 lines of the encoder's parameter file, each ended by CR LF.
std::string EncoderParameterText(const std::string& titleLine, const FbLogoTempFiles& files);
// Arguments after the program name.
std::vector<std::string> DjpegArguments(const FbLogoTempFiles& files);
std::vector<std::string> EncoderArguments(const FbLogoTempFiles& files,
                                          const std::string& outputPath);

} // namespace tessivo
