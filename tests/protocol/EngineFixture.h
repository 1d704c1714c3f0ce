#pragma once
// TEngineFixture: one host frame engine on a scripted line, the command
// record it sends, and the checks every engine's tests make of a failed send.
#include <gtest/gtest.h>

#include <exception>
#include <memory>

#include "common/ConnectionParams.h"
#include "common/DriverError.h"
#include "protocol/PrinterProtocolInterface.h"
#include "tests/protocol/ScriptedPort.h"

namespace zel::test {

template <class TEngine>
class TEngineFixture : public ::testing::Test {
 protected:
  // Engine reads time out after 50 ms; the whole exchange may take recTimeoutMs.
  explicit TEngineFixture(const Bytes& command, int recTimeoutMs) {
    params->Timeout = 50;
    rec.Command = command;
    rec.Timeout = recTimeoutMs;
  }
  // A record whose outputs must survive a failed exchange.
  void MarkOutputs() {
    rec.Answer = {0xAA};
    rec.TxData = {0xBB};
    rec.RxData = {0xCC};
  }
  void ExpectOutputsKept() const {
    EXPECT_EQ(rec.Answer, Bytes{0xAA});
    EXPECT_EQ(rec.TxData, Bytes{0xBB});
    EXPECT_EQ(rec.RxData, Bytes{0xCC});
  }
  // The driver error code the send ended with, 0 when it succeeded, 1 on any other failure.
  int SendCode() {
    try {
      engine.Send(rec);
    } catch (const EDriverError& e) {
      return e.ErrorCode();
    } catch (const std::exception&) {
      return 1;
    }
    return 0;
  }
  // How many times frame was written.
  int Count(const Bytes& frame) const {
    int n = 0;
    for (const Bytes& w : port->Writes()) n += w == frame;
    return n;
  }

  std::shared_ptr<ScriptedPort> port = std::make_shared<ScriptedPort>();
  std::shared_ptr<TConnectionParams> params = std::make_shared<TConnectionParams>();
  TEngine engine{port, params};
  TCommandRec rec;
};

}  // namespace zel::test
