#pragma once
// A serial port that notes the time of each write and of each read's return,
// for the benches' timeline of an exchange. Everything else is the real port.
#include <chrono>
#include <memory>
#include <vector>

#include "common/SerialPort.h"

namespace zel::bench {

using TraceClock = std::chrono::steady_clock;

struct TTraceEvent {
  enum EKind { Write, Read, Device } Kind;
  TraceClock::time_point At;
  std::size_t Bytes;
};

class TTracedPort : public ISerialPort {
 public:
  TTracedPort(std::shared_ptr<ISerialPort> port, std::vector<TTraceEvent>& events)
      : FPort(std::move(port)), FEvents(events) {}
  void Open() override { FPort->Open(); }
  void Close() override { FPort->Close(); }
  void Purge() override { FPort->Purge(); }
  void Write(const Bytes& data) override {
    FPort->Write(data);
    Note(TTraceEvent::Write, data.size());
  }
  void SetCmdTimeout(std::uint32_t ms) override { FPort->SetCmdTimeout(ms); }
  bool GetOpened() const override { return FPort->GetOpened(); }
  Bytes Read(std::uint32_t count) override { return Noted(FPort->Read(count)); }
  Bytes ReadEx(std::uint32_t count, int timeoutMs) override { return Noted(FPort->ReadEx(count, timeoutMs)); }
  bool ReadChar(std::uint8_t& c) override {
    const bool got = FPort->ReadChar(c);
    if (got) Note(TTraceEvent::Read, 1);
    return got;
  }

 private:
  void Note(TTraceEvent::EKind kind, std::size_t n) { FEvents.push_back({kind, TraceClock::now(), n}); }
  Bytes Noted(Bytes data) {
    Note(TTraceEvent::Read, data.size());
    return data;
  }
  std::shared_ptr<ISerialPort> FPort;
  std::vector<TTraceEvent>& FEvents;
};

}  // namespace zel::bench
