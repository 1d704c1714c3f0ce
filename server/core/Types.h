#pragma once
// Change notification of the port registry and the client list.
#include <functional>
#include <mutex>

namespace zel {

enum class TChangeType { ctInsert, ctRemove, ctChange };

// Sender is identified by its id (port id or client id), not by pointer:
// a handler that queues the event may run after the object is gone.
using TListEvent = std::function<void(int senderID, TChangeType changeType)>;

// The one handler a list tells of its changes. Any thread may set it or
// notify; the handler runs outside the notifier's lock, so it may set a new
// handler (or none) while it runs.
class TChangeNotifier {
 public:
  void Set(TListEvent handler) {
    std::lock_guard lock(FCS);
    FHandler = std::move(handler);
  }

  void Notify(int senderID, TChangeType change) {
    TListEvent handler;
    {
      std::lock_guard lock(FCS);
      handler = FHandler;
    }
    if (handler) handler(senderID, change);
  }

 private:
  std::mutex FCS;
  TListEvent FHandler;
};

}  // namespace zel
