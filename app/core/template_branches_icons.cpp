// Template loading in the LCD boot logo, LCD icon, framebuffer icon and radar modes.
#include "app/core/template_branches.h"
#include "formats/fb_icon.h"
#include "formats/lcd_icon.h"
#include "formats/lcd_logo.h"
#include "formats/radar_frame.h"
#include "formats/radar_palette.h"
#include "imaging/black_white.h"
#include "imaging/bmp_codec.h"
#include "imaging/fb4bit_palette.h"
#include "imaging/jpeg_codec.h"
#include "imaging/png_codec.h"
#include "imaging/quantize.h"
#include "imaging/stretch.h"

namespace tessivo {

namespace {

bool IsJpeg(const std::string& kind) {
    return kind == ".jpg" || kind == ".jpeg";
}
// The receiver's own LCD files: ".raw" or no extension at all.
bool IsLcdRaw(const std::string& kind) {
    return kind == ".raw" || kind.empty();
}

// A picture stretched to the LCD's 120 x 64 and made black and white; empty when
// the user stops the conversion.
Bitmap StretchedBlackWhite(Bitmap picture, Interaction& ui) {
    StretchToSize(picture, kLcdLogoWidth, kLcdLogoHeight);
    return ToBlackWhite(picture, ui);
}

// The boot logo fitting of a decoded picture: 236 colours, 120 x 64, black and white.
void LoadLcdPicture(Workspace& workspace, Interaction& ui, const Bitmap& picture) {
    // Quantizes to 8 bits before stretching and thresholding. A stop leaves workBitmap as
    // LoadTemplate cleared it, so ReportTemplate later only sets the no-template label and the
    // stop message stays on the status line.
    Bitmap logo = StretchedBlackWhite(Quantize8Bit(picture), ui);
    if (ui.cancelRequested())
        ui.setStatus("Abbruch durch Benutzer");
    else
        workspace.workBitmap = std::move(logo);
}

// A missing file loads nothing and sets no cancel flag; the empty workBitmap alone makes the
// report fail.
void LoadLcdBitmap(Workspace& workspace, Interaction& ui, const std::string& path) {
    if (fileExists(path))
        LoadLcdPicture(workspace, ui, loadBmpFile(path));
}

// Unlike LoadLcdPicture, it skips quantizing and stores the result even when it is empty, which
// ReportTemplate then counts as failed.
void LoadLcdPng(Workspace& workspace, Interaction& ui, const std::string& path) {
    if (path.empty() || !fileExists(path))
        return;
    workspace.workBitmap = StretchedBlackWhite(loadPngFile(path, PngTransparency::Keep), ui);
}

Bitmap DecodeBmpOrJpeg(const std::string& path, const std::string& kind) {
    return kind == ".bmp" ? loadBmpFile(path) : loadJpegFile(path);
}

// Mode 3, the "logo-lcd" boot logo. Any other kind returns before any report, so the label keeps
// LoadTemplate's waiting text.
void LoadBootLogoBranch(Workspace& workspace, Interaction& ui, const std::string& kind) {
    const std::string& path = workspace.templatePath;
    std::string what;
    if (kind == ".bmp") {
        LoadLcdBitmap(workspace, ui, path);
        what = "LCD Logo Bitmap Vorlage";
    } else if (IsJpeg(kind)) {
        LoadLcdPicture(workspace, ui, loadJpegFile(path));
        what = "LCD Logo JPEG Vorlage";
    } else if (kind == ".png") {
        // The PNG is fitted once here and, when that gives a picture, fitted again through
        // LoadLcdPicture, which also applies the stop check.
        const Bitmap bw = StretchedBlackWhite(loadPngFile(path, PngTransparency::Drop), ui);
        if (!bw.empty())
            LoadLcdPicture(workspace, ui, bw);
        what = "LCD Logo PNG Vorlage";
    } else if (IsLcdRaw(kind)) {
        Bitmap logo = ReadLcdLogo(path, ui);
        if (!logo.empty())
            workspace.workBitmap = std::move(logo);
        what = "LCD Logo RAW Vorlage";
    } else {
        return;
    }
    // Cleared for each accepted kind; on failure ReportTemplate overwrites it with the no-template
    // label.
    ui.setTemplateLabel("");
    ReportTemplate(workspace, ui, LoadedText(what, path));
}

void LoadLcdIconBranch(Workspace& workspace, Interaction& ui, const std::string& kind) {
    const std::string& path = workspace.templatePath;
    // Mode 6 is the PNG variant of the LCD icon; only it stretches to 120 x 64, and mode 5 skips
    // the stretch.
    const bool pngMode = workspace.graphicMode == 6;
    bool emptiesLabel = true;
    if (kind == ".bmp" || IsJpeg(kind)) {
        const Bitmap picture = DecodeBmpOrJpeg(path, kind);
        // An undecodable BMP or JPEG sets the cancel flag, which makes ReportTemplate fail.
        if (picture.empty()) {
            ui.setCancelRequested(true);
        } else {
            workspace.workBitmap = ToBlackWhite(Quantize8Bit(picture), ui);
            if (pngMode)
                StretchToSize(workspace.workBitmap, kLcdLogoWidth, kLcdLogoHeight);
        }
    } else if (kind == ".png" && pngMode) {
        // In mode 6 a PNG keeps its transparency and is not quantized, because it goes through
        // LoadLcdPng.
        LoadLcdPng(workspace, ui, path);
    } else if (kind == ".png") {
        workspace.workBitmap = StretchedBlackWhite(loadPngFile(path, PngTransparency::Drop), ui);
        if (workspace.workBitmap.empty())
            ui.setCancelRequested(true);
    } else if (IsLcdRaw(kind)) {
        workspace.workBitmap = ReadLcdIconRaw(path, ui);
        if (pngMode)
            StretchToSize(workspace.workBitmap, kLcdLogoWidth, kLcdLogoHeight);
        // The RAW branch alone leaves the template label as LoadTemplate set it.
        emptiesLabel = false;
    } else {
        return;
    }
    if (emptiesLabel)
        ui.setTemplateLabel("");
    ReportTemplate(workspace, ui, LoadedText("Neutrino LCD Icon", path));
}

void LoadFbIconBranch(Workspace& workspace, Interaction& ui, const std::string& kind) {
    const std::string& path = workspace.templatePath;
    std::string what;
    if (kind == ".raw") {
        // Mode 7. RAW icons are read without a file check; the other kinds need
        // RequireTemplateFile, which sets the cancel flag for a missing file.
        workspace.workBitmap = ReadFbIconRaw(path, ui);
        what = "Neutrino RAW FB Icon";
    } else if (kind == ".bmp" || IsJpeg(kind) || kind == ".png") {
        what = kind == ".bmp"   ? "Neutrino BMP FB Icon"
               : kind == ".png" ? "Neutrino PNG FB Icon"
                                : "Neutrino JPEG FB Icon";
        if (RequireTemplateFile(workspace, ui)) {
            // PNG transparency is dropped here, unlike the radar mode and the LCD PNG icon mode,
            // which keep it.
            const Bitmap picture = kind == ".png" ? loadPngFile(path, PngTransparency::Drop)
                                                  : DecodeBmpOrJpeg(path, kind);
            if (picture.empty())
                ui.setCancelRequested(true);
            else
                workspace.workBitmap = ConvertToFb4Bit(picture, ui);
        }
    } else {
        return;
    }
    ReportTemplate(workspace, ui, LoadedText(what, path));
}

// Every pixel replaced by its nearest radar colour.
void MapToRadarColours(Bitmap& frame) {
    // Reads and writes in place, row by row; the caller has already converted the frame to 32
    // bits.
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            frame.setPixel(x, y, NearestRadarColour(frame.pixel(x, y)));
}

// The other half of a RAW/PAL pair from a second run of the open dialog, which
// starts in the template's folder from now on. Returns the RAW path, empty
// when the dialog was cancelled (the load then counts as failed).
std::string LoadRadarPair(Workspace& workspace, Interaction& ui, bool rawChosen) {
    DialogMemory& memory = workspace.openDialog;
    memory.initialFolder = folderOf(workspace.templatePath);
    const auto second = ui.chooseOpenFile(
        {"Vorlage öffnen", rawChosen ? "PAL Datei (*.pal)|*.pal" : "RAW Datei (*.raw)|*.raw",
         memory.initialFolder, "", ""});
    // A cancelled dialog stores an empty file name, so the next LoadTemplate preselects nothing.
    memory.fileName = second.value_or("");
    if (!second) {
        ui.setCancelRequested(true);
        return std::string();
    }
    // The template decides which half it is: with template a.raw and chosen b.pal, a.raw is read
    // with b.pal; with template c.pal and chosen d.raw, d.raw is read with c.pal.
    const std::string& raw = rawChosen ? workspace.templatePath : *second;
    const std::string& pal = rawChosen ? *second : workspace.templatePath;
    Bitmap frame = ReadRadarRawPal(raw, pal, ui);
    if (!frame.empty())
        workspace.workBitmap = std::move(frame);
    return raw;
}

void LoadRadarBranch(Workspace& workspace, Interaction& ui, const std::string& kind) {
    // This is the name in the success text: the template for picture kinds, and the RAW path for a
    // pair, which is the template only when RAW was opened first.
    std::string named = workspace.templatePath;
    if (kind == ".raw" || kind == ".pal") {
        named = LoadRadarPair(workspace, ui, kind == ".raw");
    } else if (kind == ".bmp" || IsJpeg(kind) || kind == ".png") {
        if (RequireTemplateFile(workspace, ui)) {
            const std::string& path = workspace.templatePath;
            Bitmap frame = kind == ".bmp"   ? loadBmpFile(path)
                           : kind == ".png" ? loadPngFile(path, PngTransparency::Keep)
                                            : loadJpegFile(path);
            if (frame.empty()) {
                ui.setCancelRequested(true);
            } else {
                // The frame is stretched to a square of kRadarSide, then converted to 32 bits per
                // pixel before every pixel is mapped to the nearest radar colour.
                StretchToSize(frame, kRadarSide, kRadarSide);
                frame = frame.converted(32);
                MapToRadarColours(frame);
                workspace.workBitmap = std::move(frame);
            }
        }
    } else {
        return;
    }
    ReportTemplate(workspace, ui, LoadedText("Neutrino Radar Animation Einzelbild", named));
}

} // namespace

// Only modes 3 and 5 to 8 load here; runBranch sends exactly these, and any other mode is ignored
// without a report.
void LoadIconModeBranch(Workspace& workspace, Interaction& ui, const std::string& kind) {
    switch (workspace.graphicMode) {
    case 3:
        LoadBootLogoBranch(workspace, ui, kind);
        break;
    case 5:
    case 6:
        LoadLcdIconBranch(workspace, ui, kind);
        break;
    case 7:
        LoadFbIconBranch(workspace, ui, kind);
        break;
    case 8:
        LoadRadarBranch(workspace, ui, kind);
        break;
    default:
        break;
    }
}

} // namespace tessivo
