#pragma once
#include <cstdio>
#include <string>

namespace tessivo::cli {

// Shows status texts on a stream. Texts that differ only in their numbers
// (running counts) replace each other: on a terminal in place on one line,
// elsewhere only the last of such a run is printed.
class ProgressPrinter {
  public:
    ProgressPrinter(std::FILE* stream, bool terminal) : stream_(stream), terminal_(terminal) {}
    void show(const std::string& text);
    // Ends the current line (prints a pending text).
    void finish();
    // A line that is always shown, also in quiet runs.
    void error(const std::string& text);

  private:
    std::FILE* stream_;
    bool terminal_;
    std::string pending_;
    std::string pendingShape_;
};

// The text with every run of digits replaced by one '#'.
std::string shapeOf(const std::string& text);

} // namespace tessivo::cli
