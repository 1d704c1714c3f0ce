// Sale notifications: their checksum, the checksum they carry and their TLV.
#include <gtest/gtest.h>

#include <stdexcept>

#include "fiscal/NotificationRead.h"
#include "fiscal/Notifications.h"

namespace zel {
namespace {

Bytes Of(std::string_view text) { return Bytes(text.begin(), text.end()); }

TEST(Notifications, ChecksumLeavesOutBytesThreeAndFour) {
  // CRC-16/CCITT-FALSE of "123456789" is 0x29B1 (the published check value),
  // so any two bytes at offsets 2 and 3 must leave it unchanged.
  EXPECT_EQ(NotificationCRC(Of("12ab3456789")), 0x29B1);
  EXPECT_EQ(NotificationCRC(Bytes{'1', '2', 0xFF, 0x00, '3', '4', '5', '6', '7', '8', '9'}), 0x29B1);
  EXPECT_EQ(NotificationCRC(Of("")), 0xFFFF);
  EXPECT_EQ(NotificationCRC(Of("12ab")), NotificationCRC(Of("12")));
}

TEST(Notifications, StoredChecksumIsCheckedAndShortDataRefused) {
  Bytes data = Of("12..3456789");
  data[2] = 0xB1;
  data[3] = 0x29;
  EXPECT_EQ(StoredNotificationCRC(data), 0x29B1);
  EXPECT_NO_THROW(CheckNotificationCRC(5, data));
  data[4] ^= 1;
  try {
    CheckNotificationCRC(5, data);
    FAIL() << "a changed byte must be caught";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Notification 5: Invalid CRC");
  }
  for (const Bytes& shortData : {Bytes{}, Of("12"), Of("12a")}) {
    EXPECT_THROW(StoredNotificationCRC(shortData), std::runtime_error);
    EXPECT_THROW(CheckNotificationCRC(1, shortData), std::runtime_error);
  }
}

TEST(Notifications, Int2ValueTLV) {
  EXPECT_EQ(Int2ValueTLV(0x0102030405060708ull, 8), (Bytes{8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(Int2ValueTLV(0x1234, 1), (Bytes{0x34}));
  EXPECT_EQ(Int2ValueTLV(201, 3), (Bytes{201, 0, 0}));
  for (int count : {0, 9, -1}) {
    try {
      Int2ValueTLV(1, count);
      FAIL() << count;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "to large data");
    }
  }
}

TEST(Notifications, ListOwnsItsItemsAndGivesTheirTlv) {
  TNotifications list;
  const Bytes data = Of("12ab3456789");
  TNotification& first = list.Add(7, data);
  list.Add(8, Bytes(300, 0x55));
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(first.Owner(), &list);
  EXPECT_EQ(list.GetItem(0).Number(), 7u);
  EXPECT_EQ(list.GetItem(0).CRC(), 0x29B1);
  Bytes tlv = data;
  tlv.insert(tlv.begin(), {201, 0, 11, 0});
  EXPECT_EQ(list.GetItem(0).Data(), tlv);
  EXPECT_EQ(list.GetItem(1).Data()[2], 300 & 0xFF);
  EXPECT_EQ(list.GetItem(1).Data()[3], 300 >> 8);
  EXPECT_THROW(TNotification(&list, 9, Bytes(0x10000)).Data(), std::runtime_error);
  EXPECT_THROW(list.GetItem(2), std::out_of_range);
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
}

// A scripted storage: each call answers the next block (or result).
struct TScriptedBlocks {
  struct TAnswer {
    int Result;
    TNotificationBlockRead Block;
  };
  std::vector<TAnswer> Answers;
  std::size_t Calls = 0;
  int operator()(TNotificationBlockRead& b) {
    if (Calls >= Answers.size()) return 99;  // a read past the script is a fault of the reader
    const TAnswer& a = Answers[Calls++];
    b = a.Block;
    return a.Result;
  }
};

TNotificationBlockRead Block(std::uint32_t number, std::size_t offset, std::size_t size, Bytes data) {
  return {number, offset, size, std::move(data)};
}

TEST(NotificationRead, WholeReadStopsAtItsSizeEarlyStopsAndFaults) {
  const Bytes whole = Of("12ab3456789");
  TWholeNotification n;
  TScriptedBlocks two{{{0, Block(4, 0, 11, Of("12ab3"))}, {0, Block(4, 5, 11, Of("456789"))}}};
  ASSERT_EQ(ReadWholeNotification(std::ref(two), n), 0);
  EXPECT_EQ(two.Calls, 2u) << "no read after the size is reached";
  EXPECT_TRUE(n.Complete);
  EXPECT_EQ(n.Number, 4u);
  EXPECT_EQ(n.Data, whole);
  EXPECT_EQ(n.CRC, 0x29B1);

  // A block that runs past the size still ends the read.
  TScriptedBlocks over{{{0, Block(4, 0, 3, Of("12ab3"))}}};
  ASSERT_EQ(ReadWholeNotification(std::ref(over), n), 0);
  EXPECT_EQ(over.Calls, 1u);

  // Started halfway: 0, 0 and nothing.
  TScriptedBlocks halfway{{{0, Block(4, 64, 11, Of("x"))}}};
  ASSERT_EQ(ReadWholeNotification(std::ref(halfway), n), 0);
  EXPECT_TRUE(n.StoppedEarly);
  EXPECT_FALSE(n.Complete);
  EXPECT_EQ(n.Number, 0u);
  EXPECT_EQ(n.CRC, 0);
  EXPECT_TRUE(n.Data.empty());

  // No more data halfway: what was read, no checksum.
  TScriptedBlocks cut{{{0, Block(4, 0, 11, Of("12ab"))}, {8, {}}}};
  ASSERT_EQ(ReadWholeNotification(std::ref(cut), n), 0);
  EXPECT_TRUE(n.NoMoreData);
  EXPECT_FALSE(n.Complete);
  EXPECT_EQ(n.CRC, 0);

  TScriptedBlocks failing{{{0, Block(4, 0, 11, Of("12ab"))}, {2, {}}}};
  EXPECT_EQ(ReadWholeNotification(std::ref(failing), n), 2);

  // Only a whole notification with its own checksum joins a list.
  TNotifications list;
  EXPECT_THROW(list.AddRead(n), std::runtime_error);  // the cut one
  TScriptedBlocks signedRead{{{0, Block(9, 0, 11, Bytes{'1', '2', 0xB1, 0x29, '3', '4', '5', '6', '7', '8', '9'})}}};
  ASSERT_EQ(ReadWholeNotification(std::ref(signedRead), n), 0);
  EXPECT_EQ(list.AddRead(n).Number(), 9u);
  n.Data[5] ^= 1;
  EXPECT_THROW(list.AddRead(n), std::runtime_error);
  EXPECT_EQ(list.Count(), 1u);

  // A block with 0 and no data would loop forever: it is an error.
  TScriptedBlocks empty{{{0, Block(4, 0, 11, Of("12"))}, {0, Block(4, 2, 11, {})}}};
  EXPECT_THROW(ReadWholeNotification(std::ref(empty), n), std::runtime_error);
}

}  // namespace
}  // namespace zel
