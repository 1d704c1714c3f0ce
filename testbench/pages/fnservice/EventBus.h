#pragma once
// A small publish/subscribe bus with named channels. A message posted from
// any thread reaches each subscriber of its channel on the subscriber's own
// thread (through its event loop); a subscriber that goes away is dropped.
#include <QObject>
#include <QString>
#include <functional>
#include <mutex>
#include <vector>

namespace zel::tb {

class TEventBus : public QObject {
 public:
  using THandler = std::function<void(const QString& message)>;

  static TEventBus& Instance();

  void Subscribe(const QString& channel, QObject* subscriber, THandler handler);
  void Unsubscribe(QObject* subscriber);
  void Post(const QString& channel, const QString& message);

 private:
  struct TSubscription {
    QString Channel;
    QObject* Subscriber;
    THandler Handler;
  };
  std::mutex FLock;
  std::vector<TSubscription> FSubscriptions;
};

// The channel of the document list's progress: the number just read.
inline constexpr char kReadEventChannel[] = "ReadEvent";

}  // namespace zel::tb
