/*
 * Connects libjpeg's error callbacks to longjmp and manages a decompressor's lifetime. The
 * constructor installs the handlers before jpeg_create_decompress and records whether creation got
 * through, so readHeader and the destructor act only on a created object.
 */
#include "imaging/jpeg_support.h"

#include <jerror.h>

namespace tessivo::jpeg {

namespace {

[[noreturn]] void jumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// libjpeg reports warnings with a negative level; only a premature end of data is turned into a
// jump, and every other warning is swallowed.
void onMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        jumpBack(info);
}

} // namespace

void installErrorManager(jpeg_common_struct& info, ErrorManager& errors) {
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = jumpBack;
    errors.pub.emit_message = onMessage;
}

Decompressor::Decompressor() {
    installErrorManager(*reinterpret_cast<jpeg_common_struct*>(&info), errors);
    created_ = guarded(errors.jump, [this] { jpeg_create_decompress(&info); });
}

Decompressor::~Decompressor() {
    if (created_)
        jpeg_destroy_decompress(&info);
}

bool Decompressor::readHeader(const unsigned char* data, std::size_t size) {
    return created_ && size > 0 && guarded(errors.jump, [&] {
               jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
               jpeg_read_header(&info, TRUE);
           });
}

} // namespace tessivo::jpeg
