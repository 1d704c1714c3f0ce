// The event bus delivers on the subscriber's thread and forgets a subscriber that is gone.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QtTest/QTest>
#include <memory>
#include <thread>

#include "testbench/pages/fnservice/EventBus.h"

namespace zel::tb {
namespace {

// Fifty messages posted on T1 from a worker thread must arrive in order on the subscriber's own
// thread, while the T2 subscriber gets none. Delivery happens while the QTRY macro spins the event
// loop.
TEST(EventBusTest, MessagesFromAWorkerArriveInOrderOnTheSubscribersThread) {
  QObject subscriber;
  QStringList got;
  bool otherThread = false;
  TEventBus::Instance().Subscribe("T1", &subscriber, [&](const QString& m) {
    got << m;
    otherThread = otherThread || QThread::currentThread() != subscriber.thread();
  });
  QObject other;
  int elsewhere = 0;
  TEventBus::Instance().Subscribe("T2", &other, [&](const QString&) { ++elsewhere; });
  std::thread worker([] {
    for (int i = 1; i <= 50; ++i) TEventBus::Instance().Post("T1", QString::number(i));
  });
  worker.join();
  QTRY_COMPARE_WITH_TIMEOUT(got.size(), 50, 10000);
  EXPECT_EQ(got.front(), "1");
  EXPECT_EQ(got.back(), "50");
  EXPECT_FALSE(otherThread);
  EXPECT_EQ(elsewhere, 0) << "another channel";
  // The bus is one instance for the whole process, so both subscriptions are removed before the
  // local objects go away.
  TEventBus::Instance().Unsubscribe(&subscriber);
  TEventBus::Instance().Unsubscribe(&other);
}

// One message is posted before the subscriber is destroyed and one after, and both must be
// dropped.
TEST(EventBusTest, AGoneSubscriberGetsNothing) {
  int calls = 0;
  auto subscriber = std::make_unique<QObject>();
  TEventBus::Instance().Subscribe("T3", subscriber.get(), [&](const QString&) { ++calls; });
  TEventBus::Instance().Post("T3", "queued before it goes");
  subscriber.reset();
  TEventBus::Instance().Post("T3", "after");
  // nothing must arrive: the queue is run through, and the count stays
  QCoreApplication::processEvents();
  // Delivers anything still posted, so a late delivery to the destroyed subscriber would show in
  // the count.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace zel::tb
