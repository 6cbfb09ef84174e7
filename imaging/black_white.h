#pragma once
#include "imaging/bitmap.h"
#include "imaging/interaction.h"

namespace tessivo {

// A 1-bit copy: white where at least one channel is 128 or more, black
// elsewhere. Shows its start and end texts and processes events before every
// row; returns an empty picture for an empty input or once the cancel flag is
// set (leaving the start text in the status line). No busy state.
Bitmap ToBlackWhite(const Bitmap& picture, Interaction& ui);

} // namespace tessivo
