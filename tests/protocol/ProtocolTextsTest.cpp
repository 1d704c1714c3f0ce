// The engines' own failure texts have English translations.
#include <gtest/gtest.h>

#include "common/DriverError.h"
#include "common/Translate.h"
#include "protocol/PrinterProtocol.h"
#include "protocol/PrinterProtocol3.h"
#include "protocol/ProtocolTexts.h"
#include "tests/protocol/ScriptedPort.h"

namespace zel {
namespace {

TEST(ProtocolTexts, FailuresReadInEnglish) {
  SetTextDomain("Zelserv");
  SetLanguage("en");
  EXPECT_EQ(LibTr(kTextBadFrame), "Invalid frame format");

  auto port = std::make_shared<test::ScriptedPort>();
  auto params = std::make_shared<TConnectionParams>();
  TCommandRec rec;
  // 300 bytes exceed the 255-byte limit, so the refusal comes before any I/O.
  rec.Command.assign(300, 0);
  TPrinterProtocol enq(port, params);
  EXPECT_THROW(
      {
        try {
          enq.Send(rec);
        } catch (const EDriverError& e) {
          EXPECT_STREQ(e.what(), "The command is too long");
          throw;
        }
      },
      EDriverError);

  rec.Command = {0x11};
  // The port is shared with the ENQ engine, which wrote and read nothing, so 0x15 is the first
  // byte the multichannel engine reads after its PSEL.
  port->Feed({0x15});  // PSEL refused
  TPrinterProtocol3 multichannel(port, params);
  EXPECT_THROW(
      {
        try {
          multichannel.Send(rec);
        } catch (const std::runtime_error& e) {
          // Caught as runtime_error, since this refusal need not be an EDriverError.
          EXPECT_STREQ(e.what(), "The multichannel protocol is not supported.");
          throw;
        }
      },
      std::runtime_error);
  SetLanguage("");
}

}  // namespace
}  // namespace zel
