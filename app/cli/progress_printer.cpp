#include "app/cli/progress_printer.h"

namespace tessivo::cli {

// Example: "Bild 12 von 340" becomes "Bild # von #", so successive counts share one shape.
std::string shapeOf(const std::string& text) {
    std::string shape;
    bool inNumber = false;
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        if (!digit)
            shape += c;
        else if (!inNumber)
            shape += '#';
        inNumber = digit;
    }
    return shape;
}

void ProgressPrinter::show(const std::string& text) {
    if (text.empty())
        return;
    const std::string shape = shapeOf(text);
    // A text of a different shape ends the pending line first; a text of the same shape replaces
    // it.
    if (!pending_.empty() && shape != pendingShape_)
        finish();
    pending_ = text;
    pendingShape_ = shape;
    if (terminal_) {
        // Carriage return plus the clear-line sequence rewrites the current terminal line in
        // place.
        std::fprintf(stream_, "\r\033[K%s", text.c_str());
        std::fflush(stream_);
    }
}

void ProgressPrinter::finish() {
    if (pending_.empty())
        return;
    // On a terminal the text is already visible, so only the newline is needed; elsewhere the last
    // text of the run is printed now.
    if (terminal_)
        std::fputc('\n', stream_);
    else
        std::fprintf(stream_, "%s\n", pending_.c_str());
    std::fflush(stream_);
    pending_.clear();
    pendingShape_.clear();
}

void ProgressPrinter::error(const std::string& text) {
    finish();
    std::fprintf(stream_, "%s\n", text.c_str());
    std::fflush(stream_);
}

} // namespace tessivo::cli
