#pragma once
#include "imaging/interaction.h"

#include <chrono>
#include <string>
#include <vector>

namespace tessivo {

enum class ToolOutcome {
    Succeeded, // exited with status 0
    Failed,    // exited with another status or was killed by a signal
    Cancelled, // the cancel flag was set while it ran; it was killed
    TimedOut,  // ran longer than the limit; it was killed
};

// Runs a command-line tool without a shell: `program` (searched on PATH when it
// holds no slash) gets `arguments` as argv[1..], standard input from /dev/null,
// inherited standard output and error, no other open files, in the current
// directory of this program. While it runs, window events are processed and the cancel flag
// is polled. Throws Error "Systemfehler.  Code: {errno}.\r\n{reason}" when the
// program cannot be started.
ToolOutcome RunTool(const std::string& program, const std::vector<std::string>& arguments,
                    std::chrono::milliseconds timeLimit, Interaction& ui);

} // namespace tessivo
