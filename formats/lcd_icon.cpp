/*
 * Writes and reads LCD icon RAW files and writes their PNG form. Results go to the status line,
 * and the interaction's cancel flag tells callers of the RAW functions whether they failed. RAW
 * data goes through PackIconRaw and UnpackIconRaw; the PNG bytes come from EncodeLcdIconPng.
 */
#include "formats/lcd_icon.h"

#include "formats/icon_raw.h"
#include "formats/writer_support.h"

namespace tessivo {

void WriteLcdIconRaw(const Bitmap& picture, const std::string& templatePath, Interaction& ui) {
    // Cleared first, so a flag set on return was set by this call.
    ui.setCancelRequested(false);
    if (templatePath.empty() || picture.empty()) {
        ui.setCancelRequested(true);
        return;
    }
    const std::string path = replaceExtension(templatePath, "_lcd.raw");
    // Transparent index 0 and pad value 0, so the padding column of an odd width reads back as
    // black.
    const Bytes file = PackIconRaw(picture.width(), picture.height(), 0, 0, [&](int x, int y) {
        return picture.pixel(x, y) != kBlack ? 1u : 0u;
    });
    writeFileAtomic(path, file);
    // Success is judged by the file being present after the write, not by the write call itself.
    if (fileExists(path))
        ui.setStatus("Neutrino LCD Icon (RAW) " + Quoted(fileNameOf(path)) + " gespeichert");
    else
        ui.setCancelRequested(true);
}

void WriteLcdIconPng(const Bitmap& picture, const std::string& templatePath, Interaction& ui) {
    if (templatePath.empty() || picture.empty())
        return;
    const std::string path = replaceExtension(templatePath, "_lcd.png");
    const Bytes file = EncodeLcdIconPng(picture);
    if (!file.empty())
        writeFileAtomic(path, file);
    const std::string name = Quoted(fileNameOf(path));
    if (!file.empty() && fileExists(path))
        ui.setStatus("PNG LCD Logo " + name + " erzeugt");
    else
        ui.setStatus("Fehler: PNG LCD Logo konnte " + name + " nicht erzeugt werden");
    // Cleared whatever the outcome, so a failed PNG shows only on the status line.
    ui.setCancelRequested(false);
}

Bitmap ReadLcdIconRaw(const std::string& path, Interaction& ui) {
    ui.setCancelRequested(false);
    if (path.empty() || !fileExists(path))
        return Bitmap();
    const Bytes file = readFile(path);
    const RawImageHeader header = RawImageHeader::parse(file);
    // Pixels the file does not cover (the last column of an odd width, the end of
    // a short file) stay black.
    Bitmap icon(header.width, header.height, 8);
    // Events are pumped before every byte so a cancel from the window can stop the read. A stopped
    // read returns an empty picture with the flag still set.
    const bool complete = UnpackIconRaw(
        file, header,
        [&] {
            ui.processEvents();
            return !ui.cancelRequested();
        },
        [&](int x, int y, unsigned value) {
            // Only the header's transparent index maps to black. With index 0, as WriteLcdIconRaw
            // writes it, value 1 becomes white.
            icon.setPixel(x, y, value == header.transparentIndex ? kBlack : kWhite);
        });
    return complete ? icon : Bitmap();
}

} // namespace tessivo
