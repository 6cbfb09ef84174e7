/*
 * Builds the fixed file names, the encoder's parameter text and the two tool command lines of the
 * boot logo pipeline, all from one temporary folder. FbLogoTempFiles derives the six paths once.
 * The other functions read their names from it, so the PPM that djpeg writes and the pattern the
 * encoder reads agree on one name. Apart from DeleteFbLogoTempFiles, which removes files,
 * everything here only forms strings.
 */
#include "formats/fb_logo_files.h"

#include "imaging/file_io.h"

namespace tessivo {

namespace {

// Written into the parameter text with ".0" appended, as "10000000.0".
constexpr int kBitRate = 10000000;

// With an empty folder the result would be "/name" at the root, which is why DeleteFbLogoTempFiles
// refuses an empty folder.
std::string inFolder(const std::string& folder, const char* name) {
    return folder + "/" + name;
}

} // namespace

FbLogoTempFiles::FbLogoTempFiles(const std::string& tempFolder)
    : djpegTool(inFolder(tempFolder, "~45AA1FD.tmp")),
      encoderTool(inFolder(tempFolder, "~C2A61F1.tmp")),
      paramFile(inFolder(tempFolder, "mpeg.par")), statFile(inFolder(tempFolder, "stat.out")),
      ppmFile(inFolder(tempFolder, "temp0.ppm")), jpegFile(inFolder(tempFolder, "temp.jpg")) {}

std::vector<std::string> FbLogoTempFiles::all() const {
    return {djpegTool, encoderTool, paramFile, statFile, ppmFile, jpegFile};
}

void DeleteFbLogoTempFiles(const std::string& tempFolder) {
    if (tempFolder.empty())
        return; // no folder yet: the names would point elsewhere
    for (const std::string& path : FbLogoTempFiles(tempFolder).all())
        removeFile(path);
}

std::string FbLogoOutputPath(const std::string& templatePath) {
    return replaceExtension(templatePath, "_logo-fb.mpg");
}

std::string EncoderTitleLine(const std::string& windowTitle) {
    return "encoded by Morvane - " + windowTitle;
}

// The pattern drops the last four characters of ppmFile, so ".../temp0.ppm" becomes ".../temp0".
// This relies on the name ending in a four-character extension.
std::string EncoderParameterText(const std::string& titleLine, const FbLogoTempFiles& files) {
    // One 720 x 576 MPEG-1 picture at 25 pictures/s; the layout is mpeg2encode's.
    const std::string ppmPattern = files.ppmFile.substr(0, files.ppmFile.size() - 4);
    // clang-format off
    const std::vector<std::string> lines = {
        titleLine, ppmPattern, "q%d", "-", "-", files.statFile,                    // 1-6
        "2", "1", "0", "00:00:00:00", "12", "3", "1", "0", "720", "576",           // 7-16
        "8", "3", std::to_string(kBitRate) + ".0", "20", "0", "0", "4", "8",       // 17-24
        "1", "1", "1", "5", "5", "5", "720", "576", "0", "0",                      // 25-34
        "1 1 1", "0 0 0", "0 0 0", "0 0 0", "0 0 0", "1", "1", "0",                 // 35-42
        "0", "0", "0", "0", "0", "0", "0", "0",        // 43-50 rate control: encoder's choice
        "2 2 11 11", "1 1 3  3", "1 1 7  7", "1 1 7  7", "1 1 3  3"};              // 51-55
    // clang-format on
    std::string text;
    // Every line, the last included, ends in CR LF, so the 55 lines give 55 line endings.
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Decodes jpegFile with the floating-point DCT into the PPM named by ppmFile, which the encoder
// then finds through the pattern in the parameter text.
std::vector<std::string> DjpegArguments(const FbLogoTempFiles& files) {
    return {"-pnm", "-dct", "float", "-outfile", files.ppmFile, files.jpegFile};
}

// The encoder receives only the parameter file and the output path; everything else comes from the
// parameter text.
std::vector<std::string> EncoderArguments(const FbLogoTempFiles& files,
                                          const std::string& outputPath) {
    return {files.paramFile, outputPath};
}

} // namespace tessivo
