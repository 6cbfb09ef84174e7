#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tessivo::testing {

// The server side of one control connection, driven by a test's script.
class Conversation {
  public:
    Conversation(int control, std::vector<std::string>& heard, std::mutex& lock);
    // Sends the text followed by CR LF.
    void say(const std::string& line);
    // Sends bytes as they are.
    void sendRaw(const std::string& bytes);
    // The next line from the client without its CR LF; empty once the
    // client closed the connection (or after five quiet seconds).
    std::string hear();
    // Connects to the address of the last PORT command heard, from the given
    // local address, and returns what arrives until the client closes.
    std::string receiveData(const std::string& fromAddress = "127.0.0.1");
    void hangUp();

  private:
    int control_;
    std::string inbox_;
    std::string portArgument_;
    std::vector<std::string>& heard_;
    std::mutex& lock_;
};

// The server side of a login: greeting, USER answered 230 (no password
// asked), TYPE I and SYST answered 215.
void AnswerLogin(Conversation& c);

// A loopback FTP server that accepts one client and runs a script against it
// on its own thread.
class ScriptedFtpServer {
  public:
    using Script = std::function<void(Conversation&)>;
    explicit ScriptedFtpServer(Script script);
    ~ScriptedFtpServer();
    int port() const { return port_; }
    // Waits for the script to end and returns every line the client sent.
    std::vector<std::string> heard();

  private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex lock_;
    std::vector<std::string> heard_;
};

// A loopback port on which nothing listens: connecting is refused.
class RefusingPort {
  public:
    RefusingPort();
    ~RefusingPort();
    int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

// A loopback listener whose accept queue is full, so a new connect hangs.
class FullListener {
  public:
    FullListener();
    ~FullListener();
    int port() const { return port_; }

  private:
    int listener_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

} // namespace tessivo::testing
