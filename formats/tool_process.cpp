/*
 * Runs an external tool and waits for it without freezing the window. start spawns the child with
 * the settings of SpawnSettings. RunTool then loops through a non-blocking reap, an event pump,
 * the cancel and deadline checks and a short sleep, and killAndReap ends the child on cancel or
 * time-out.
 */
#include "formats/tool_process.h"

#include "imaging/error.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tessivo {

namespace {

class SpawnSettings {
  public:
    SpawnSettings() {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attributes_);
        // Standard input comes from /dev/null and every descriptor above stderr is closed in the
        // child, so only stdout and stderr are inherited.
        posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
        // The window may ignore or block signals (SIGPIPE); the tool starts clean.
        sigset_t all, none;
        sigfillset(&all);
        sigemptyset(&none);
        // In the child, every signal goes back to its default action and none is blocked.
        posix_spawnattr_setsigdefault(&attributes_, &all);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~SpawnSettings() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

  private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

[[noreturn]] void throwSystemError(int code) {
    throw Error("Systemfehler.  Code: " + std::to_string(code) + ".\r\n" + std::strerror(code));
}

pid_t start(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const SpawnSettings settings;
    pid_t pid = 0;
    // A name without a slash, such as "tool", is looked up on PATH; "./tool" is used as a path.
    const bool searchPath = program.find('/') == std::string::npos;
    const int code = searchPath ? posix_spawnp(&pid, program.c_str(), settings.actions(),
                                               settings.attributes(), argv.data(), environ)
                                : posix_spawn(&pid, program.c_str(), settings.actions(),
                                              settings.attributes(), argv.data(), environ);
    // posix_spawn returns the error number rather than setting errno.
    if (code != 0)
        throwSystemError(code);
    return pid;
}

// Exit status when the child has ended, -1 while it runs.
int reapIfDone(pid_t pid, bool block) {
    // An interrupted wait is retried; any other waitpid error counts as exit code 127, which
    // RunTool reports as Failed.
    int status = 0;
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, block ? 0 : WNOHANG);
        if (r == pid)
            return status;
        if (r == 0)
            return -1;
        if (errno != EINTR)
            return W_EXITCODE(127, 0); // lost track of it: count as failed
    }
}

ToolOutcome killAndReap(pid_t pid, ToolOutcome outcome) {
    ::kill(pid, SIGKILL);
    // Blocks until the killed child is collected, so it does not stay behind as a zombie.
    reapIfDone(pid, true);
    return outcome;
}

} // namespace

ToolOutcome RunTool(const std::string& program, const std::vector<std::string>& arguments,
                    std::chrono::milliseconds timeLimit, Interaction& ui) {
    // Taken before the spawn, so start-up time counts against the limit.
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    const pid_t pid = start(program, arguments);
    // A pidfd wakes the wait as soon as the tool ends; without one we poll.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    ToolOutcome outcome;
    for (;;) {
        // Reaping comes first, so a tool that has ended is reported by its exit status even if
        // cancel or the deadline was also reached.
        const int status = reapIfDone(pid, false);
        if (status != -1) {
            outcome = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ToolOutcome::Succeeded
                                                                    : ToolOutcome::Failed;
            break;
        }
        ui.processEvents();
        if (ui.cancelRequested()) {
            outcome = killAndReap(pid, ToolOutcome::Cancelled);
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            outcome = killAndReap(pid, ToolOutcome::TimedOut);
            break;
        }
        // With a pidfd, poll wakes as soon as the child ends. With -1 it watches no descriptor and
        // just sleeps 10 ms, so cancel and the deadline are checked about every 10 ms.
        pollfd fd{pidfd, POLLIN, 0};
        ::poll(&fd, pidfd >= 0 ? 1 : 0, 10);
    }
    if (pidfd >= 0)
        ::close(pidfd);
    return outcome;
}

} // namespace tessivo
