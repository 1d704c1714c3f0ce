// The OFD exchange: documents confirmed at a pace, and table 20 that shows it.
#include <cmath>

#include "emulator/model/OpContext.h"
#include "emulator/model/fndocuments/FnDocumentsModel.h"

namespace zel::emu {

// Credit grows by elapsed seconds times pace. Each whole unit confirms the next unacknowledged
// document in storage order, stamped deviceNow. For example, pace 2 over 1500 ms gives credit 3,
// which confirms three documents.
void TOfdExchange::Drain(TFiscalStorage& fn, std::int64_t nowMs, std::int64_t deviceNow) {
  const std::int64_t elapsed = nowMs - lastMs_;
  // lastMs_ advances even when held or refusing, so time spent held is never credited later.
  lastMs_ = nowMs;
  if (held_ || error_ != 0 || pace_ <= 0 || elapsed <= 0) return;
  credit_ += static_cast<double>(elapsed) / 1000.0 * pace_;
  for (auto& d : fn.documents) {
    if (credit_ < 1) break;
    if (d.acknowledged) continue;
    d.acknowledged = true;
    d.ticketTime = deviceNow;
    credit_ -= 1;
  }
  if (credit_ > 1) credit_ = 1;  // idle time does not bank sending capacity
  // When every document is acknowledged (or none are stored), the post-fiscal phase becomes
  // archive-closed.
  if (fn.phase == kFnPostFiscal) {
    bool all = true;
    for (const auto& d : fn.documents) all = all && d.acknowledged;
    if (all) fn.phase = kFnArchiveClosed;
  }
}

void TOfdExchange::SetPace(double documentsPerSecond) {
  // Zero, negative, NaN and infinite paces all become 0, which makes Drain confirm nothing.
  pace_ = documentsPerSecond > 0 && std::isfinite(documentsPerSecond) ? documentsPerSecond : 0;
}

// Cell 1 holds bit 0 for connected and bit 1 for a non-empty queue. Cell 6 is 1 once any document
// was confirmed or an error is set.
void RefreshExchangeTable(TOpContext& c) {
  const TFnDocument* first = nullptr;
  std::int64_t queued = 0;
  bool anyConfirmed = false;
  for (const auto& d : c.state.fn.documents) {
    anyConfirmed = anyConfirmed || d.acknowledged;
    if (!d.acknowledged && queued++ == 0) first = &d;
  }
  const TOfdExchange& ofd = c.fnDocuments.ofd;
  const bool connected = !ofd.Held();
  const int error = ofd.Error();
  c.SetCell(table::kExchange, 1, 1, std::to_string((connected ? 1 : 0) | (queued ? 2 : 0)));
  c.SetCell(table::kExchange, 1, 2, std::to_string(queued));
  c.SetCell(table::kExchange, 1, 3, std::to_string(first ? first->number : 0));
  c.SetCell(table::kExchange, 1, 5, connected ? "1" : "0");
  c.SetCell(table::kExchange, 1, 6, anyConfirmed || error ? "1" : "0");
  c.SetCell(table::kExchange, 1, 7, std::to_string(error));
  c.SetCell(table::kExchange, 1, 8, error ? "OFD error " + std::to_string(error) : queued ? "sending" : "idle");
}

}  // namespace zel::emu
