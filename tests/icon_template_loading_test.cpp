// "Vorlage öffnen" and "Grafik erzeugen" in the LCD boot logo, LCD icon,
// framebuffer icon and radar modes.
#include "app/core/commands.h"
#include "formats/lcd_icon.h"
#include "formats/radar_palette.h"
#include "imaging/bmp_codec.h"
#include "imaging/fb4bit_palette.h"
#include "imaging/jpeg_codec.h"
#include "support/fake_interaction.h"
#include "support/pictures.h"
#include "support/workspace_fixture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace tessivo {
namespace {

using testing::ColoursOf;
using testing::FakeInteraction;

// Template colours that the expected results are checked against.
constexpr Colour kRed = makeColour(255, 0, 0);
constexpr Colour kNavy = makeColour(0, 0, 102);
// Label text set when a load starts; it remains when a branch ends without clearing or resetting
// the label.
const char* const kLoading = "Lade Vorlage - bitte warten";

// 16 x 16: red top-left quadrant, the rest navy on the left and white on the right.
Bitmap Template() {
    Bitmap picture(16, 16, 24);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            picture.setPixel(x, y, x < 8 && y < 8 ? kRed : x < 8 ? kNavy : kWhite);
    return picture;
}

// The template as an 8-bit RGB PNG whose single transparent colour (tRNS) is red.
void SavePngWithTransparentRed(const std::string& path, const Bitmap& picture) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, picture.width(), picture.height(), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    // Only the red value is set in the tRNS colour, so exactly the pixels stored as 255,0,0 are
    // marked transparent.
    png_color_16 red{};
    red.red = 255;
    png_set_tRNS(png, info, nullptr, 0, &red);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(picture.width()) * 3);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Colour c = picture.pixel(x, y);
            row[3 * x] = redOf(c), row[3 * x + 1] = greenOf(c), row[3 * x + 2] = blueOf(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// True when every colour in the set appears in allowed; an empty set also gives true.
bool OnlyFrom(const std::set<Colour>& colours, const std::vector<Colour>& allowed) {
    return std::all_of(colours.begin(), colours.end(), [&](Colour c) {
        return std::find(allowed.begin(), allowed.end(), c) != allowed.end();
    });
}

// SetUp writes every input file into the test folder before each test; pathOf names files in that
// folder.
class IconTemplates : public testing::WorkspaceTest {
  protected:
    void SetUp() override {
        const Bitmap picture = Template();
        saveBmpFile(pathOf("icon.bmp"), picture);
        writeFileAtomic(pathOf("icon.jpg"), encodeJpeg(picture, 100));
        SavePngWithTransparentRed(pathOf("icon.png"), picture);
        writeFileAtomic(pathOf("boot_logo-lcd"), Bytes(7680, 0x80));
        writeFileAtomic(pathOf("icon_lcd.raw"), Bytes{4, 0, 2, 0, 0, 0x10, 0x01, 0x11, 0x00});
        writeFileAtomic(pathOf("arrow.raw"), Bytes{2, 0, 1, 0, 0, 0x10});
        // frame.raw and frame.pal form the radar pair. A later test rewrites frame.raw with one
        // byte fewer and expects a wrong-size error, so this length is the one the reader accepts.
        Bytes frame(4101, 0);
        frame[0] = frame[2] = 64;
        frame[4] = 255;
        writeFileAtomic(pathOf("frame.raw"), frame);
        // Every byte of the palette is 51, so any index a frame pixel uses comes out as grey
        // 51,51,51.
        writeFileAtomic(pathOf("frame.pal"), Bytes(768, 51));
    }

    // Loads `name` in `mode`; `second` answers the radar pair's second dialog.
    void Load(int mode, const std::string& name, std::optional<std::string> second = {}) {
        workspace.graphicMode = mode;
        // A fresh FakeInteraction means that the status, label, requests and cancel flag of an
        // earlier load do not carry over.
        ui = FakeInteraction();
        // The first answer picks the file and the second answers a second dialog, if one is shown;
        // nullopt stands for cancelling it.
        ui.openAnswers = {pathOf(name), second};
        LoadTemplate(workspace, ui);
    }
};

// Each case gives a mode and file, the expected size, the status text, whether the label ends
// empty, and the colours allowed. Mode 3 always gives 120 x 64. Mode 5 keeps 16 x 16 for BMP and
// JPEG but gives 120 x 64 for PNG. Mode 6 gives 120 x 64 for every kind.
TEST_F(IconTemplates, BranchTables) {
    std::vector<Colour> blackWhite{kBlack, kWhite};
    std::vector<Colour> fb(Fb4BitPalette().begin(), Fb4BitPalette().end());
    std::vector<Colour> radar(RadarPalette().begin(), RadarPalette().end());
    struct Case {
        int mode;
        const char* file;
        int width, height;
        const char* status;
        bool labelEmptied;
        const std::vector<Colour>* colours;
    } cases[] = {
        {3, "icon.bmp", 120, 64, "LCD Logo Bitmap Vorlage \"icon.bmp\" geladen", true, &blackWhite},
        {3, "icon.jpg", 120, 64, "LCD Logo JPEG Vorlage \"icon.jpg\" geladen", true, &blackWhite},
        {3, "icon.png", 120, 64, "LCD Logo PNG Vorlage \"icon.png\" geladen", true, &blackWhite},
        {3, "boot_logo-lcd", 120, 64, "LCD Logo RAW Vorlage \"boot_logo-lcd\" geladen", true,
         &blackWhite},
        {5, "icon.bmp", 16, 16, "Neutrino LCD Icon \"icon.bmp\" geladen", true, &blackWhite},
        {5, "icon.jpg", 16, 16, "Neutrino LCD Icon \"icon.jpg\" geladen", true, &blackWhite},
        {5, "icon.png", 120, 64, "Neutrino LCD Icon \"icon.png\" geladen", true, &blackWhite},
        {5, "icon_lcd.raw", 4, 2, "Neutrino LCD Icon \"icon_lcd.raw\" geladen", false, &blackWhite},
        {6, "icon.bmp", 120, 64, "Neutrino LCD Icon \"icon.bmp\" geladen", true, &blackWhite},
        {6, "icon.jpg", 120, 64, "Neutrino LCD Icon \"icon.jpg\" geladen", true, &blackWhite},
        {6, "icon.png", 120, 64, "Neutrino LCD Icon \"icon.png\" geladen", true, &blackWhite},
        {6, "icon_lcd.raw", 120, 64, "Neutrino LCD Icon \"icon_lcd.raw\" geladen", false,
         &blackWhite},
        {7, "icon.bmp", 16, 16, "Neutrino BMP FB Icon \"icon.bmp\" geladen", false, &fb},
        {7, "icon.jpg", 16, 16, "Neutrino JPEG FB Icon \"icon.jpg\" geladen", false, &fb},
        {7, "icon.png", 16, 16, "Neutrino PNG FB Icon \"icon.png\" geladen", false, &fb},
        {7, "arrow.raw", 2, 1, "Neutrino RAW FB Icon \"arrow.raw\" geladen", false, &fb},
        {8, "icon.bmp", 64, 64, "Neutrino Radar Animation Einzelbild \"icon.bmp\" geladen", false,
         &radar},
        {8, "icon.jpg", 64, 64, "Neutrino Radar Animation Einzelbild \"icon.jpg\" geladen", false,
         &radar},
        {8, "icon.png", 64, 64, "Neutrino Radar Animation Einzelbild \"icon.png\" geladen", false,
         &radar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.file);
        Load(c.mode, c.file);
        EXPECT_EQ(workspace.workBitmap.width(), c.width);
        EXPECT_EQ(workspace.workBitmap.height(), c.height);
        EXPECT_EQ(ui.status(), c.status);
        // An emptied label or the loading text still showing tells which branch ended the load.
        EXPECT_EQ(ui.label(), c.labelEmptied ? "" : kLoading);
        EXPECT_TRUE(OnlyFrom(ColoursOf(workspace.workBitmap), *c.colours));
        EXPECT_FALSE(ui.cancel);
        EXPECT_EQ(workspace.templatePath, pathOf(c.file));
    }
}

TEST_F(IconTemplates, KindsWithoutABranchLoadNothing) {
    writeFileAtomic(pathOf("arrow"), Bytes{2, 0, 1, 0, 0, 0x10});
    // Mode and file pairs for which no loading branch exists: the label keeps the loading text,
    // the status stays empty, and yet the path is recorded.
    for (const auto& [mode, file] : {std::pair{7, "arrow"}, std::pair{3, "icon.pal"},
                                     std::pair{8, "arrow"}, std::pair{7, "frame.pal"}}) {
        Load(mode, file);
        EXPECT_TRUE(workspace.workBitmap.empty()) << mode << file;
        EXPECT_EQ(ui.label(), kLoading);
        EXPECT_EQ(ui.status(), "");
        EXPECT_EQ(workspace.templatePath, pathOf(file));
    }
}

TEST_F(IconTemplates, PngTransparentColourIsKeptInRadarModeOnly) {
    // The template's pixel (0,0) is red, the transparent colour of the PNG.
    Load(7, "icon.png"); // transparency dropped: the stored red stays
    EXPECT_EQ(workspace.workBitmap.pixel(0, 0), kRed);
    Load(8, "icon.png"); // transparency kept: the stretch leaves those pixels white
    EXPECT_EQ(workspace.workBitmap.pixel(0, 0), kWhite);
    // In the 64-pixel-high radar picture, the bottom-left pixel still comes from the navy part of
    // the template.
    EXPECT_EQ(workspace.workBitmap.pixel(0, 63), kNavy);
}

TEST_F(IconTemplates, RadarPairAsksForTheOtherHalf) {
    for (const auto& [first, second] :
         {std::pair{"frame.pal", "frame.raw"}, std::pair{"frame.raw", "frame.pal"}}) {
        // The folder is set elsewhere first, to show that the second dialog opens in the folder of
        // the first file and stores that folder.
        workspace.openDialog.initialFolder = "/elsewhere";
        Load(8, first, pathOf(second));
        ASSERT_EQ(ui.openRequests.size(), 2u);
        const FileDialogRequest& request = ui.openRequests[1];
        EXPECT_EQ(request.title, "Vorlage öffnen");
        // The filter asks for whichever half of the pair was not picked first.
        EXPECT_EQ(request.filter, std::string(first) == "frame.pal" ? "RAW Datei (*.raw)|*.raw"
                                                                    : "PAL Datei (*.pal)|*.pal");
        EXPECT_EQ(request.fileName, "");
        EXPECT_EQ(request.initialFolder, folder.path());
        EXPECT_EQ(workspace.openDialog.initialFolder, folder.path());
        EXPECT_EQ(workspace.workBitmap.width(), 64);
        EXPECT_EQ(workspace.workBitmap.pixel(3, 3), makeColour(51, 51, 51));
        // The status names the raw file even when the palette was picked first, while templatePath
        // keeps the first file.
        EXPECT_EQ(ui.status(), "Neutrino Radar Animation Einzelbild \"frame.raw\" geladen");
        EXPECT_EQ(workspace.templatePath, pathOf(first));
    }

    // Cancelling the second dialog sets the cancel flag and leaves no template; the label goes
    // back to "Keine Vorlage geladen".
    Load(8, "frame.pal", std::nullopt); // second dialog cancelled
    EXPECT_TRUE(workspace.workBitmap.empty());
    EXPECT_TRUE(ui.cancel);
    EXPECT_EQ(ui.label(), "Keine Vorlage geladen");
    EXPECT_EQ(ui.status(), "");

    // One byte shorter than the file written in SetUp, which the status reports as a wrong file
    // size.
    writeFileAtomic(pathOf("frame.raw"), Bytes(4100, 0));
    Load(8, "frame.pal", pathOf("frame.raw"));
    EXPECT_EQ(ui.status(), "Fehler: RAW Vorlage \"frame.raw\" hat falsche Dateigröße");
    EXPECT_EQ(ui.label(), "Keine Vorlage geladen");
}

// For these pairs a missing file just resets the label; the mode 5 JPEG case below throws instead.
TEST_F(IconTemplates, MissingFilesEndWithoutATemplate) {
    for (const auto& [mode, file] :
         {std::pair{3, "none.bmp"}, std::pair{7, "none.bmp"}, std::pair{7, "none.png"},
          std::pair{8, "none.jpg"}, std::pair{5, "none.raw"}, std::pair{3, "none"}}) {
        Load(mode, file);
        EXPECT_TRUE(workspace.workBitmap.empty()) << mode << file;
        EXPECT_EQ(ui.label(), "Keine Vorlage geladen") << mode << file;
    }
    // Decoders raise an error for the other branches.
    workspace.graphicMode = 5;
    ui = FakeInteraction();
    ui.openAnswers = {pathOf("none.jpg")};
    EXPECT_ANY_THROW(LoadTemplate(workspace, ui));
}

// Each mode writes its output next to the template. Removing the file first shows that this run
// wrote it.
TEST_F(IconTemplates, GenerateRunsTheWriterOfTheMode) {
    const std::pair<int, const char*> writers[] = {
        {3, "icon_logo-lcd"}, {5, "icon_lcd.raw"},   {6, "icon_lcd.png"},
        {7, "icon_fb.raw"},   {8, "icon_radar.raw"},
    };
    for (const auto& [mode, output] : writers) {
        Load(mode, "icon.bmp");
        removeFile(pathOf(output));
        ui = FakeInteraction();
        Generate(workspace, ui);
        EXPECT_TRUE(fileExists(pathOf(output))) << mode;
    }
    // ui is reset before each Generate, so only the last run, in mode 8, is counted here: it asks
    // exactly one question, about using an existing palette.
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0],
              "Tessivo V1.0|Soll eine vorhandene Palette (*.pal) verwendet werden?");
}

} // namespace
} // namespace tessivo
