#pragma once
#include "imaging/bitmap.h"
#include "imaging/interaction.h"

#include <string>

namespace tessivo {

// A frame of the receiver's radar animation: a RAW file of exactly 4101 bytes
// (header 40 00 40 00 FF, then one palette index per pixel of a 64 x 64 picture,
// rows from the top) and a 768-byte PAL file. Index 255 is transparent.
inline constexpr int kRadarSide = 64;

struct RadarWriterCaptions {
    std::string window; // title of the question box
    std::string mode;   // shown in "Erzeuge "{mode}" Hintergrund"
};

// Writes "<template>_radar.raw" from the top-left 64 x 64 pixels (pixels beyond a
// smaller picture count as white), snapped to the radar colours. Asks whether
// an existing palette is to be used; otherwise "<template>_radar.pal" is built
// from the frame's colours in first-seen order. Leaves the cancel flag cleared.
void WriteRadarFrame(const Bitmap& picture, const std::string& templatePath,
                     const RadarWriterCaptions& captions, Interaction& ui);

// The frame of a RAW/PAL pair as a 32-bit picture at the size its header gives
// (pixels of the transparent index in the transparency colour). On failure an
// empty picture, a status text and the cancel flag set.
Bitmap ReadRadarRawPal(const std::string& rawPath, const std::string& palPath, Interaction& ui);

} // namespace tessivo
