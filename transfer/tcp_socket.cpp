/*
 * Wraps a non-blocking IPv4 TCP descriptor in operations that block only until a Deadline.
 * Deadline turns a time budget in milliseconds into an end point on the steady clock.
 * WaitForSocket polls for readiness until that end, and sendAll and receiveSome retry send and
 * recv, waiting through it whenever the socket would block. A TcpSocket owns one descriptor: a
 * move hands it over and leaves -1 behind, and close releases it. System errors become Error
 * through ThrowSocketError.
 */
#include "transfer/tcp_socket.h"

#include "imaging/error.h"
#include "transfer/socket_error.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace tessivo {

namespace {

long long nowMs() {
    using namespace std::chrono;
    // The steady clock, so that changes to the wall clock do not move deadlines.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// How often a running connect attempt is looked at.
constexpr int kConnectSliceMs = 125;

int pendingError(int fd) {
    int error = 0;
    socklen_t length = sizeof error;
    // SO_ERROR gives the result of a non-blocking connect; when getsockopt itself fails, its errno
    // is reported instead.
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    return error;
}

int newSocket() {
    // Every socket is non-blocking and close-on-exec; all waiting goes through poll.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        ThrowSocketError(errno);
    return fd;
}

} // namespace

// A negative budget is clamped to 0, so the deadline has already passed.
Deadline::Deadline(int milliseconds) : end_(nowMs() + std::max(milliseconds, 0)) {}

int Deadline::remaining() const {
    // Clamped at 0 so that poll never gets -1, which would wait without end.
    return static_cast<int>(std::max(end_ - nowMs(), 0LL));
}

bool WaitForSocket(int fd, short events, const Deadline& deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, deadline.remaining());
        if (n < 0) {
            // Retried after a signal; remaining() is computed again, so the deadline still holds.
            if (errno == EINTR)
                continue;
            ThrowSocketError(errno);
        }
        if (n == 0)
            return false;
        // The error is read through SO_ERROR. A hangup without an error returns true, so the next
        // recv sees the end of the stream.
        if (p.revents & POLLERR)
            ThrowSocketError(pendingError(fd));
        return true;
    }
}

TcpSocket::TcpSocket(TcpSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
    // The self-move check keeps close() from dropping the descriptor that is about to be kept.
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void TcpSocket::close() {
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
}

TcpSocket TcpSocket::connect(const sockaddr_in& peer, int limitMs) {
    TcpSocket socket(newSocket());
    // A connect can finish at once, for example on loopback.
    if (::connect(socket.fd_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0)
        return socket;
    if (errno != EINPROGRESS)
        ThrowSocketError(errno);
    const Deadline deadline(limitMs);
    for (;;) {
        // Polls in slices of at most 125 ms and checks the deadline between them; a 1000 ms limit
        // gives about 8 slices.
        const int slice = std::min(kConnectSliceMs, deadline.remaining());
        pollfd p{socket.fd_, POLLOUT, 0};
        const int n = ::poll(&p, 1, slice);
        // After EINTR, control falls through to the deadline check and then polls again.
        if (n < 0 && errno != EINTR)
            ThrowSocketError(errno);
        if (n > 0) {
            // Being writable only means the attempt has ended; SO_ERROR tells a refusal from a
            // connection.
            if (const int error = pendingError(socket.fd_))
                ThrowSocketError(error);
            return socket;
        }
        // Checked after the poll, so a limit of 0 still gets one poll with a timeout of 0.
        if (deadline.passed())
            throw Error("Zeitüberschreitung der Verbindung.");
    }
}

TcpSocket TcpSocket::listen(in_addr local, int backlog) {
    TcpSocket socket(newSocket());
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr = local;
    // Port 0 lets the kernel pick a free port; localAddress reports which one.
    address.sin_port = 0;
    if (::bind(socket.fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socket.fd_, backlog) != 0)
        ThrowSocketError(errno);
    return socket;
}

TcpSocket TcpSocket::accept(sockaddr_in& peer) {
    socklen_t length = sizeof peer;
    const int fd =
        ::accept4(fd_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    // For these errors no connection was taken, and the returned socket holds -1.
    if (fd < 0 && errno != EAGAIN && errno != ECONNABORTED && errno != EINTR)
        ThrowSocketError(errno);
    return TcpSocket(fd);
}

sockaddr_in TcpSocket::localAddress() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        ThrowSocketError(errno);
    return address;
}

sockaddr_in TcpSocket::peerAddress() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        ThrowSocketError(errno);
    return address;
}

void TcpSocket::sendAll(const void* data, std::size_t size, const Deadline& deadline,
                        const std::string& timeoutText) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // MSG_NOSIGNAL makes a closed peer give EPIPE instead of raising SIGPIPE.
        const ssize_t n = ::send(fd_, bytes, size, MSG_NOSIGNAL);
        if (n > 0) {
            bytes += n;
            size -= static_cast<std::size_t>(n);
            continue;
        }
        // A send of 0 bytes is treated like "would block", and the socket is waited on.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            ThrowSocketError(errno);
        if (!WaitForSocket(fd_, POLLOUT, deadline))
            throw Error(timeoutText);
    }
}

std::size_t TcpSocket::receiveSome(void* buffer, std::size_t size, const Deadline& deadline,
                                   const std::string& timeoutText) {
    for (;;) {
        const ssize_t n = ::recv(fd_, buffer, size, 0);
        // 0 means the peer closed the connection and is returned to the caller as it is.
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EAGAIN && errno != EINTR)
            ThrowSocketError(errno);
        if (!WaitForSocket(fd_, POLLIN, deadline))
            throw Error(timeoutText);
    }
}

} // namespace tessivo
