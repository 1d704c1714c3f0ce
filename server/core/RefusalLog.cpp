/*
 * Formats refusal and service lines, and keeps for each source and kind a window start, a count of
 * refusals held back and the newest detail. Refused, FlushExpired, Flush and Say take the one
 * mutex and then call Write or WriteHeld, which expect it held. WriteHeld sets the count to zero,
 * so no held refusal is written twice. Entries are keyed by address and kind, so one address
 * refused for two reasons keeps two windows.
 */
#include "server/core/RefusalLog.h"

#include <cstdio>

#include "common/Logger.h"

namespace zel {

const char* RefusalName(ERefusal kind) {
  switch (kind) {
    case ERefusal::WrongKey: return "wrong key";
    case ERefusal::HandshakeTimeout: return "handshake timeout";
    case ERefusal::NotTls: return "TLS refused";
    case ERefusal::Busy: return "busy";
    case ERefusal::NotAllowed: return "not in the allow-list";
    case ERefusal::Revoked: return "key revoked";
    case ERefusal::Dropped: return "dropped unauthenticated";
    case ERefusal::NoThread: return "no thread";
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer.
  return "refused";
}

TRefusalLog::TRefusalLog(TSink sink, std::chrono::milliseconds window)
    : FSink(std::move(sink)), FWindow(window) {}

// Every caller holds FCS. A given sink receives the line and nothing else; stderr and the process
// log are written only when there is no sink.
void TRefusalLog::Write(int priority, const std::string& text) {
  const std::string line = "<" + std::to_string(priority) + ">zelserv: " + text;
  if (FSink) {
    FSink(line);
    return;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  // Priorities 4 and below (warning, error) go to the log's error level, 5 and 6 to its info
  // level.
  if (priority <= 4)
    TLogger("TTCPServer").Error(text);
  else
    TLogger("TTCPServer").Info(text);
}

void TRefusalLog::Say(int priority, const std::string& text) {
  std::lock_guard lock(FCS);
  Write(priority, text);
}

void TRefusalLog::WriteHeld(const TKey& key, TEntry& entry, TClock::time_point now) {
  // An entry with nothing held writes no line, so a source refused once per window costs one line,
  // not two.
  if (entry.Held == 0) return;
  // Measured from the window start to now, which may be later than the window's end: a start 75 s
  // ago with Held 12 gives "refused 12 more from ... in 75 s".
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - entry.Start).count();
  Write(4, "refused " + std::to_string(entry.Held) + " more from " + key.first + " (" + RefusalName(key.second) +
               ") in " + std::to_string(seconds) + " s" +
               (entry.LastDetail.empty() ? std::string() : "; last: " + entry.LastDetail));
  entry.Held = 0;
}

void TRefusalLog::Refused(ERefusal kind, const std::string& source, const std::string& detail) {
  const auto now = TClock::now();
  std::lock_guard lock(FCS);
  ++FTotal;
  TKey key{source, kind};
  auto it = FEntries.find(key);
  // Once 4096 pairs are tracked, an untracked pair is counted under "other addresses" with the
  // same kind. That entry is created here if it is not yet present.
  if (it == FEntries.end() && FEntries.size() >= kRefusalSources) {
    key.first = "other addresses";
    it = FEntries.find(key);
  }
  // Inside the window the refusal is only counted, and its detail replaces the one kept for the
  // summary line.
  if (it != FEntries.end() && now - it->second.Start < FWindow) {
    ++it->second.Held;
    it->second.LastDetail = detail;
    return;
  }
  // A window that is over writes its held count first and then restarts at now, so the summary
  // comes before the line of the refusal that opens the next window.
  if (it != FEntries.end()) {
    WriteHeld(it->first, it->second, now);
    it->second.Start = now;
  } else {
    FEntries.emplace(key, TEntry{now, 0, {}});
  }
  // The first refusal of each window is written at once, with its own detail.
  Write(4, std::string("refused ") + key.first + " (" + RefusalName(kind) + ")" +
               (detail.empty() ? std::string() : ": " + detail));
}

void TRefusalLog::FlushExpired() {
  const auto now = TClock::now();
  std::lock_guard lock(FCS);
  for (auto it = FEntries.begin(); it != FEntries.end();) {
    if (now - it->second.Start < FWindow) {
      ++it;
      continue;
    }
    WriteHeld(it->first, it->second, now);
    it = FEntries.erase(it);  // a quiet source starts afresh
  }
}

void TRefusalLog::Flush() {
  const auto now = TClock::now();
  std::lock_guard lock(FCS);
  // Writes every held count whether or not its window is over, then forgets all sources, so
  // refusals after Flush open new windows.
  for (auto& [key, entry] : FEntries) WriteHeld(key, entry, now);
  FEntries.clear();
}

std::uint64_t TRefusalLog::Total() {
  std::lock_guard lock(FCS);
  return FTotal;
}

}  // namespace zel
