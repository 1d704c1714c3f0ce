#pragma once
// The monitor's socket failures: the platform's errno as the classic socket
// error codes (10004 …, 11001 …) with their fixed English texts, and the
// listener's port text.
#include <stdexcept>
#include <string>

namespace zel::tb {

// The text of a socket error code; "Not a Winsock error" for any other code.
std::string SocketErrorText(int code);
// The socket error code of an errno value; a value without one stays as it is
// (and so reads "Not a Winsock error").
int SocketErrorCode(int err);

class ESocketError : public std::runtime_error {
 public:
  explicit ESocketError(int code) : std::runtime_error(SocketErrorText(code)), FCode(code) {}
  int Code() const { return FCode; }

 private:
  int FCode;
};

// The port of a listener: a service name of the protocol ("tcp" or "udp"),
// else a decimal number 0..65535; any other text raises the integer
// conversion error.
int PortFromText(const std::string& text, const char* protocol);

}  // namespace zel::tb
