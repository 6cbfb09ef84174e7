#pragma once
#include <string>

namespace tessivo {

// Socket errors are reported with the numbers of the Windows sockets
// interface the receiver tools traditionally show, each with its German
// description: "Socket-Fehler # 10061\r\nVerbindung abgelehnt.".

// The Windows sockets number for a POSIX errno value; an errno without a
// counterpart keeps its own number.
int SocketErrorNumber(int posixErrno);
// German description of a Windows sockets number; empty for unknown numbers.
std::string SocketErrorDescription(int number);
// The full message for a Windows sockets number.
std::string SocketErrorText(int number);
// Throws Error with the message for a POSIX errno value.
[[noreturn]] void ThrowSocketError(int posixErrno);

} // namespace tessivo
