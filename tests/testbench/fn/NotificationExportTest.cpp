// Which notifications the export takes and how it reads them.
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

#include "common/Translate.h"
#include "testbench/fn/NotificationExport.h"

namespace zel {
namespace {

// A notification the storage could hand out, with its checksum in place.
Bytes Notification(std::uint8_t tag) {
  Bytes d{7, 0, 0, 0, 1, tag, 0x55};
  const std::uint16_t crc = NotificationCRC(d);
  d[2] = static_cast<std::uint8_t>(crc);
  d[3] = static_cast<std::uint8_t>(crc >> 8);
  return d;
}

// The storage: notifications from `first` on, read whole, 8 at the end.
struct TStorage {
  std::deque<std::uint32_t> numbers;
  int reads = 0;
  int Next(TWholeNotification& out) {
    ++reads;
    out = {};
    if (numbers.empty()) {
      out.NoMoreData = true;
      return 0;
    }
    out.Number = numbers.front();
    out.Data = Notification(static_cast<std::uint8_t>(out.Number));
    out.Complete = true;
    numbers.pop_front();
    return 0;
  }
};

TEST(NotificationExport, CountAfterTheReduction) {
  const struct {
    TNotificationRange range;
    std::int64_t firstHeld, held, count;
  } cases[] = {
      {{10, 3, false}, 8, 9, 3},  // starts after the first held: unchanged
      {{5, 5, false}, 8, 9, 2},   // 5..7 are gone
      {{5, 3, false}, 8, 9, 0},   // nothing left
      {{1, 1, true}, 8, 9, 9},    // all: what the storage holds
  };
  for (const auto& c : cases)
    EXPECT_EQ(NotificationCountToExport(c.range, c.firstHeld, c.held), c.count) << c.range.First << "/" << c.range.Count;
}

TEST(NotificationExport, NumbersBelowFirstAreReadAndSkipped) {
  TStorage storage{{8, 9, 10, 11, 12, 13, 14}};
  TFNNotificationArchive archive("p", "r", "f", 4);
  const TNotificationRange range{10, 3, false};
  int added = 0;
  ASSERT_EQ(ReadNotifications(
                archive, range, NotificationCountToExport(range, 8, 7), [&](TWholeNotification& w) { return storage.Next(w); },
                [] { return false; }, [&] { ++added; }),
            0);
  ASSERT_EQ(archive.Notifications().Count(), 3u);
  EXPECT_EQ(archive.Notifications().GetItem(0).Number(), 10u);
  EXPECT_EQ(archive.Notifications().GetItem(2).Number(), 12u);
  EXPECT_EQ(storage.reads, 5) << "8 and 9 read and skipped, no read after the third export";
  EXPECT_EQ(added, 3);
}

TEST(NotificationExport, EndOfDataFailuresAndTheStopFlag) {
  SetLanguage("ru");
  {  // fewer than asked: ends with what there is
    TStorage storage{{1, 2}};
    TFNNotificationArchive archive("p", "r", "f", 4);
    EXPECT_EQ(ReadNotifications(
                  archive, {1, 5, false}, 5, [&](TWholeNotification& w) { return storage.Next(w); }, [] { return false; },
                  [] {}),
              0);
    EXPECT_EQ(archive.Notifications().Count(), 2u);
  }
  {  // a driver failure is handed back
    TFNNotificationArchive archive("p", "r", "f", 4);
    EXPECT_EQ(ReadNotifications(
                  archive, {1, 5, true}, 5, [](TWholeNotification&) { return 2; }, [] { return false; }, [] {}),
              2);
  }
  {  // stop
    TStorage storage{{1, 2, 3}};
    TFNNotificationArchive archive("p", "r", "f", 4);
    int asked = 0;
    try {
      ReadNotifications(
          archive, {1, 3, true}, 3, [&](TWholeNotification& w) { return storage.Next(w); },
          [&] { return ++asked > 1; }, [] {});
      FAIL() << "not stopped";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Прервано пользователем");
    }
    EXPECT_EQ(archive.Notifications().Count(), 1u);
  }
  {  // a bad checksum stops before anything else is archived
    TFNNotificationArchive archive("p", "r", "f", 4);
    EXPECT_THROW(ReadNotifications(
                     archive, {1, 3, true}, 3,
                     [](TWholeNotification& w) {
                       w.Number = 4;
                       w.Data = Notification(4);
                       w.Data[3] ^= 0xFF;
                       w.Complete = true;
                       return 0;
                     },
                     [] { return false; }, [] {}),
                 std::runtime_error);
    EXPECT_EQ(archive.Notifications().Count(), 0u);
  }
}

}  // namespace
}  // namespace zel
