/*
 * Loads a JPEG, stretches it to the requested size and writes it back at quality 100, progressive,
 * through an atomic write. Bad arguments or a missing source make it return silently.
 */
#include "formats/jpeg_resize.h"

#include "imaging/file_io.h"
#include "imaging/jpeg_codec.h"
#include "imaging/stretch.h"

namespace tessivo {

void ResizeJpegFile(const std::string& source, const std::string& destination, int width,
                    int height) {
    if (source.empty() || destination.empty() || width <= 0 || height <= 0 || !fileExists(source))
        return;
    Bitmap picture = loadJpegFile(source);
    StretchToSize(picture, width, height);
    writeFileAtomic(destination, encodeJpeg(picture, 100, true));
}

} // namespace tessivo
