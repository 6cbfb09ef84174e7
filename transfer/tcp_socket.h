#pragma once
#include <cstddef>
#include <netinet/in.h>
#include <string>

namespace tessivo {

// Milliseconds left until a point in time; never negative.
class Deadline {
  public:
    explicit Deadline(int milliseconds);
    int remaining() const;
    bool passed() const { return remaining() == 0; }

  private:
    long long end_;
};

// Waits until fd is ready for `events` (poll flags) or the deadline passes;
// false on time-out. Socket errors throw Error with their German text.
bool WaitForSocket(int fd, short events, const Deadline& deadline);

// An owned, non-blocking IPv4 TCP socket. Every wait is bounded by the
// caller; blocking calls never happen. Failures throw Error.
class TcpSocket {
  public:
    TcpSocket() = default;
    explicit TcpSocket(int fd) : fd_(fd) {}
    ~TcpSocket() { close(); }
    TcpSocket(TcpSocket&& other) noexcept;
    TcpSocket& operator=(TcpSocket&& other) noexcept;
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    void close();

    // Connects within limitMs, looking at the attempt every 125 ms.
    // Throws "Zeitüberschreitung der Verbindung." or the socket error.
    static TcpSocket connect(const sockaddr_in& peer, int limitMs);
    // Listens on the given local address; the system picks the port.
    static TcpSocket listen(in_addr local, int backlog);
    // Accepts a waiting connection; a closed socket when none is waiting
    // after all (the client gave up meanwhile).
    TcpSocket accept(sockaddr_in& peer);

    sockaddr_in localAddress() const;
    sockaddr_in peerAddress() const;

    // Sends every byte before the deadline; throws timeoutText when it passes.
    void sendAll(const void* data, std::size_t size, const Deadline& deadline,
                 const std::string& timeoutText);
    // Receives what has arrived, at least one byte; 0 when the peer closed.
    std::size_t receiveSome(void* buffer, std::size_t size, const Deadline& deadline,
                            const std::string& timeoutText);

  private:
    int fd_ = -1;
};

} // namespace tessivo
