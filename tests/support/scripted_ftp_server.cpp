/*
 * Plays the server end of FTP over loopback for tests. ScriptedFtpServer binds a listener on a
 * port the system chooses, and a thread accepts one client and runs the test's script on a
 * Conversation. Conversation sends replies and splits incoming bytes into CR LF lines. It adds
 * each line to the server's shared list under its mutex and keeps the last PORT argument, so that
 * receiveData can open the data connection. heard joins the thread before copying the list, so it
 * returns only after the script has ended. RefusingPort and FullListener provide ports where
 * connecting is refused or stalls.
 */
#include "support/scripted_ftp_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace tessivo::testing {

namespace {

// Five quiet seconds end each wait: for a client in the server thread, for a line in hear, and for
// data in receiveData.
constexpr int kQuietMs = 5000;

sockaddr_in loopback(const char* address, int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, address, &a.sin_addr);
    return a;
}

// Binding to port 0 lets the system choose a free port, which getsockname then reports back
// through port.
int boundSocket(const char* address, int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in a = loopback(address, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0)
        throw std::runtime_error("cannot bind a loopback socket");
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    port = ntohs(bound.sin_port);
    return fd;
}

bool readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

void sendAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE. The
        // loop then stops quietly and leaves the rest unsent.
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

Conversation::Conversation(int control, std::vector<std::string>& heard, std::mutex& lock)
    : control_(control), heard_(heard), lock_(lock) {}

void Conversation::say(const std::string& line) {
    sendRaw(line + "\r\n");
}

void Conversation::sendRaw(const std::string& bytes) {
    sendAll(control_, bytes);
}

std::string Conversation::hear() {
    for (;;) {
        // Lines already buffered are returned before reading more, so one recv that holds several
        // commands serves several calls.
        const auto end = inbox_.find("\r\n");
        if (end != std::string::npos) {
            std::string line = inbox_.substr(0, end);
            inbox_.erase(0, end + 2);
            // An argument such as 127,0,0,1,4,1 is kept for receiveData. A later PORT replaces it.
            if (line.rfind("PORT ", 0) == 0)
                portArgument_ = line.substr(5);
            std::lock_guard guard(lock_);
            heard_.push_back(line);
            return line;
        }
        char buffer[4096];
        // Silence and a closed connection both return an empty string, as does an empty line from
        // the client.
        if (!readable(control_, kQuietMs))
            return std::string();
        const ssize_t n = ::recv(control_, buffer, sizeof buffer, 0);
        if (n <= 0)
            return std::string();
        inbox_.append(buffer, static_cast<std::size_t>(n));
    }
}

std::string Conversation::receiveData(const std::string& fromAddress) {
    unsigned h1, h2, h3, h4, p1, p2;
    if (std::sscanf(portArgument_.c_str(), "%u,%u,%u,%u,%u,%u", &h1, &h2, &h3, &h4, &p1, &p2) != 6)
        return "no PORT heard";
    const std::string target = std::to_string(h1) + "." + std::to_string(h2) + "." +
                               std::to_string(h3) + "." + std::to_string(h4);
    int unused = 0;
    const int fd = boundSocket(fromAddress.c_str(), unused);
    // The last two PORT numbers are the high and low bytes of the port: 4,1 gives 4 * 256 + 1 =
    // 1025.
    const sockaddr_in to = loopback(target.c_str(), static_cast<int>(p1 * 256 + p2));
    std::string data;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) {
        char buffer[65536];
        // Collects data until the client closes or sends nothing for five seconds. A failed
        // connect returns an empty string.
        while (readable(fd, kQuietMs)) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            data.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return data;
}

// shutdown ends the connection for the client while leaving the descriptor open, and the server
// thread closes it after the script returns.
void Conversation::hangUp() {
    ::shutdown(control_, SHUT_RDWR);
}

// The commands heard are not checked, only awaited, so any three lines answer the three prompts.
void AnswerLogin(Conversation& c) {
    c.say("220 ready");
    c.hear();
    c.say("230 welcome");
    c.hear();
    c.say("200 binary");
    c.hear();
    c.say("215 UNIX Type: L8");
}

ScriptedFtpServer::ScriptedFtpServer(Script script) {
    listener_ = boundSocket("127.0.0.1", port_);
    ::listen(listener_, 4);
    // The thread uses listener_ and heard_ through this, so the object must outlive the thread.
    // The destructor and heard ensure this by joining.
    thread_ = std::thread([this, script = std::move(script)] {
        // If no client connects within five seconds, the thread ends without running the script.
        if (!readable(listener_, kQuietMs))
            return;
        const int control = ::accept(listener_, nullptr, nullptr);
        if (control < 0)
            return;
        Conversation conversation(control, heard_, lock_);
        script(conversation);
        ::close(control);
    });
}

ScriptedFtpServer::~ScriptedFtpServer() {
    // The thread is joined before the listener is closed, so accept never works on a closed
    // descriptor.
    if (thread_.joinable())
        thread_.join();
    ::close(listener_);
}

std::vector<std::string> ScriptedFtpServer::heard() {
    if (thread_.joinable())
        thread_.join();
    std::lock_guard guard(lock_);
    return heard_;
}

RefusingPort::RefusingPort() {
    // The socket is bound but never listens. It keeps the port reserved, and a connect to it is
    // refused.
    fd_ = boundSocket("127.0.0.1", port_);
}

RefusingPort::~RefusingPort() {
    ::close(fd_);
}

FullListener::FullListener() {
    listener_ = boundSocket("127.0.0.1", port_);
    ::listen(listener_, 0);
    // Connect until one attempt no longer completes: the queue is then full.
    const sockaddr_in to = loopback("127.0.0.1", port_);
    // Up to 16 non-blocking connects are made. A connect that is not writable within 200 ms has
    // not completed its handshake, which shows that the queue is full. The fillers stay open so
    // that the queue stays full.
    for (int i = 0; i < 16; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        fillers_.push_back(fd);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 200) == 0)
            return;
    }
    // Reached when all 16 connects completed in time.
    throw std::runtime_error("accept queue did not fill");
}

FullListener::~FullListener() {
    for (int fd : fillers_)
        ::close(fd);
    ::close(listener_);
}

} // namespace tessivo::testing
