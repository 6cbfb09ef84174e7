/*
 * Starts a Python FTP server script as a child process with posix_spawnp, passing the home folder,
 * user, password and log file as its arguments. The server's port is learned from the first line
 * the child writes to its standard output, which is connected to a pipe. The destructor and the
 * failure path both use stop, which sends SIGTERM, reaps the child and clears pid_, so a second
 * call does nothing.
 */
#include "support/loopback_ftp_server.h"

#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tessivo::testing {

LoopbackFtpServer::LoopbackFtpServer(const std::string& home, const std::string& user,
                                     const std::string& password, const std::string& logFile) {
    // Debian's interpreter carries python3-pyftpdlib; a python3 earlier on
    // PATH may not.
    const std::string python =
        ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    const std::string script = TESSIVO_SOURCE_DIR "/tests/support/loopback_ftp_server.py";
    std::vector<std::string> args = {python, script, home, user, password, logFile};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (::pipe(out) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end. Closing the read end in the child,
    // and the write end in the parent after spawning, lets read report end of file once the child
    // exits.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const int status =
        ::posix_spawnp(&pid_, python.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (status != 0) {
        ::close(out[0]);
        throw std::runtime_error("cannot start the FTP server");
    }
    std::string line;
    char c = 0;
    pollfd p{out[0], POLLIN, 0};
    // Reads one byte at a time up to the first newline. It gives up after ten seconds with nothing
    // to read, or when the pipe closes.
    while (::poll(&p, 1, 10000) > 0 && ::read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    ::close(out[0]);
    // An empty line, for example when the child died before printing, leaves the port at 0.
    port_ = line.empty() ? 0 : std::stoi(line);
    if (port_ <= 0) {
        // The child is stopped before the throw, because a throwing constructor means the
        // destructor never runs.
        stop();
        throw std::runtime_error("the FTP server did not report its port (python3-pyftpdlib?)");
    }
}

LoopbackFtpServer::~LoopbackFtpServer() {
    stop();
}

void LoopbackFtpServer::stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

} // namespace tessivo::testing
