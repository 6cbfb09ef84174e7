/*
 * Builds the "major.tweak" version text and, from it, the "Tessivo V" main window caption.
 */
#include "app/core/version.h"

namespace tessivo {

std::string GetFileVersionText() {
    return std::to_string(TESSIVO_VERSION_MAJOR) + "." + std::to_string(TESSIVO_VERSION_TWEAK + 0);
}

std::string MainWindowCaption() {
    return "Tessivo V" + GetFileVersionText();
}

} // namespace tessivo
