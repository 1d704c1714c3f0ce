/*
 * Tests the device-search side of the wizard: ParseAnnouncement turns one announcement datagram
 * into a serial, IP and port item or refuses it, TTCPSearchItems keeps the parsed items as a list
 * with one row per serial and a size limit, and IsFirmwareOutdated with FirmwareOutdatedText
 * decide and word the refusal of old firmware. Items reach the list only through
 * ParseAnnouncement's result or a hand-built item passed to Add.
 */
#include <gtest/gtest.h>

#include "wizard/device/core/FirmwareGate.h"
#include "wizard/device/core/TCPSearchItems.h"

namespace zel::wiz {
namespace {

// Keys may be followed by '=' or ':'. The second case shows spaces around the value, a trailing CR
// LF and the key written as "Xport" still giving the port. The third case reaches the top port
// value with a one-character serial.
TEST(ParseAnnouncement, ReadsSerialAddressAndPort) {
  const struct {
    const char* Text;
    const char* Serial;
    const char* IP;
    int Port;
  } cases[] = {
      {"SN=0012345678;IP=192.168.1.50; port=7778", "0012345678", "192.168.1.50", 7778},
      {"SN:0012345678;IP:10.0.0.7;Xport: 1 \r\n", "0012345678", "10.0.0.7", 1},
      {"SN=A1;IP=127.0.0.1; port=65535", "A1", "127.0.0.1", 65535},
  };
  for (const auto& c : cases) {
    const auto item = ParseAnnouncement(c.Text);
    // ASSERT_TRUE leaves the whole test on an empty result, so item is never dereferenced when
    // parsing failed.
    ASSERT_TRUE(item) << c.Text;
    EXPECT_EQ(item->Serial, c.Serial);
    EXPECT_EQ(item->IP, c.IP);
    EXPECT_EQ(item->Port, c.Port);
  }
}

TEST(ParseAnnouncement, IgnoresMalformedDatagrams) {
  const std::string tooLong = "SN=1;IP=10.0.0.1; port=7778;" + std::string(600, 'x');
  // The length argument keeps the embedded NUL and the text after it; a plain char* constructor
  // would stop at "SN=1".
  const std::string withNul("SN=1\0;IP=10.0.0.1; port=7778", 28);
  // Ports 0, 65536 and -5 place the accepted range at 1 to 65535. The IP must be a dotted number
  // with octets up to 255, so a host name is refused too.
  const std::string cases[] = {
      "",
      "SN=0012345678;IP=192.168.1.50",          // no port
      "SN=0012345678;IP=192.168.1.50; port=x",  // port not a number
      "SN=0012345678;IP=192.168.1.50; port=0",
      "SN=0012345678;IP=192.168.1.50; port=65536",
      "SN=0012345678;IP=192.168.1.50; port=-5",
      "SN=;IP=192.168.1.50; port=7778",  // empty serial
      "SN=0012345678;IP=999.1.1.1; port=7778",
      "SN=0012345678;IP=host.example; port=7778",
      "SN=0012345678;IP=; port=7778",
      "SN=0012345678 IP=192.168.1.50 port=7778",  // no separators
      "SN",
      "sn=1;ip=10.0.0.1; port=7778",  // keys are case-sensitive
      tooLong,
      withNul,
  };
  for (const auto& c : cases) EXPECT_FALSE(ParseAnnouncement(c)) << c;
}

TEST(TCPSearchItems, KeepsOneRowPerSerialAndABoundedList) {
  TTCPSearchItems items;
  const auto a = ParseAnnouncement("SN=0012345678;IP=192.168.1.50; port=7778");
  ASSERT_TRUE(a);
  // Add returns a pointer to the stored row, and nullptr when the serial is already listed.
  const TTCPSearchItem* first = items.Add(*a);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(items.Add(*a), nullptr);  // the same announcement again
  EXPECT_EQ(items.Count(), 1);
  EXPECT_EQ(items.FindBySerial("0012345678"), first);
  EXPECT_EQ(items.FindBySerial("x"), nullptr);

  // This adds kMaxTCPSearchItems + 10 new serials to the one row already there. Adds past the
  // limit are dropped instead of pushing out old rows, so the count stops at the limit.
  for (std::size_t i = 0; i < kMaxTCPSearchItems + 10; ++i) items.Add({"S" + std::to_string(i), "10.0.0.1", 1});
  EXPECT_EQ(items.Count(), static_cast<int>(kMaxTCPSearchItems));
  EXPECT_EQ(items.GetItem(0).Serial, "0012345678");  // earlier entries stay put
  items.Clear();
  EXPECT_EQ(items.Count(), 0);
}

// The cases sit around the cut-off day. A later month with a smaller day is accepted and an
// earlier month with a larger day is refused, so the comparison goes by year, then month, then
// day. An all-zero date counts as outdated.
TEST(FirmwareGate, RefusesFirmwareBefore24October2018) {
  const struct {
    TFirmwareDate Date;
    bool Outdated;
  } cases[] = {
      {{2018, 10, 24}, false}, {{2018, 10, 23}, true}, {{2018, 10, 25}, false}, {{2018, 9, 30}, true},
      {{2018, 11, 1}, false},  {{2017, 12, 31}, true}, {{2019, 1, 1}, false},   {{0, 0, 0}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsFirmwareOutdated(c.Date), c.Outdated) << c.Date.Year << "-" << c.Date.Month << "-" << c.Date.Day;
  // The given date text is put in parentheses, and the second line starts with a space after the
  // CR LF.
  EXPECT_EQ(FirmwareOutdatedText("23.10.2018"),
            "Прошивка ККТ устарела (23.10.2018).\r\n Требуется обновить прошивку");
}

}  // namespace
}  // namespace zel::wiz
