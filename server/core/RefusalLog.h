#pragma once
// TRefusalLog: every connection the TCP service turns away, written as lines
// the service manager's journal reads by their priority prefix ("<4>" a
// warning), with a copy in the process log when it is on. One source (a
// client address, an IPv6 /64) and kind gets one line per window; what
// follows within the window is only counted and written as one line with its
// count when the window is over, at the next refusal or at Flush. A flood
// therefore costs a few lines, not one per connection.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace zel {

enum class ERefusal {
  WrongKey,          // a key this server does not have, or a name it does not know
  HandshakeTimeout,  // no finished handshake within the bound from accept
  NotTls,            // a TLS handshake that failed for another reason
  Busy,              // a connection cap reached
  NotAllowed,        // outside the allow-list
  Revoked,           // a key removed while its client was connected
  Dropped,           // dropped at random from a full pool of unauthenticated connections
  NoThread,          // no thread could be started for the connection
};

const char* RefusalName(ERefusal kind);

class TRefusalLog {
 public:
  using TClock = std::chrono::steady_clock;
  // Receives each whole line, priority prefix included, no newline.
  using TSink = std::function<void(const std::string& line)>;

  // The default sink writes to stderr and the process log.
  explicit TRefusalLog(TSink sink = {}, std::chrono::milliseconds window = std::chrono::seconds(60));

  void Refused(ERefusal kind, const std::string& source, const std::string& detail = {});
  // Writes the counts of windows that are over.
  void FlushExpired();
  // Writes every count held back (the service stops).
  void Flush();
  // Refusals seen in all (written or counted).
  std::uint64_t Total();

  // Another line of the service, with its priority (3 error, 4 warning,
  // 5 notice, 6 information).
  void Say(int priority, const std::string& text);

 private:
  struct TEntry {
    TClock::time_point Start;
    std::uint64_t Held = 0;
    std::string LastDetail;
  };
  using TKey = std::pair<std::string, ERefusal>;
  void WriteHeld(const TKey& key, TEntry& entry, TClock::time_point now);
  void Write(int priority, const std::string& text);

  TSink FSink;
  std::chrono::milliseconds FWindow;
  std::mutex FCS;
  std::map<TKey, TEntry> FEntries;
  std::uint64_t FTotal = 0;
};

// Sources tracked one by one; beyond them refusals count under one shared source.
inline constexpr std::size_t kRefusalSources = 4096;

}  // namespace zel
