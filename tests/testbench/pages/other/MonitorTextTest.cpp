// The monitor's line count, its code page, the socket error texts and the port text.
#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

#include "testbench/pages/other/MonitorText.h"
#include "testbench/pages/other/SocketErrors.h"

namespace zel::tb {
namespace {

// Each case pins a rule of the count: empty text has no lines, a trailing break adds none ("a\n"
// and "\n" are both 1), a blank line between two others does count ("a\n\nb" is 3), "\r\n" ends
// one line and a lone "\r" ends one too.
TEST(MonitorTextTest, CountsLinesAsALineListDoes) {
  const struct {
    const char* Text;
    int Lines;
  } cases[] = {{"", 0}, {"abc", 1}, {"a\nb", 2}, {"a\n", 1}, {"a\r\nb\r\n", 2}, {"a\n\nb", 3}, {"\n", 1},
               {"a\rb", 2}};
  for (const auto& c : cases) EXPECT_EQ(CountLines(c.Text), c.Lines) << '"' << c.Text << '"';
}

// With the flag set the bytes go through CP866, so plain ASCII comes out unchanged; with it
// cleared they are read as the system's own text.
TEST(MonitorTextTest, Cp866TurnsDeviceBytesIntoCyrillic) {
  EXPECT_EQ(MonitorText("\x80\x81", true), "АБ");
  EXPECT_EQ(MonitorText("ok\n", true), "ok\n");
  EXPECT_EQ(MonitorText("\xD0\x90", false), "А") << "without CP866 the bytes are the system's own text";
}

// Codes outside the table, 0 and 10001 here, get the fallback text; SocketErrorCode maps errno
// values onto the same codes, and an errno with no counterpart, EIO here, ends on that fallback
// too.
TEST(SocketErrorsTest, CodesAndTexts) {
  EXPECT_EQ(SocketErrorText(10040), "Message too long");
  EXPECT_EQ(SocketErrorText(10048), "Address already in use");
  EXPECT_EQ(SocketErrorText(10004), "Interrupted system call");
  EXPECT_EQ(SocketErrorText(10059), "Too many references:can't splice");
  EXPECT_EQ(SocketErrorText(11004), "Valid name, no data record of requested type");
  EXPECT_EQ(SocketErrorText(0), "Not a Winsock error");
  EXPECT_EQ(SocketErrorText(10001), "Not a Winsock error");

  EXPECT_EQ(SocketErrorCode(EADDRINUSE), 10048);
  EXPECT_EQ(SocketErrorCode(EMSGSIZE), 10040);
  EXPECT_EQ(SocketErrorCode(EWOULDBLOCK), 10035);
  EXPECT_EQ(SocketErrorCode(ECONNRESET), 10054);
  EXPECT_EQ(SocketErrorText(SocketErrorCode(EIO)), "Not a Winsock error");

  const ESocketError e(10048);
  EXPECT_EQ(e.Code(), 10048);
  EXPECT_STREQ(e.what(), "Address already in use");
}

TEST(SocketErrorsTest, PortIsAServiceOfTheProtocolOrADecimalNumber) {
  EXPECT_EQ(PortFromText("echo", "tcp"), 7);
  EXPECT_EQ(PortFromText("echo", "udp"), 7);
  EXPECT_EQ(PortFromText("4000", "tcp"), 4000);
  EXPECT_EQ(PortFromText("0", "udp"), 0);
  // Named services are looked up for the given protocol, otherwise the whole text must be a
  // decimal port, so trailing letters, 70000 and -1 are refused with a std::runtime_error naming
  // the text; for "" the find always matches, so that case only checks the throw.
  for (const char* bad : {"abc", "", "4000x", "70000", "-1"}) {
    try {
      PortFromText(bad, "tcp");
      ADD_FAILURE() << bad << " taken";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace zel::tb
