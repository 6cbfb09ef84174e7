/*
 * Checks that the command-line batch runner produces the same results as the window's own
 * commands, and covers partial batch failure, export, FTP upload, exit statuses and radar
 * palettes. The fixture gives each test its own work and temp folders and an Environment built
 * from them. Its run() sends Options to runExport, runUpload or runGenerate according to the
 * action. It collects everything printed into a memory stream, so tests can search the error text.
 */
#include "app/cli/batch.h"
#include "app/core/commands.h"
#include "imaging/bmp_codec.h"
#include "imaging/file_io.h"
#include "imaging/jpeg_codec.h"
#include "support/fake_interaction.h"
#include "support/loopback_ftp_server.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace tessivo;
using namespace tessivo::cli;

namespace {

// Every file of a folder but the named template, with its bytes.
std::map<std::string, Bytes> outputsIn(const std::string& folder, const std::string& templateName) {
    std::map<std::string, Bytes> files;
    DIR* dir = ::opendir(folder.c_str());
    // When opendir fails, dir is null and the loop never runs, so an unreadable folder gives an
    // empty map rather than a crash.
    while (dirent* entry = dir ? ::readdir(dir) : nullptr) {
        const std::string name = entry->d_name;
        // The dot entries and the template itself are skipped, so only the files the run produced
        // are compared.
        if (name != "." && name != ".." && name != templateName)
            files[name] = readFile(folder + "/" + name);
    }
    if (dir)
        ::closedir(dir);
    return files;
}

// Members are built in declaration order, and environment reads temp.path(), so temp must stay
// declared above environment.
class CliBatch : public ::testing::Test {
  protected:
    TemporaryFolder work;
    TemporaryFolder temp;
    // The program folder is where the encoder of the boot logo is built.
    const std::string programs = std::string(TESSIVO_BINARY_DIR) + "/app/qt";
    // The upload test later overwrites ftp and settings on this same object before calling run().
    Environment environment{programs, temp.path(), {}, {}};

    // The result of mkdir is not checked, so asking for an existing folder just returns its path
    // again.
    std::string folder(const std::string& name) {
        const std::string path = work.path() + "/" + name;
        ::mkdir(path.c_str(), 0755);
        return path;
    }
    int run(const Options& options, std::string* errors = nullptr) {
        char* text = nullptr;
        std::size_t size = 0;
        // open_memstream updates text and size only on flush or close, so both are read after the
        // fclose below.
        std::FILE* stream = open_memstream(&text, &size);
        ProgressPrinter printer(stream, false);
        ConsoleInteraction ui(printer, false);
        int status;
        // Every action other than Export and Upload, Generate included, falls through to
        // runGenerate.
        switch (options.action) {
        case Action::Export:
            status = runExport(options, environment, ui);
            break;
        case Action::Upload:
            status = runUpload(options, environment, ui);
            break;
        default:
            status = runGenerate(options, environment, ui);
        }
        std::fclose(stream);
        if (errors)
            *errors = std::string(text, size);
        // The buffer belongs to the caller of open_memstream and is released with free, after it
        // has been copied into errors.
        std::free(text);
        return status;
    }
};

// The name's extension decides below whether the template is written as BMP or JPEG.
struct TemplateCase {
    int mode;
    const char* name;
};

} // namespace

