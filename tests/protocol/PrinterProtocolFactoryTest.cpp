// Engine choice by protocol type.
#include "protocol/PrinterProtocolFactory.h"

#include <gtest/gtest.h>

#include "protocol/PrinterProtocol.h"
#include "protocol/PrinterProtocol2.h"
#include "protocol/PrinterProtocol3.h"
#include "tests/protocol/ScriptedPort.h"

namespace zel {
namespace {

enum class Engine { Enq, Numbered, Multichannel };

// The numbered and multichannel types are tested first; anything else must be a TPrinterProtocol,
// or the EXPECT_NE fails while Enq is still returned.
Engine Kind(const IPrinterProtocol* p) {
  if (dynamic_cast<const TPrinterProtocol2*>(p)) return Engine::Numbered;
  if (dynamic_cast<const TPrinterProtocol3*>(p)) return Engine::Multichannel;
  EXPECT_NE(dynamic_cast<const TPrinterProtocol*>(p), nullptr);
  return Engine::Enq;
}

// Types 1 and 2 choose the numbered and multichannel engines; 0 and every other value tried here,
// -1 and 7 among them, give the ENQ engine.
TEST(ProtocolFactory, ProtocolTypeChoosesTheEngine) {
  const struct {
    int type;
    Engine engine;
  } cases[] = {{0, Engine::Enq}, {1, Engine::Numbered}, {2, Engine::Multichannel},
               {3, Engine::Enq}, {7, Engine::Enq},      {-1, Engine::Enq}};
  auto port = std::make_shared<test::ScriptedPort>();
  auto params = std::make_shared<TConnectionParams>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Each engine is destroyed at the end of its iteration, which the use count check after the
    // loop relies on.
    auto engine = GetProtocolFactory(c.type).Instance(port, params);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(Kind(engine.get()), c.engine);
  }
  EXPECT_EQ(port.use_count(), 1);  // engines released their port reference
}

}  // namespace
}  // namespace zel
