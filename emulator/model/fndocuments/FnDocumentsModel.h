#pragma once
// FN documents' own state: the OFD exchange that confirms the storage's
// documents at a pace (a confirmed one gets its ticket then; a hold stops it,
// an OFD error refuses every document), and a document being read back as
// TLV records, alone or from the archive.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/Bytes.h"
#include "emulator/model/DeviceState.h"

namespace zel::emu {

class TOpContext;

class TOfdExchange {
 public:
  // Confirms what the pace allows since the last call at host time nowMs; a
  // ticket is dated deviceNow. A closed fiscal mode ends once all is sent.
  void Drain(TFiscalStorage& fn, std::int64_t nowMs, std::int64_t deviceNow);
  // Documents confirmed per second (0 = none).
  void SetPace(double documentsPerSecond);
  void Hold(bool hold) { held_ = hold; }
  bool Held() const { return held_; }
  // The OFD refuses every document with this answer code (1..6; 0 = it accepts them).
  void SetError(int code) { error_ = code; }
  int Error() const { return error_; }
  // Time counts from nowMs; StartAt keeps the sending capacity, Reset drops it.
  void StartAt(std::int64_t nowMs) { lastMs_ = nowMs; }
  void Reset(std::int64_t nowMs) {
    lastMs_ = nowMs;
    credit_ = 0;
  }

 private:
  double pace_ = 1.0;
  bool held_ = false;
  int error_ = 0;
  std::int64_t lastMs_ = 0;
  double credit_ = 0;
};

// A document's top-level TLV records, served one by one.
struct TTlvRead {
  std::vector<Bytes> records;
  std::size_t next = 0;
  bool open = false;
};

struct TFnDocumentsModel {
  TOfdExchange ofd;
  TTlvRead tlvRead;
  bool archiveOpen = false;  // FNBeginReadArchive came
};

// Table 20 from the OFD queue.
void RefreshExchangeTable(TOpContext& c);

}  // namespace zel::emu