// The command line goes through the window's own commands: the same template
// gives the same bytes as loading and generating in the window.
TEST_F(CliBatch, GeneratesTheBytesTheWindowWrites) {
    const Bitmap picture = tessivo::testing::Gradient(97, 61);
    // One case per mode from 0 to 8, with BMP and JPEG templates mixed across the modes.
    const TemplateCase cases[] = {{0, "a.bmp"}, {1, "b.jpg"}, {2, "c.bmp"},
                                  {3, "d.bmp"}, {4, "i.jpg"}, {5, "e.bmp"},
                                  {6, "f.jpg"}, {7, "g.bmp"}, {8, "h.jpg"}};
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string kind = fileKindOf(c.name);
        // Any extension other than ".bmp" is encoded as a JPEG at quality 90.
        const Bytes data = kind == ".bmp" ? encodeBmp(picture) : encodeJpeg(picture, 90);
        // Two separate folders get identical template bytes, so each path's outputs land apart and
        // can be compared by file name.
        const std::string viaWindow = folder(std::string("window-") + c.name);
        const std::string viaCli = folder(std::string("cli-") + c.name);
        writeFileAtomic(viaWindow + "/" + c.name, data);
        writeFileAtomic(viaCli + "/" + c.name, data);

        tessivo::testing::FakeInteraction ui;
        Workspace workspace;
        workspace.graphicMode = c.mode;
        workspace.programFolder = programs;
        workspace.tempFolder = temp.path();
        // The fake dialog answers LoadTemplate's open request with this path.
        ui.openAnswers.push_back(viaWindow + "/" + c.name);
        LoadTemplate(workspace, ui);
        // If loading failed there is nothing to generate, so the case stops here instead of
        // comparing empty results.
        ASSERT_FALSE(workspace.workBitmap.empty());
        RunColourCommand(workspace, ui, ColourCommand::SwapBgr);
        Generate(workspace, ui);

        Options options;
        options.action = Action::Generate;
        options.mode = c.mode;
        // The same single SwapBgr edit the window path applied, so both paths start from the same
        // working picture.
        options.edits = {ColourCommand::SwapBgr};
        options.templates = {viaCli + "/" + c.name};
        EXPECT_EQ(run(options), 0);

        const auto expected = outputsIn(viaWindow, c.name);
        // Without this check, two runs that wrote nothing would compare equal as two empty maps.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(outputsIn(viaCli, c.name), expected);
    }
}

TEST_F(CliBatch, ABrokenTemplateFailsAloneAndTheOthersAreMade) {
    const std::string dir = folder("batch");
    saveBmpFile(dir + "/one.bmp", tessivo::testing::Gradient(20, 10));
    // The bytes start like a JPEG but are not one, so decoding fails after the file has been
    // opened.
    writeFileAtomic(dir + "/broken.jpg", std::string("\xFF\xD8\xFF\xE0 not really a jpeg"));
    saveBmpFile(dir + "/two.bmp", tessivo::testing::Gradient(10, 20));
    Options options;
    options.action = Action::Generate;
    options.mode = 1;
    options.templates = {dir + "/one.bmp", dir + "/broken.jpg", dir + "/missing.bmp",
                         dir + "/two.bmp"};
    std::string errors;
    // One bad or missing template makes the whole run return 1, yet the good ones before and after
    // it are still written.
    EXPECT_EQ(run(options, &errors), 1);
    // A 5-byte header plus 720 × 576 pixel bytes, a full frame even though the template is only 20
    // × 10.
    EXPECT_EQ(fileSizeOf(dir + "/one.raw"), 5 + 720 * 576);
    // 768 bytes, 256 palette entries of three bytes each.
    EXPECT_EQ(fileSizeOf(dir + "/two.pal"), 768);
    // fileSizeOf gives -1 for an absent file, so nothing was left behind for the broken template.
    EXPECT_EQ(fileSizeOf(dir + "/broken.raw"), -1);
    EXPECT_NE(errors.find("Fehler: "), std::string::npos) << errors;
    EXPECT_NE(errors.find("missing.bmp"), std::string::npos) << errors;
}

TEST_F(CliBatch, ExportsTheWorkingPicture) {
    const std::string dir = folder("export");
    saveBmpFile(dir + "/in.bmp", tessivo::testing::Gradient(30, 30));
    Options options;
    options.action = Action::Export;
    // In mode 8 the working picture is 64 × 64 whatever the template size, as the 4101-byte radar
    // file below also shows.
    options.mode = 8;
    options.templates = {dir + "/in.bmp"};
    options.exportPath = dir + "/out.bmp";
    EXPECT_EQ(run(options), 0);
    const Bitmap exported = loadBmpFile(dir + "/out.bmp");
    EXPECT_EQ(exported.width(), 64);
    EXPECT_EQ(exported.height(), 64);
}

