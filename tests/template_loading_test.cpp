/*
 * Tests LoadTemplate through a fake window. Each test sets the workspace's graphic mode and queues
 * the file that the open dialog answers with. It then checks the work bitmap, the remembered
 * template path, the label and the status line. Files are written into the fixture's private
 * folder. When ImageMagick is installed it makes files that the project's own encoders do not, and
 * the tests that need it are skipped otherwise. The cases cover the dialog filter of each mode,
 * cancelling, a file kind that loads nothing, RAW/PAL pairs, stretching and colour reduction, PNG
 * transparency, and missing and damaged files.
 */
#include "app/core/commands.h"
#include "formats/background_raw_pal.h"
#include "imaging/bmp_codec.h"
#include "imaging/error.h"
#include "imaging/file_io.h"
#include "imaging/jpeg_codec.h"
#include "support/image_magick.h"
#include "support/workspace_fixture.h"

#include "support/pictures.h"

#include <gtest/gtest.h>

#include <set>

using namespace tessivo;
using tessivo::testing::FakeInteraction;

namespace {

// 250 distinct colours, one per pixel of a 25 x 10 picture.
Bitmap manyColours(int bitsPerPixel) {
    // Colour i is (i, 7i mod 256, 255 - i). The red channel alone differs for each i, so all 250
    // colours are distinct; for example, i = 40 gives (40, 24, 215).
    std::vector<Colour> palette;
    for (int i = 0; i < 250; ++i)
        palette.push_back(makeColour(i, (i * 7) % 256, 255 - i));
    // The picture is built as 8-bit palette indices, one index per pixel in reading order, and
    // then converted to the requested depth.
    Bitmap picture(25, 10, 8);
    picture.setPalette(palette);
    for (int i = 0; i < 250; ++i)
        picture.row(i / 25)[i % 25] = static_cast<std::uint8_t>(i);
    return picture.converted(bitsPerPixel);
}

class TemplateLoading : public tessivo::testing::WorkspaceTest {
  protected:
    // Loads `path` in `mode` with a fresh fake window.
    void load(int mode, const std::string& path) {
        workspace.graphicMode = mode;
        // A fresh FakeInteraction drops the requests, statuses and cancel flag of the previous
        // load, so each check sees only this load.
        ui = FakeInteraction();
        ui.openAnswers.push_back(path);
        LoadTemplate(workspace, ui);
    }
};

TEST_F(TemplateLoading, DialogGetsTheModesFilterAndRemembersFolderAndFile) {
    const std::string backgrounds =
        "Alle unterstützen Grafik Vorlagen|*.bmp;*.jpg;*.jpeg;*.png;*.pal;*.raw;|Bitmap "
        "(*.bmp)|*.bmp|JPEG (*.jpg, *.jpeg)|*.jpg;*.jpeg|PNG Portable Network Graphic "
        "(*.png)|*.png|RAW Datei (*.raw)|*.raw|PAL Datei (*.pal)|*.pal";
    const std::string icons =
        "Alle unterstützen Grafik Vorlagen|*.bmp;*.jpg;*.jpeg;*.png;*.raw;|Bitmap "
        "(*.bmp)|*.bmp|JPEG (*.jpg, *.jpeg)|*.jpg;*.jpeg|PNG Portable Network Graphic "
        "(*.png)|*.png|RAW Datei (*.raw)|*.raw|Alle Dateien|*.*";
    const std::pair<int, std::string> filters[] = {
        {0, backgrounds},
        {2, backgrounds},
        {4, "Alle unterstützen Grafik Vorlagen|*.bmp;*.jpg;*.jpeg;*.png;|Bitmap (*.bmp)|*.bmp|"
            "JPEG (*.jpg, *.jpeg)|*.jpg;*.jpeg|PNG Portable Network Graphic (*.png)|*.png"},
        {5, icons},
        {7, icons},
        {6, "Alle unterstützen Grafik Vorlagen|*.bmp;*.jpg;*.jpeg;*.raw;*.png|Bitmap (*.bmp)|"
            "*.bmp|JPEG (*.jpg, *.jpeg)|*.jpg;*.jpeg|PNG (*.png)|*.png|RAW Datei (*.raw)|*.raw|"
            "Alle Dateien|*.*"},
    };
    // No answer is queued in this loop, and only the request that the dialog receives is checked.
    // Modes 0 and 2 share one filter, and modes 5 and 7 share another.
    for (const auto& [mode, filter] : filters) {
        workspace.graphicMode = mode;
        LoadTemplate(workspace, ui);
        EXPECT_EQ(ui.openRequests.back().filter, filter) << mode;
        EXPECT_EQ(ui.openRequests.back().title, "Vorlage öffnen");
    }
    // The first request starts in the program folder, which the fixture set to its private folder.
    EXPECT_EQ(ui.openRequests.front().initialFolder, folder.path());
    EXPECT_EQ(ui.openRequests.front().fileName, "");

    // The initial folder, once set, is kept; the file chosen last is offered again.
    workspace.openDialog.initialFolder = "/anderswo";
    load(0, pathOf("fehlt.xyz"));
    load(0, pathOf("noch.xyz"));
    EXPECT_EQ(ui.openRequests.back().initialFolder, "/anderswo");
    // The file chosen by the first of the two loads is offered by the second load's request.
    EXPECT_EQ(ui.openRequests.back().fileName, pathOf("fehlt.xyz"));
}

TEST_F(TemplateLoading, CancelledDialogLeavesNoTemplate) {
    workspace.templatePath = pathOf("alt.bmp");
    workspace.workBitmap = Bitmap(720, 576, 24);
    ui.cancel = true;
    ui.statuses.push_back("vorher");
    LoadTemplate(workspace, ui);
    // Cancelling clears the earlier bitmap and path, resets the cancel flag and leaves the status
    // line as it was.
    EXPECT_TRUE(workspace.workBitmap.empty());
    EXPECT_EQ(workspace.templatePath, "");
    EXPECT_FALSE(ui.cancel);
    EXPECT_EQ(ui.label(), "Keine Vorlage geladen");
    EXPECT_EQ(ui.status(), "vorher");
}

TEST_F(TemplateLoading, KindWithoutBranchLoadsNothing) {
    // In mode 4, a .raw file has its path remembered but loads nothing, and the status line is set
    // to an empty string once.
    load(4, pathOf("bild.raw"));
    EXPECT_TRUE(workspace.workBitmap.empty());
    EXPECT_EQ(workspace.templatePath, pathOf("bild.raw"));
    EXPECT_EQ(ui.label(), "Lade Vorlage - bitte warten");
    EXPECT_EQ(ui.statuses, std::vector<std::string>{""});
}

TEST_F(TemplateLoading, RawPalPairLoadsFromEitherFile) {
    writeFileAtomic(pathOf("paar.bmp"), std::string("BM"));
    Bitmap picture(720, 576, 24);
    picture.fill(makeColour(100, 50, 0));
    // The pair is written under the base name paar, which the later load of paar.PAL relies on.
    WriteBackgroundRawPal(picture, pathOf("paar.bmp"), 1, "Radiomode Hintergrund", ui);

    // A .pal file whose .raw partner is missing names the missing RAW file in the status and sets
    // the cancel flag.
    load(1, pathOf("anders.pal"));
    EXPECT_TRUE(workspace.workBitmap.empty());
    EXPECT_EQ(workspace.templatePath, pathOf("anders.pal"));
    EXPECT_EQ(ui.status(), "Fehler: RAW Vorlage \"anders.raw\" nicht gefunden");
    EXPECT_EQ(ui.label(), "Keine Vorlage geladen");
    EXPECT_TRUE(ui.cancel);

    // An upper-case extension is still recognised, and the status names the file as the user gave
    // it.
    load(1, pathOf("paar.PAL"));
    EXPECT_EQ(workspace.workBitmap.pixel(3, 3), makeColour(100, 50, 0));
    EXPECT_EQ(workspace.templatePath, pathOf("paar.PAL"));
    EXPECT_EQ(ui.status(), "Radiomode Hintergrund RAW/PAL Vorlage \"paar.PAL\" geladen");
    EXPECT_FALSE(ui.cancel);
}

TEST_F(TemplateLoading, JpegIsStretchedTo720x576AndQuantised) {
    // Left half red, right half blue, 1000 x 100: the aspect ratio is not kept.
    Bitmap photo(1000, 100, 24);
    photo.fill(makeColour(220, 20, 20));
    for (int y = 0; y < 100; ++y)
        for (int x = 500; x < 1000; ++x)
            photo.setPixel(x, y, makeColour(20, 20, 220));
    writeFileAtomic(pathOf("Foto.JPEG"), encodeJpeg(photo, 95));

    load(0, pathOf("Foto.JPEG"));
    const Bitmap& picture = workspace.workBitmap;
    // After stretching, column 100 maps to about 100 * 1000 / 720 = 139, in the red half, and
    // column 620 maps to about 861, in the blue half.
    ASSERT_EQ(picture.width(), 720);
    ASSERT_EQ(picture.height(), 576);
    EXPECT_EQ(picture.bitsPerPixel(), 8);
    // Reducing to 8 bits leaves at most 236 colours.
    EXPECT_LE(tessivo::testing::ColoursOf(picture).size(), 236u);
    EXPECT_GT(redOf(picture.pixel(100, 570)), 150u);
    EXPECT_GT(blueOf(picture.pixel(620, 5)), 150u);
    EXPECT_EQ(ui.status(), "Shutdown Hintergrund JPEG Vorlage \"Foto.JPEG\" geladen");
    EXPECT_EQ(ui.label(), "Lade Vorlage - bitte warten");
    EXPECT_EQ(workspace.templatePath, pathOf("Foto.JPEG"));
}

TEST_F(TemplateLoading, OnlyAn8BitBmpKeepsItsOwnColours) {
    const std::set<Colour> own = tessivo::testing::ColoursOf(manyColours(8));
    writeFileAtomic(pathOf("acht.bmp"), encodeBmp(manyColours(8)));
    writeFileAtomic(pathOf("voll.bmp"), encodeBmp(manyColours(24)));

    // The 8-bit file keeps all 250 of its own colours in mode 0. The 24-bit file loaded in mode 4
    // is stretched and reduced instead.
    load(0, pathOf("acht.bmp"));
    EXPECT_EQ(tessivo::testing::ColoursOf(workspace.workBitmap), own);
    EXPECT_EQ(ui.status(), "Shutdown Hintergrund Bitmap Vorlage \"acht.bmp\" geladen");
    load(4, pathOf("voll.bmp"));
    EXPECT_EQ(workspace.workBitmap.width(), 720);
    EXPECT_LE(tessivo::testing::ColoursOf(workspace.workBitmap).size(), 236u);
    EXPECT_EQ(ui.status(), "Boot Logo Bitmap Vorlage \"voll.bmp\" geladen");

    // The bits per pixel sit elsewhere in a file with the old 12-byte core header.
    REQUIRE_IMAGE_MAGICK();
    // "-type palette" with the BMP2 prefix makes convert write a palette BMP with a 12-byte core
    // header. In mode 2 it must still keep the 250 colours.
    ASSERT_TRUE(tessivo::testing::runConvert(
        {pathOf("voll.bmp"), "-type", "palette", "BMP2:" + pathOf("kern.bmp")}));
    load(2, pathOf("kern.bmp"));
    EXPECT_EQ(tessivo::testing::ColoursOf(workspace.workBitmap), own);
}

TEST_F(TemplateLoading, PngTransparentColourDoesNotSurviveTheBmpRoundTrip) {
    REQUIRE_IMAGE_MAGICK();
    // Makes a 4 x 4 red PNG8 whose pixel (1, 1) is blue and then marked transparent.
    ASSERT_TRUE(tessivo::testing::runConvert({"-size", "4x4", "xc:red", "-fill", "blue", "-draw",
                                              "point 1 1", "-transparent", "blue",
                                              "PNG8:" + pathOf("logo.png")}));
    // The backgrounds keep the PNG's transparent colour and the boot logo drops
    // it, but either way the pixels arrive in their stored colour.
    for (int mode : {0, 4}) {
        load(mode, pathOf("logo.png"));
        // Pixel (200, 200) scales back to (1, 1) of the 4 x 4 picture, because 200 * 4 / 720
        // rounds down to 1.
        EXPECT_EQ(workspace.workBitmap.pixel(200, 200), makeColour(0, 0, 255)) << mode;
        EXPECT_EQ(workspace.workBitmap.pixel(0, 0), makeColour(255, 0, 0)) << mode;
    }
    EXPECT_EQ(ui.status(), "Boot Logo PNG Vorlage \"logo.png\" geladen");
    EXPECT_EQ(ui.label(), "Lade Vorlage - bitte warten");
    // In mode 1 the label is left empty, while modes 0 and 4 leave the waiting label.
    load(1, pathOf("logo.png"));
    EXPECT_EQ(ui.status(), "Radiomode Hintergrund PNG Vorlage \"logo.png\" geladen");
    EXPECT_EQ(ui.label(), "");
}

TEST_F(TemplateLoading, MissingBmpLoadsNothingQuietly) {
    // In mode 4 a missing BMP gives no error and no status, only the "no template" label.
    load(4, pathOf("fehlt.bmp"));
    EXPECT_TRUE(workspace.workBitmap.empty());
    EXPECT_EQ(ui.status(), "");
    EXPECT_EQ(ui.label(), "Keine Vorlage geladen");
}

TEST_F(TemplateLoading, DamagedFilesRaiseAnErrorNamingTheFile) {
    Bytes bmp = encodeBmp(manyColours(24));
    const Bytes jpeg = encodeJpeg(manyColours(24), 90);
    struct Case {
        std::string name;
        Bytes data;
    };
    // The cases are a BMP cut after 60 bytes, a JPEG cut to a third, JPEG data named .png, an
    // empty .jpeg and a .png that is never written.
    const Case cases[] = {
        {"kaputt.bmp", Bytes(bmp.begin(), bmp.begin() + 60)},
        {"kurz.jpg", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 3)},
        {"falsch.png", jpeg},
        {"leer.jpeg", {}},
        {"fehlt.png", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.name != "fehlt.png")
            writeFileAtomic(pathOf(c.name), c.data);
        workspace.graphicMode = 0;
        ui = FakeInteraction();
        ui.openAnswers.push_back(pathOf(c.name));
        try {
            LoadTemplate(workspace, ui);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            // Each error message must contain the file's name.
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
        }
        EXPECT_TRUE(workspace.workBitmap.empty());
        // The chosen path is remembered even when loading fails.
        EXPECT_EQ(workspace.templatePath, pathOf(c.name));
        EXPECT_EQ(ui.label(), "Keine Vorlage geladen");
    }
}

} // namespace
