#pragma once
// The shutdown, radio-mode and scan backgrounds as RAW/PAL pairs.
//   RAW: RawImageHeader (720, 576, transparent index 255), then 414720 bytes,
//        one per pixel, rows top-down: the pixel's palette position plus the
//        mode's index offset (0, 18, 37), modulo 256.
//   PAL: the PaletteTable, 768 bytes, positions without offset.
// Radio mode and scan store every channel dimmed to 70 %; black is stored as
// (1,1,1) in every mode.
#include "imaging/bitmap.h"
#include "imaging/interaction.h"

#include "imaging/file_io.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tessivo {

constexpr int kBackgroundWidth = 720;
constexpr int kBackgroundHeight = 576;
constexpr std::int64_t kBackgroundRawSize = 5 + kBackgroundWidth * kBackgroundHeight;

// Trunc(c * percent / 100) and Trunc(c * 100 / percent), exact, clamped to 0..255.
std::uint8_t ScalePercent(std::uint8_t channel, int percent);
std::uint8_t UnscalePercent(std::uint8_t channel, int percent);

// The two passes of the writer (colour survey, then pixels) with their
// status texts and cancel points; nothing when the user cancelled.
struct BackgroundFiles {
    Bytes pal;
    Bytes raw;
};
std::optional<BackgroundFiles> EncodeBackgroundRawPal(const Bitmap& picture, int graphicMode,
                                                      Interaction& ui);

// Writes "<template>.pal" and "<template>.raw" from the picture for mode 0, 1
// or 2 (`caption` is the mode's caption). Does nothing without a template file
// or picture. Always writes 720 x 576 pixels; pixels outside a smaller
// picture count as black. Nothing is written when the user cancels; each
// file is replaced atomically. Leaves the cancel flag cleared.
void WriteBackgroundRawPal(const Bitmap& picture, const std::string& templatePath, int graphicMode,
                           const std::string& caption, Interaction& ui);

// Reads the pair named after the template path (either file of the pair may be
// the template). Returns the 720 x 576 picture, or an empty one with the
// cancel flag set when a file is missing or of the wrong size or the user
// cancelled.
Bitmap ReadBackgroundRawPal(const std::string& templatePath, int graphicMode, Interaction& ui);

} // namespace tessivo
