/*
 * Tests ExportBitmap on a Workspace through the WorkspaceTest fixture's ui, folder and pathOf.
 * SetUp gives a template path and an 8-bit 720 x 576 work picture with one green pixel. The tests
 * cover doing nothing, a cancelled save dialog, a successful write with the dialog remembering the
 * file, and a write error that still leaves the busy state.
 */
#include "app/core/commands.h"
#include "imaging/bmp_codec.h"
#include "imaging/error.h"
#include "imaging/file_io.h"
#include "support/workspace_fixture.h"

#include <gtest/gtest.h>

using namespace tessivo;

namespace {

class BitmapExport : public tessivo::testing::WorkspaceTest {
  protected:
    void SetUp() override {
        workspace.templatePath = pathOf("vorlage.jpg");
        workspace.workBitmap = Bitmap(720, 576, 8);
        workspace.workBitmap.setPalette({kBlack, makeColour(10, 200, 30)});
        workspace.workBitmap.row(5)[7] = 1;
    }
};

TEST_F(BitmapExport, DoesNothingWithoutATemplate) {
    Workspace cleared = workspace;
    cleared.templatePath.clear();
    Workspace failedLoad = workspace;
    failedLoad.workBitmap = Bitmap();
    // A cleared template path and an empty work picture each stop the export before any dialog,
    // busy state or status, even though a save answer is queued.
    for (Workspace* w : {&cleared, &failedLoad}) {
        ui.saveAnswers.push_back(pathOf("x.bmp"));
        ExportBitmap(*w, ui);
    }
    EXPECT_EQ(ui.busyEnters, 0);
    EXPECT_TRUE(ui.saveRequests.empty());
    EXPECT_TRUE(ui.statuses.empty());
}

TEST_F(BitmapExport, CancelledDialogEmptiesTheStatusLine) {
    ui.statuses.push_back("vorher");
    // No save answer is queued, so the fake dialog acts as cancelled.
    ExportBitmap(workspace, ui);
    ASSERT_EQ(ui.saveRequests.size(), 1u);
    const FileDialogRequest& request = ui.saveRequests[0];
    EXPECT_EQ(request.title, "Vorlage als Bitmap exportieren");
    EXPECT_EQ(request.filter, "Bitmap (*.bmp)|*.bmp;");
    EXPECT_EQ(request.defaultExtension, ".bmp");
    // With no folder stored, the dialog starts in the fixture folder.
    EXPECT_EQ(request.initialFolder, folder.path());
    EXPECT_EQ(ui.status(), "");
    EXPECT_EQ(ui.busyEnters, 1);
    EXPECT_FALSE(ui.busy);
}

TEST_F(BitmapExport, ReplacesAnExistingFileWithThePicture) {
    const std::string path = pathOf("export.bmp");
    writeFileAtomic(path, std::string("alte Datei"));
    workspace.saveDialog.initialFolder = "/woanders";
    ui.saveAnswers.push_back(path);
    ExportBitmap(workspace, ui);
    EXPECT_EQ(loadBmpFile(path), workspace.workBitmap);
    EXPECT_EQ(ui.status(), "Bitmap \"" + path + "\" exportiert");
    EXPECT_EQ(ui.saveRequests[0].initialFolder, "/woanders");
    // Exporting does not change the template path.
    EXPECT_EQ(workspace.templatePath, pathOf("vorlage.jpg"));
    EXPECT_FALSE(ui.busy);

    ui.saveAnswers.push_back(path);
    ExportBitmap(workspace, ui);
    // The second dialog proposes the file that was just written.
    EXPECT_EQ(ui.saveRequests[1].fileName, path);
}

TEST_F(BitmapExport, UnwritablePathRaisesAndLeavesTheBusyState) {
    ui.saveAnswers.push_back(pathOf("gibt/es/nicht.bmp"));
    EXPECT_THROW(ExportBitmap(workspace, ui), Error);
    EXPECT_EQ(ui.busyEnters, 1);
    // The busy state is left even though the write throws.
    EXPECT_EQ(ui.busyLeaves, 1);
}

} // namespace
