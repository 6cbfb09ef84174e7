#include "app/core/template_branches.h"
#include "formats/background_raw_pal.h"
#include "imaging/bmp_codec.h"
#include "imaging/quantize.h"
#include "imaging/stretch.h"

namespace tessivo {

namespace {

// The bits-per-pixel field of a BMP file: offset 28 behind an info (or
// later) header, offset 24 behind the 12-byte core header.
int bitsPerPixelOf(const Bytes& bmp) {
    if (bmp.size() < 30)
        return 0;
    const unsigned headerSize = bmp[14] | (bmp[15] << 8) | (bmp[16] << 16) | (bmp[17] << 24);
    const std::size_t at = headerSize == 12 ? 24 : 28;
    return bmp[at] | (bmp[at + 1] << 8);
}

} // namespace

void LoadScreenBitmap(Workspace& workspace, Interaction& ui, const std::string& path) {
    if (!fileExists(path))
        return;
    const Bytes bmp = readFile(path);
    LoadScreenBitmap(workspace, ui, decodeBmp(bmp, fileNameOf(path)), bitsPerPixelOf(bmp));
}

void LoadScreenBitmap(Workspace& workspace, Interaction& ui, Bitmap picture, int fileBitsPerPixel) {
    StretchToSize(picture, kBackgroundWidth, kBackgroundHeight);
    // An 8-bit file keeps its own colours.
    if (fileBitsPerPixel != 8)
        picture = Quantize8Bit(picture);
    if (ui.cancelRequested()) {
        ui.setStatus("Abbruch durch Benutzer");
        return;
    }
    workspace.workBitmap = std::move(picture);
}

Bitmap ThroughTemporaryBmp(Bitmap picture) {
    picture.setTransparentColour(std::nullopt);
    return picture;
}

} // namespace tessivo
