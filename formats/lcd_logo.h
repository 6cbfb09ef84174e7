#pragma once
#include "imaging/bitmap.h"
#include "imaging/interaction.h"

#include <string>

namespace tessivo {

// The front-panel boot logo "logo-lcd": no header, exactly 7680 bytes, 64 rows of
// 120 bytes from the top-left, one byte per pixel. Written as 0xFF (white) or
// 0x00 (black); read by the top bit alone (0x80..0xFF white).
inline constexpr int kLcdLogoWidth = 120;
inline constexpr int kLcdLogoHeight = 64;

// Writes "<template without extension>_logo-lcd" from the top-left 120 x 64 pixels
// of the picture (pixels beyond a smaller picture count as white). Does nothing
// without a picture or an existing template file. Polls the cancel flag before
// every pixel and leaves it cleared.
void WriteLcdLogo(const Bitmap& picture, const std::string& templatePath, Interaction& ui);

// The 120 x 64 logo in the file, or an empty picture with the cancel flag set when
// the file is missing or not 7680 bytes long.
Bitmap ReadLcdLogo(const std::string& path, Interaction& ui);

} // namespace tessivo
