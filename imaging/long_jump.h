#pragma once
// libjpeg and libpng report errors by calling a function that must not return;
// ours jump back with longjmp to the setjmp inside `guarded`. No C++ object with
// a destructor may live in the frames in between: every step handed to
// `guarded` keeps only trivial locals, and the objects that own memory stay in
// the caller.
#include <csetjmp>

namespace tessivo {

// Runs `step`; false when the library jumped back out of it.
template <class Step> bool guarded(std::jmp_buf& jump, Step&& step) {
    if (setjmp(jump))
        return false;
    step();
    return true;
}

} // namespace tessivo
