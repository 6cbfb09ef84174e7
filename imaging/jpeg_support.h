#pragma once
// libjpeg set-up shared by the JPEG codec and the colour quantiser.
#include "imaging/long_jump.h"

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace tessivo::jpeg {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// Installs error handlers that jump back into `guarded(errors.jump, ...)`. A
// file that ends early counts as an error rather than a picture half filled
// with grey; other warnings (stray bytes and the like) are ignored as viewers do.
void installErrorManager(jpeg_common_struct& info, ErrorManager& errors);

class Decompressor {
  public:
    Decompressor();
    ~Decompressor();
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
    // Reads the header of an in-memory file; false when it is not readable.
    bool readHeader(const unsigned char* data, std::size_t size);

    jpeg_decompress_struct info{};
    ErrorManager errors{};

  private:
    bool created_ = false;
};

} // namespace tessivo::jpeg
