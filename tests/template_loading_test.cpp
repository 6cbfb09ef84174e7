#include "app/core/commands.h"
#include "formats/background_raw_pal.h"
#include "imaging/file_io.h"
#include "support/fake_interaction.h"

#include <gtest/gtest.h>

using namespace tessivo;
using tessivo::testing::FakeInteraction;

namespace {

class TemplateLoading : public ::testing::Test {
  protected:
    TemporaryFolder folder;
    Workspace workspace;
    FakeInteraction ui;

    void SetUp() override {
        workspace.programFolder = folder.path();
        workspace.tempFolder = folder.path();
    }
    std::string pathOf(const std::string& name) const { return folder.path() + "/" + name; }

    // Loads `path` in `mode` with a fresh fake window.
    void load(int mode, const std::string& path) {
        workspace.graphicMode = mode;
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
    for (const auto& [mode, filter] : filters) {
        workspace.graphicMode = mode;
        LoadTemplate(workspace, ui);
        EXPECT_EQ(ui.openRequests.back().filter, filter) << mode;
        EXPECT_EQ(ui.openRequests.back().title, "Vorlage öffnen");
    }
    EXPECT_EQ(ui.openRequests.front().initialFolder, folder.path());
    EXPECT_EQ(ui.openRequests.front().fileName, "");

    // The initial folder, once set, is kept; the file chosen last is offered again.
    workspace.openDialog.initialFolder = "/anderswo";
    load(0, pathOf("fehlt.xyz"));
    load(0, pathOf("noch.xyz"));
    EXPECT_EQ(ui.openRequests.back().initialFolder, "/anderswo");
    EXPECT_EQ(ui.openRequests.back().fileName, pathOf("fehlt.xyz"));
}

TEST_F(TemplateLoading, CancelledDialogLeavesNoTemplate) {
    workspace.templatePath = pathOf("alt.bmp");
    workspace.workBitmap = Bitmap(720, 576, 24);
    ui.cancel = true;
    ui.statuses.push_back("vorher");
    LoadTemplate(workspace, ui);
    EXPECT_TRUE(workspace.workBitmap.empty());
    EXPECT_EQ(workspace.templatePath, "");
    EXPECT_FALSE(ui.cancel);
    EXPECT_EQ(ui.label(), "Keine Vorlage geladen");
    EXPECT_EQ(ui.status(), "vorher");
}

TEST_F(TemplateLoading, KindWithoutBranchLoadsNothing) {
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
    WriteBackgroundRawPal(picture, pathOf("paar.bmp"), 1, "Radiomode Hintergrund", ui);

    load(1, pathOf("anders.pal"));
    EXPECT_TRUE(workspace.workBitmap.empty());
    EXPECT_EQ(workspace.templatePath, pathOf("anders.pal"));
    EXPECT_EQ(ui.status(), "Fehler: RAW Vorlage \"anders.raw\" nicht gefunden");
    EXPECT_EQ(ui.label(), "Keine Vorlage geladen");
    EXPECT_TRUE(ui.cancel);

    load(1, pathOf("paar.PAL"));
    EXPECT_EQ(workspace.workBitmap.pixel(3, 3), makeColour(100, 50, 0));
    EXPECT_EQ(workspace.templatePath, pathOf("paar.PAL"));
    EXPECT_EQ(ui.status(), "Radiomode Hintergrund RAW/PAL Vorlage \"paar.PAL\" geladen");
    EXPECT_FALSE(ui.cancel);
}

} // namespace
