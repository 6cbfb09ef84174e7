/*
 * Tests the helpers for the framebuffer logo: the encoder parameter text, the djpeg and encoder
 * argument lists, the temp file names, and the output path. FbLogoTempFiles is built from a temp
 * folder and names every file the other helpers use, so all paths below come from that single
 * prefix.
 */
#include "formats/fb_logo_files.h"

#include <gtest/gtest.h>

using namespace tessivo;

TEST(FbLogoFiles, ParameterFileHas55CrLfLinesInTheEncoderLayout) {
    const FbLogoTempFiles files("/tmp/t");
    const std::string text = EncoderParameterText(EncoderTitleLine("Tessivo V1.0"), files);
    std::vector<std::string> lines;
    // Each line must end in CR LF; any text after the last CR LF fails the assertion.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "last line without CR LF";
        lines.push_back(text.substr(at, end - at));
        EXPECT_EQ(lines.back().find('\n'), std::string::npos);
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 55u);
    EXPECT_EQ(lines[0], "encoded by Morvane - Tessivo V1.0");
    EXPECT_EQ(lines[1], "/tmp/t/temp0");
    EXPECT_EQ(lines[2], "q%d");
    EXPECT_EQ(lines[5], "/tmp/t/stat.out");
    EXPECT_EQ(lines[14] + "x" + lines[15], "720x576");
    EXPECT_EQ(lines[18], "10000000.0");
    EXPECT_EQ(lines[34], "1 1 1");
    EXPECT_EQ(lines[49], "0");
    const std::vector<std::string> motion(lines.begin() + 50, lines.end());
    EXPECT_EQ(motion, (std::vector<std::string>{"2 2 11 11", "1 1 3  3", "1 1 7  7", "1 1 7  7",
                                                "1 1 3  3"}));
}

TEST(FbLogoFiles, ToolArgumentsAndNames) {
    const FbLogoTempFiles files("/tmp/t");
    EXPECT_EQ(DjpegArguments(files),
              (std::vector<std::string>{"-pnm", "-dct", "float", "-outfile", "/tmp/t/temp0.ppm",
                                        "/tmp/t/temp.jpg"}));
    EXPECT_EQ(EncoderArguments(files, "/x y/a_logo-fb.mpg"),
              (std::vector<std::string>{"/tmp/t/mpeg.par", "/x y/a_logo-fb.mpg"}));
    // all() lists the six temp files in this order.
    EXPECT_EQ(files.all(), (std::vector<std::string>{"/tmp/t/~45AA1FD.tmp", "/tmp/t/~C2A61F1.tmp",
                                                     "/tmp/t/mpeg.par", "/tmp/t/stat.out",
                                                     "/tmp/t/temp0.ppm", "/tmp/t/temp.jpg"}));
    const std::pair<const char*, const char*> outputs[] = {
        {"/home/u/logo.bmp", "/home/u/logo_logo-fb.mpg"},
        {"/home/u/logo", "/home/u/logo_logo-fb.mpg"},
        {"/home/u/bild.jpg", "/home/u/bild_logo-fb.mpg"},
        {"/home/u.v/logo", "/home/u.v/logo_logo-fb.mpg"},
        {"/home/u/a.b.png", "/home/u/a.b_logo-fb.mpg"},
    };
    for (const auto& [templatePath, output] : outputs)
        EXPECT_EQ(FbLogoOutputPath(templatePath), output);
}
