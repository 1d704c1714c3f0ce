#pragma once
// The virtual fiscal storage's marking-code work on a TMarkingState: the local
// check of a code, the goods-tracking server's answer (simulated, with a fault
// switch), acceptance, product codes of positions and the sale notifications
// made when a receipt closes. docs/virtual-marking.md describes the rules.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/model/marking/MarkingState.h"
#include "emulator/model/receipts/ReceiptData.h"

namespace zel::emu {

// What the storage finds in a code on its own.
struct TLocalCheck {
  int Result = 0;         // CheckItemLocalResult: bit 0 checked with the key, bit 1 positive
  int Error = 0;          // CheckItemLocalError
  int Type2 = 0;          // MarkingType2
  int Type = 0;           // MarkingType: the kind of code
  int TypeEx = 255;       // MarkingTypeEx
};

struct TCheckAnswer {
  TLocalCheck Local;
  int ServerError = 255;  // KMServerErrorCode
  int ServerStatus = 0;   // KMServerCheckingStatus (the reason with error 32)
  Bytes ServerTlv;        // requisites of the server's answer
};

struct TWorkStatus {
  int CheckStatus = 0, NotificationStatus = 0, CommandFlags = 0, SavedCount = 0, RealizationCount = 0,
      StorageSize = 0, MessageCount = 0;
};

struct TExchangeStatus {
  int MessageState = 0, MessageCount = 0, FillPercent = 0;
  std::uint32_t MessageNumber = 0;
  std::int64_t Time = 0;  // of the first unconfirmed notification; 0 when every one is confirmed
};

struct TNotificationBlock {
  std::uint32_t Number = 0;
  std::size_t Offset = 0, Size = 0;
  Bytes Data;
};

// Bits of the work status's MCCommandFlags.
constexpr int kMarkingMayCheck = 1;      // a code may be checked
constexpr int kMarkingMayAccept = 2;     // the code under check may be accepted or declined
constexpr int kMarkingMayRead = 4;       // notifications wait to be read

constexpr std::size_t kNotificationBlockSize = 64;     // bytes per block read
constexpr std::size_t kNotificationStorage = 32768;    // bytes of the notification storage

class TMarkingModel {
 public:
  explicit TMarkingModel(TMarkingState& state) : s_(state) {}

  // The local check and the kind of a code (no state).
  static TLocalCheck CheckLocally(std::string_view code);
  // The first four characters of the AI 92 value the storage's key accepts
  // for a code whose AI 92 starts at `signedPart.size()`.
  static std::string CheckCodeFor(std::string_view signedPart);

  // A code for a position goes to the storage for checking (FNCheckItemBarcode).
  std::uint8_t Check(const std::string& code, int itemStatus, TCheckAnswer& out);
  std::uint8_t Accept(int& status);
  std::uint8_t Decline(int& status);
  std::uint8_t ClearBuffer();
  // FFD 1.2 product code for the next position, recognised (FNSendItemBarcode).
  std::uint8_t SendItemBarcode(const std::string& code, TCheckAnswer& out);
  // FFD 1.05 product code of a kind for the next position (FNSendItemCodeData).
  std::uint8_t SendItemCodeData(int kind, const std::string& data);

  TWorkStatus WorkStatus() const;
  TExchangeStatus ExchangeStatus() const;

  std::uint8_t BeginRead(int& count, std::uint32_t& first, std::size_t& firstSize);
  std::uint8_t ReadBlock(TNotificationBlock& out);
  std::uint8_t Confirm(std::uint32_t number, std::uint16_t checksum);

  // The requisites a position sold with `code` carries in a document of format
  // version `ffd` (as tag 1209 numbers it): the product code 1162 up to 1.1;
  // from 1.2 the product code structure 1163 with the check's requisites
  // (processing mode 2102, check result 2106, assigned status 2110).
  static std::vector<TTagRecord> PositionRequisites(const TSoldCode& code, int ffd);

  // The receipt side. A position takes the oldest accepted code (if any); a
  // closed receipt makes one sale notification of the codes its positions
  // carried; a cancelled one drops them.
  std::optional<TSoldCode> TakeCodeForPosition();
  void OnReceiptClosed(std::vector<TSoldCode> soldCodes, std::uint32_t documentNumber, std::int64_t time,
                       const std::string& fnSerial, int operationType);
  void OnReceiptCancelled();

  void SetServerFault(int code, int reason);

 private:
  std::size_t StoredBytes() const;
  TCheckAnswer ServerAnswer(const TLocalCheck& local) const;
  TMarkingState& s_;
};

}  // namespace zel::emu
