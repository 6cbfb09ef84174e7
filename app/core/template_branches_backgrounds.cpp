/*
 * Loads a template for the three background modes and the "logo-fb" boot logo (mode 4), chosen by
 * file kind. BMP goes straight to LoadScreenBitmap, JPEG and PNG are decoded and passed through
 * ThroughTemporaryBmp first, and RAW/PAL is read only for the backgrounds. Each accepted kind ends
 * in ReportTemplate, with a caption built from the mode's prefix.
 */
#include "app/core/template_branches.h"
#include "formats/background_raw_pal.h"
#include "imaging/jpeg_codec.h"
#include "imaging/png_codec.h"

namespace tessivo {

void LoadBackgroundModeBranch(Workspace& workspace, Interaction& ui, const std::string& kind) {
    const std::string& path = workspace.templatePath;
    const bool bootLogo = workspace.graphicMode == 4;
    // Mode 4's entry in kModeCaptions is not used here; its messages say "Boot Logo".
    const std::string prefix = bootLogo ? "Boot Logo" : kModeCaptions[workspace.graphicMode];
    if (kind == ".bmp") {
        LoadScreenBitmap(workspace, ui, path);
        ReportTemplate(workspace, ui, LoadedText(prefix + " Bitmap Vorlage", path));
    } else if (kind == ".jpg" || kind == ".jpeg") {
        Bitmap jpeg = ThroughTemporaryBmp(loadJpegFile(path));
        const int bitsPerPixel = jpeg.bitsPerPixel();
        LoadScreenBitmap(workspace, ui, std::move(jpeg), bitsPerPixel);
        ReportTemplate(workspace, ui, LoadedText(prefix + " JPEG Vorlage", path));
    } else if (kind == ".png") {
        // The boot logo drops transparency; the backgrounds keep a transparent
        // colour, which the BMP round trip does not carry on.
        Bitmap png = ThroughTemporaryBmp(
            loadPngFile(path, bootLogo ? PngTransparency::Drop : PngTransparency::Keep));
        const int bitsPerPixel = png.bitsPerPixel();
        LoadScreenBitmap(workspace, ui, std::move(png), bitsPerPixel);
        if (!bootLogo)
            ui.setTemplateLabel("");
        ReportTemplate(workspace, ui, LoadedText(prefix + " PNG Vorlage", path));
    } else if (!bootLogo && (kind == ".pal" || kind == ".raw")) {
        Bitmap picture = ReadBackgroundRawPal(path, workspace.graphicMode, ui);
        // An empty read leaves workBitmap empty, as LoadTemplate left it, so ReportTemplate then
        // shows the no-template label.
        if (!picture.empty())
            workspace.workBitmap = std::move(picture);
        ReportTemplate(workspace, ui, LoadedText(prefix + " RAW/PAL Vorlage", path));
    }
}

} // namespace tessivo
