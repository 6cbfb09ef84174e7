#include "transfer/ftp_session.h"

#include "imaging/error.h"
#include "transfer/socket_error.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <optional>
#include <poll.h>
#include <unistd.h>

namespace tessivo {

namespace {

// Longest reply line accepted, counted without its line ending.
constexpr std::size_t kMaxLineLength = 16384;
// Bytes read from the local file and sent per step.
constexpr std::size_t kPieceSize = 32768;

const char* const kReplyTimeout = "Zeitüberschreitung: Der Server antwortet nicht.";
const char* const kSendTimeout = "Zeitüberschreitung beim Senden an den Server.";
const char* const kDataTimeout =
    "Zeitüberschreitung: Der Server hat keine Datenverbindung aufgebaut.";

bool isBlankOrControl(char c) {
    // Every byte up to space counts, including tab, CR, LF and NUL; bytes above 127 do not, thanks
    // to the unsigned cast.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string trimmed(const std::string& text) {
    const auto first = std::find_if_not(text.begin(), text.end(), isBlankOrControl);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlankOrControl).base();
    // For all-blank text first lies past last, which gives an empty result.
    return first < last ? std::string(first, last) : std::string();
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A whole decimal number, or nothing.
template <class Int> std::optional<Int> parseNumber(const std::string& text) {
    Int value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars takes no leading '+' or blanks, rejects '-' for unsigned types, and reports
    // overflow as an error; stop != end rejects trailing text.
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// "230 Logged in" gives "230 ", then "230", then 230; "220-Welcome" gives "220-", cut to "220".
// Text that does not parse gives 0, which no accepted list holds.
int replyCode(const std::string& firstLine) {
    std::string code = firstLine.substr(0, 4);
    code.erase(std::remove(code.begin(), code.end(), ' '), code.end());
    if (firstLine.size() > 3 && firstLine[3] == '-')
        code.resize(3);
    return parseNumber<int>(code).value_or(0);
}

// Commands are single lines: an argument with a line break or NUL could
// smuggle in a second command.
void checkArgument(const std::string& value, const char* what) {
    // The length 3 puts the NUL into the search set; a plain C string literal would end before it.
    if (value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        throw Error(std::string(what) +
                    " enthält ein unzulässiges Zeichen (Zeilenumbruch oder Nullzeichen).");
}

// Four dot-separated decimal numbers 0..255, or nothing.
std::optional<in_addr> dottedAddress(const std::string& host) {
    std::uint32_t value = 0;
    std::size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        // The last part runs to the end of the string, so "1.2.3.4.5" fails because "4.5" is not a
        // number; empty parts and parts longer than three characters also fail.
        const std::size_t end = part < 3 ? host.find('.', start) : host.size();
        if (end == std::string::npos || end - start > 3)
            return std::nullopt;
        const auto number = parseNumber<unsigned>(host.substr(start, end - start));
        if (!number || *number > 255)
            return std::nullopt;
        value = value << 8 | *number;
        start = end + 1;
    }
    in_addr address{};
    address.s_addr = htonl(value);
    return address;
}

// "LOCALHOST", four dotted decimal numbers, or a name to look up.
in_addr resolveHost(const std::string& host) {
    in_addr address{};
    // The comparison ignores case, so "LOCALHOST" and "localhost" both give the loopback address.
    if (equalsIgnoringCase(host, "localhost")) {
        address.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    if (const auto dotted = dottedAddress(host))
        return *dotted;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int status = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (status != 0 || !found) {
        // Numbers of the Windows sockets interface for a failed lookup.
        throw Error(SocketErrorText(status == EAI_AGAIN ? 11002 : 11001));
    }
    // The first result is used; the AF_INET hint makes the cast to sockaddr_in match.
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return address;
}

// Closes the file descriptor when it goes.
struct FileHandle {
    // A negative descriptor means there is nothing to close.
    int fd;
    ~FileHandle() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

// Lines hold the text after the reply code; each gets CRLF back, so the result reads like the
// reply as sent.
std::string FtpReply::text() const {
    std::string joined;
    for (const std::string& line : lines)
        joined += line + "\r\n";
    return joined;
}

// Always throws; closing and clearing first means nothing left over from a broken exchange can be
// read as the next reply.
void FtpSession::fail(const std::string& text) {
    control_.close();
    inbox_.clear();
    throw Error(text);
}

// Masks every occurrence, so a reply that echoes the password does not show it in an Error
// message.
std::string FtpSession::withoutPassword(std::string text) const {
    if (password_.empty())
        return text;
    for (auto at = text.find(password_); at != std::string::npos; at = text.find(password_, at))
        text.replace(at, password_.size(), "*****");
    return text;
}

void FtpSession::requireOpen() const {
    if (!control_.isOpen())
        throw Error("Nicht verbunden");
}

std::string FtpSession::readLine(const Deadline& deadline) {
    for (;;) {
        // inbox_ may already hold several lines or part of one from an earlier receive, so
        // complete lines are taken before receiving more.
        const std::size_t end = inbox_.find('\n');
        if (end != std::string::npos) {
            std::string line = inbox_.substr(0, end);
            inbox_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.size() > kMaxLineLength)
                fail("Max. Zeilenlänge überschritten.");
            line = trimmed(line);
            // Blank lines are skipped, never returned.
            if (!line.empty())
                return line;
            continue;
        }
        // Without an LF, more than kMaxLineLength + 1 pending bytes can no longer become an
        // allowed line.
        if (inbox_.size() > kMaxLineLength + 1) // room for the CR before the LF
            fail("Max. Zeilenlänge überschritten.");
        char buffer[4096];
        std::size_t received = 0;
        try {
            received = control_.receiveSome(buffer, sizeof buffer, deadline, kReplyTimeout);
        } catch (const Error& error) {
            // Receive errors close the session like every other control-connection failure.
            fail(error.what());
        }
        if (received == 0)
            fail("Die Verbindung wurde erfolgreich geschlossen.");
        inbox_.append(buffer, received);
    }
}

FtpReply FtpSession::readReply() {
    requireOpen();
    // One bound for the whole reply, so that endless continuation lines end too.
    const Deadline deadline(options_.waitLimitMs);
    std::vector<std::string> raw{readLine(deadline)};
    const std::string first = raw.front();
    // "123-" opens a multi-line reply, which ends at a line starting with the same code and a
    // blank, compared ignoring case; a line shorter than four characters also ends it.
    if (first.size() > 3 && first[3] == '-') {
        const std::string end = first.substr(0, 3) + " ";
        for (;;) {
            raw.push_back(readLine(deadline));
            const std::string& line = raw.back();
            if (line.size() < 4 || equalsIgnoringCase(line.substr(0, 4), end))
                break;
        }
    }
    FtpReply reply;
    reply.code = replyCode(first);
    for (const std::string& line : raw)
        reply.lines.push_back(line.size() > 4 ? line.substr(4) : std::string());
    return reply;
}

// Unlike fail, a rejected code throws but leaves the connection open for further commands.
FtpReply FtpSession::expect(FtpReply reply, std::initializer_list<int> accepted) const {
    if (std::find(accepted.begin(), accepted.end(), reply.code) == accepted.end())
        throw Error(withoutPassword(reply.text()));
    return reply;
}

void FtpSession::send(const std::string& line) {
    requireOpen();
    const std::string wire = line + "\r\n";
    try {
        // Each send gets a fresh deadline.
        control_.sendAll(wire.data(), wire.size(), Deadline(options_.waitLimitMs), kSendTimeout);
    } catch (const Error& error) {
        fail(error.what());
    }
}

FtpReply FtpSession::command(const std::string& verb, const std::string& argument,
                             std::initializer_list<int> accepted) {
    send(argument.empty() ? verb : verb + " " + argument);
    return expect(readReply(), accepted);
}

void FtpSession::Open(int connectLimitMs) {
    // Open on an open session closes it and still throws.
    if (control_.isOpen()) {
        try {
            Close();
        } catch (const Error&) {
            // Closed all the same; the caller learns why it was open.
        }
        throw Error("Verbindung besteht bereits.");
    }
    // Both values are checked before any connection is made.
    checkArgument(user_, "Der Benutzername");
    checkArgument(password_, "Das Passwort");
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<std::uint16_t>(options_.port));
    peer.sin_addr = resolveHost(host_);
    control_ = TcpSocket::connect(peer, connectLimitMs);
    inbox_.clear();
    try {
        greeting_ = expect(readReply(), {220});
        // 230 means logged in without a password; 331 asks for PASS.
        if (command("USER", user_, {230, 331}).code == 331)
            command("PASS", password_, {230});
        command("TYPE", "I", {200});
        // 500 means the server does not know SYST; it is accepted and recorded as "Unbekannt".
        const FtpReply system = command("SYST", "", {200, 215, 500});
        system_ = system.code == 500 || system.lines.empty() ? "Unbekannt" : system.lines.front();
    } catch (...) {
        control_.close();
        throw;
    }
}

// Returns -1 for any reply code other than 213 or a size that does not parse, instead of throwing;
// text after the first blank, if there is one, is parsed.
std::int64_t FtpSession::RemoteSize(const std::string& path) {
    checkArgument(path, "Der Pfad");
    send("SIZE " + path);
    const FtpReply reply = readReply();
    if (reply.code != 213)
        return -1;
    std::string text = trimmed(reply.text());
    if (const auto blank = text.find(' '); blank != std::string::npos)
        text.erase(0, blank + 1);
    return parseNumber<std::int64_t>(text).value_or(-1);
}

void FtpSession::RemoteDelete(const std::string& path) {
    checkArgument(path, "Der Pfad");
    command("DELE", path, {250});
}

TcpSocket FtpSession::acceptDataConnection(TcpSocket& listener) {
    // The data connection must come from the same address as the control connection's peer.
    const in_addr server = control_.peerAddress().sin_addr;
    const Deadline deadline(options_.waitLimitMs);
    for (;;) {
        pollfd waits[2] = {{listener.fd(), POLLIN, 0}, {control_.fd(), POLLIN, 0}};
        // The timeout shrinks with the one deadline; EINTR loops, and 0 ready descriptors means it
        // ran out.
        const int n = ::poll(waits, 2, deadline.remaining());
        if (n < 0 && errno != EINTR)
            ThrowSocketError(errno);
        if (n == 0)
            throw Error(kDataTimeout);
        // A reply before the data connection means the server gave up on it.
        if (waits[1].revents)
            throw Error(withoutPassword(readReply().text()));
        // A connection from another address is not returned, and waiting goes on under the same
        // deadline.
        if (waits[0].revents) {
            sockaddr_in peer{};
            TcpSocket data = listener.accept(peer);
            // Only the server we talk to may deliver the file's connection.
            if (data.isOpen() && peer.sin_addr.s_addr == server.s_addr)
                return data;
        }
    }
}

void FtpSession::Store(const std::string& localPath, const std::string& remotePath) {
    requireOpen();
    checkArgument(remotePath, "Der Pfad");
    // O_CLOEXEC keeps the descriptor out of any program this process starts.
    const FileHandle file{::open(localPath.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0)
        throw Error("Datei " + localPath + " kann nicht geöffnet werden. " + std::strerror(errno));

    // Listening on the control connection's local address means the announced address is the one
    // the server already reaches.
    TcpSocket listener = TcpSocket::listen(control_.localAddress().sin_addr, 15);
    const sockaddr_in local = listener.localAddress();
    const std::uint32_t address = ntohl(local.sin_addr.s_addr);
    const unsigned port = ntohs(local.sin_port);
    command("PORT",
            std::to_string(address >> 24) + "," + std::to_string(address >> 16 & 255) + "," +
                std::to_string(address >> 8 & 255) + "," + std::to_string(address & 255) + "," +
                std::to_string(port / 256) + "," + std::to_string(port % 256),
            {200});
    // PORT has to be accepted before STOR; STOR's preliminary 125 or 150 comes before the server
    // connects.
    command("STOR", remotePath, {125, 150});

    TcpSocket data = acceptDataConnection(listener);
    // No second connection is needed once the data connection is accepted.
    listener.close();
    std::vector<char> piece(kPieceSize);
    for (;;) {
        const ssize_t n = ::read(file.fd, piece.data(), piece.size());
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw Error("Datei " + localPath + " kann nicht gelesen werden. " +
                        std::strerror(errno));
        if (n == 0)
            break;
        // Each piece gets a fresh deadline.
        data.sendAll(piece.data(), static_cast<std::size_t>(n), Deadline(options_.waitLimitMs),
                     kSendTimeout);
    }
    // Closing the data connection marks the end of the file; the closing reply only comes after
    // it.
    data.close();

    const FtpReply end = expect(readReply(), {225, 226, 250, 426, 450});
    // After 426 or 450 a further reply must follow with 226 or 225, or Store throws.
    if (end.code == 426 || end.code == 450)
        expect(readReply(), {226, 225});
}

void FtpSession::Close() {
    if (!control_.isOpen())
        return;
    // QUIT's reply is not read; if the send fails, fail throws out of Close.
    send("QUIT"); // closes the connection itself when the send fails
    control_.close();
    inbox_.clear();
}

} // namespace tessivo
