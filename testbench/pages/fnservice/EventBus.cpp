/*
 * Keeps the subscription list under one mutex. Subscribe adds an entry and ties its removal to the
 * subscriber's destruction. Post queues a call of each matching handler on its subscriber's
 * thread.
 */
#include "testbench/pages/fnservice/EventBus.h"

#include <QMetaObject>
#include <algorithm>

namespace zel::tb {

TEventBus& TEventBus::Instance() {
  static TEventBus bus;
  return bus;
}

void TEventBus::Subscribe(const QString& channel, QObject* subscriber, THandler handler) {
  {
    std::lock_guard<std::mutex> lock(FLock);
    FSubscriptions.push_back({channel, subscriber, std::move(handler)});
  }
  // The handler runs directly on the thread that destroys the subscriber, so its entries are
  // erased before the object is gone.
  connect(subscriber, &QObject::destroyed, this, [this, subscriber] { Unsubscribe(subscriber); },
          Qt::DirectConnection);
}

void TEventBus::Unsubscribe(QObject* subscriber) {
  std::lock_guard<std::mutex> lock(FLock);
  std::erase_if(FSubscriptions, [subscriber](const TSubscription& s) { return s.Subscriber == subscriber; });
}

void TEventBus::Post(const QString& channel, const QString& message) {
  std::lock_guard<std::mutex> lock(FLock);
  // Each match queues its own copy of the handler and message, which the subscriber's event loop
  // runs later.
  for (const TSubscription& s : FSubscriptions)
    if (s.Channel == channel)
      QMetaObject::invokeMethod(s.Subscriber, [handler = s.Handler, message] { handler(message); },
                                Qt::QueuedConnection);
}

}  // namespace zel::tb
