#pragma once
#include "transfer/tcp_socket.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace tessivo {

// Where and how patiently a session talks to the receiver. The program always
// uses port 21; tests point the session at a loopback server.
struct FtpOptions {
    int port = 21;
    // Bound of every wait after the connect: a reply, the server's data
    // connection and each piece sent.
    int waitLimitMs = 30000;
};

// A reply: its numeric code and the text of each line from the fifth character on.
struct FtpReply {
    int code = 0;
    std::vector<std::string> lines;
    // The lines, each followed by CR LF.
    std::string text() const;
};

// A small blocking FTP client for one upload: one control connection, binary
// transfers, active-mode data connections. Failures throw Error with a German
// text; the password never appears in one.
class FtpSession {
  public:
    explicit FtpSession(FtpOptions options = {}) : options_(options) {}

    void setHost(const std::string& host) { host_ = host; }
    void setUser(const std::string& user) { user_ = user; }
    void setPassword(const std::string& password) { password_ = password; }

    // Connects within connectLimitMs, reads the greeting, logs in, switches
    // to binary and asks for the system type. Closes the connection on failure.
    void Open(int connectLimitMs);
    // Size of a remote file, or -1 when the server does not give it.
    std::int64_t RemoteSize(const std::string& path);
    void RemoteDelete(const std::string& path);
    // Sends the local file to the remote path, replacing what is there.
    void Store(const std::string& localPath, const std::string& remotePath);
    // Sends QUIT if still connected and closes without waiting for the answer.
    void Close();

    bool connected() const { return control_.isOpen(); }
    const FtpReply& greeting() const { return greeting_; }
    const std::string& systemDescription() const { return system_; }

  private:
    std::string readLine(const Deadline& deadline);
    FtpReply readReply();
    FtpReply expect(FtpReply reply, std::initializer_list<int> accepted) const;
    FtpReply command(const std::string& verb, const std::string& argument,
                     std::initializer_list<int> accepted);
    void send(const std::string& line);
    void requireOpen() const;
    TcpSocket acceptDataConnection(TcpSocket& listener);
    // Closes the control connection and throws text: what follows a broken
    // connection, so that no later command finds it half open.
    [[noreturn]] void fail(const std::string& text);
    std::string withoutPassword(std::string text) const;

    FtpOptions options_;
    std::string host_, user_, password_;
    TcpSocket control_;
    std::string inbox_; // received control bytes not yet read as lines
    FtpReply greeting_;
    std::string system_;
};

} // namespace tessivo
