#pragma once
#include "imaging/bitmap.h"
#include "imaging/interaction.h"

#include <string>

namespace tessivo {

// Framebuffer icon ("<template>_fb.raw"): the 5-byte RAW header (width, height,
// transparent index) and 4-bit indices into the 16 framebuffer colours, packed as
// in icon_raw.h. Pixels of the transparency colour carry the header's index: the
// lowest index 0..14 the icon does not use, or 255 when it uses all of them (its
// transparent pixels are then written as 15).

// 1 + slot of the nearest framebuffer colour: 1..16, 16 being the transparency colour.
unsigned Fb4BitCode(Colour colour);
// How the reader shows an index: red, green, blue at 255 by bits 0, 1, 2; from 8
// on, channels that would be 0 are 128. Index 15 is white.
Colour NibbleToColour(unsigned value);

// `caption` is the mode's caption for the start text. Sets the cancel flag when
// there is no template path or picture, when the user stops the colour survey
// (nothing is written then) or when the file is missing after saving.
void WriteFbIconRaw(const Bitmap& picture, const std::string& templatePath,
                    const std::string& caption, Interaction& ui);

// The icon as a 32-bit picture, transparent pixels in the transparency colour;
// empty when the path is empty or the file is missing.
Bitmap ReadFbIconRaw(const std::string& path, Interaction& ui);

} // namespace tessivo