TEST_F(CliBatch, UploadsAPairToALoopbackServer) {
    TemporaryFolder remote;
    ::mkdir((remote.path() + "/icons").c_str(), 0755);
    // The loopback server serves the remote folder with user root and password geheim, and logs to
    // the work folder.
    tessivo::testing::LoopbackFtpServer server(remote.path(), "root", "geheim",
                                               work.path() + "/ftp.log");
    const std::string dir = folder("upload");
    writeFileAtomic(dir + "/bild.raw", std::string(5 + 720 * 576, '\x12'));
    writeFileAtomic(dir + "/bild.pal", std::string(768, '\x34'));
    // The password file ends in a newline, yet the login succeeds, so that newline is not taken as
    // part of the password.
    writeFileAtomic(dir + "/pw", std::string("geheim\n"));
    environment.ftp.port = server.port();
    environment.ftp.waitLimitMs = 5000;
    // The Shutdown target is uploaded into the folder named by pathShutdown.
    environment.settings.pathShutdown = "/icons";

    Options options;
    options.action = Action::Upload;
    options.target = UploadTarget::Shutdown;
    // Only the RAW file is named; the PAL file with the same base name is uploaded too, as the
    // check below shows.
    options.uploadFile = dir + "/bild.raw";
    options.host = "127.0.0.1";
    options.passwordFile = dir + "/pw";
    std::string errors;
    EXPECT_EQ(run(options, &errors), 0) << errors;
    // The remote copies are renamed after the target, here shutdown.raw and shutdown.pal.
    EXPECT_EQ(readFile(remote.path() + "/icons/shutdown.raw"), readFile(dir + "/bild.raw"));
    EXPECT_EQ(readFile(remote.path() + "/icons/shutdown.pal"), readFile(dir + "/bild.pal"));
    // The password must never show up in the printed progress or errors.
    EXPECT_EQ(errors.find("geheim"), std::string::npos);

    writeFileAtomic(dir + "/pw", std::string("falsch\n"));
    // Same options and server, but a wrong password, so the run fails with status 1.
    EXPECT_EQ(run(options, &errors), 1);
}

TEST(CliProgram, ExitStatusOfUsageErrorsAndHelp) {
    const std::string cli = std::string(TESSIVO_BINARY_DIR) + "/app/qt/tessivo-cli";
    const auto status = [&](const std::string& args) {
        // Output is thrown away; a process ended by a signal is reported as -1 rather than as an
        // exit code.
        const int raw = std::system((cli + " " + args + " >/dev/null 2>&1").c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    EXPECT_EQ(status("--help"), 0);
    // Usage errors exit with 2, kept apart from the 1 of a run that fails on a file.
    EXPECT_EQ(status(""), 2);
    // Sepia is rejected as a usage error in mode 3, where only the channel swaps act.
    EXPECT_EQ(status("generate --mode 3 --edit sepia x.bmp"), 2);
    EXPECT_EQ(status("generate --mode 0 /nonexistent/x.bmp"), 1);
}

TEST_F(CliBatch, RadarFramesUseAGivenPalette) {
    const std::string dir = folder("radar");
    saveBmpFile(dir + "/frame.bmp", tessivo::testing::Gradient(64, 64));
    Bytes palette(768, 0);
    palette[0] = palette[1] = palette[2] = 192; // only the transparent colour
    writeFileAtomic(dir + "/shared.pal", palette);
    Options options;
    options.action = Action::Generate;
    options.mode = 8;
    options.palette = dir + "/shared.pal";
    options.templates = {dir + "/frame.bmp"};
    EXPECT_EQ(run(options), 0);
    // With a palette given, no palette file of its own is written for the frame.
    EXPECT_EQ(fileSizeOf(dir + "/frame_radar.pal"), -1);
    const Bytes raw = readFile(dir + "/frame_radar.raw");
    // 4101 = 5 header bytes + 64 × 64 pixel bytes.
    ASSERT_EQ(raw.size(), 4101u);
    // Every colour the palette lacks is written as the transparent index.
    EXPECT_EQ(std::count(raw.begin() + 5, raw.end(), 255), 4096);
}
