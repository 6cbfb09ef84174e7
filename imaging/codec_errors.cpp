/*
 * Builds the Error values the picture decoders throw, each naming the file in quotes; checkSize
 * rewraps a size rejection from Bitmap so that its text names the file too.
 */
#include "imaging/codec_errors.h"

#include "imaging/bitmap.h"

namespace tessivo::codec {

Error notOfKind(const std::string& name, const std::string& kind) {
    return Error("Die Datei \"" + name + "\" ist keine gültige " + kind);
}

Error damaged(const std::string& name) {
    return Error("Die Datei \"" + name + "\" ist beschädigt");
}

void checkSize(const std::string& name, std::int64_t width, std::int64_t height) {
    try {
        Bitmap::checkSize(width, height);
    } catch (const Error& e) {
        // Bitmap's own text follows after the colon.
        throw Error("Die Datei \"" + name + "\" kann nicht geladen werden: " + e.what());
    }
}

} // namespace tessivo::codec
