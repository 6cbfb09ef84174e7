#pragma once
#include <string>
#include <sys/types.h>

namespace tessivo::testing {

// A real FTP server (pyftpdlib) on 127.0.0.1 serving `home` to one user,
// running as a child process for the lifetime of the object.
class LoopbackFtpServer {
  public:
    LoopbackFtpServer(const std::string& home, const std::string& user, const std::string& password,
                      const std::string& logFile);
    ~LoopbackFtpServer();
    LoopbackFtpServer(const LoopbackFtpServer&) = delete;
    LoopbackFtpServer& operator=(const LoopbackFtpServer&) = delete;
    int port() const { return port_; }

  private:
    void stop();

    pid_t pid_ = -1;
    int port_ = 0;
};

} // namespace tessivo::testing
