#pragma once
// What the virtual fiscal storage remembers of marking-code work: the code
// under check, accepted codes waiting for their position, the codes of the
// open receipt, and the queue of sale notifications with its read cursor.
#include <cstdint>
#include <string>
#include <vector>

#include "common/Bytes.h"

namespace zel::emu {

// A code as it goes into a notification.
struct TSoldCode {
  std::string code;     // the marking code (product code for FFD 1.05)
  int itemStatus = 1;   // planned status, 1..6
  int checkStatus = 0;  // the goods-tracking answer kept with the code
  int kind = 0;         // MarkingType: the kind the storage found (or was told, for FFD 1.05)
};

struct TMarkingNotification {
  std::uint32_t number = 0;
  std::int64_t time = 0;  // device time it was made
  Bytes data;             // checksum in bytes 3 and 4
};

// Where the code under check stands (the work status's MCCheckStatus).
enum EMarkingCheckState : int {
  kMarkingNoCode = 1,      // nothing on check
  kMarkingCodeSent = 2,    // a code was passed and checked locally
  kMarkingAnswered = 4,    // the goods-tracking answer is in
};

struct TMarkingState {
  int checkState = kMarkingNoCode;
  TSoldCode underCheck;
  std::vector<TSoldCode> accepted;      // waiting for the next position
  std::vector<TSoldCode> receiptCodes;  // attached to positions of the open receipt
  std::vector<TMarkingNotification> notifications;  // made and not yet confirmed
  std::uint32_t nextNotification = 1;
  // Read cursor: -1 while no read was begun; else the index into notifications
  // and the offset into it.
  int readIndex = -1;
  std::size_t readOffset = 0;
  int messageState = 0;  // 0 idle, 1 reading, 2 a notification read, waiting for its confirmation
  // Fault switch of the goods-tracking server: 0 answers, 255 silent, 32 refuses with `serverReason`.
  int serverFault = 0;
  int serverReason = 0;
};

}  // namespace zel::emu
