// Marking codes: the storage's check of a code and the goods-tracking answer,
// product codes of positions, the work and exchange status, sale notifications.
#include "catalogue/commands/CommandRows.h"

namespace zel::rows {

namespace {
// The answer to a marking-code check: the storage's own result and error, then the goods-tracking
// server's fields, then its tag records in TLVData.
std::vector<TFieldDef> CheckAnswer() {
  // TLVData follows the five fixed fields. AddMarkingRows appends this whole list to the end of
  // another answer, so TLVData closes both answers that use it.
  return {U("CheckItemLocalResult", 1), U("CheckItemLocalError", 1), U("MarkingType2", 1),
          U("KMServerErrorCode", 1),    U("KMServerCheckingStatus", 1), Raw("TLVData")};
}
}  // namespace

// Appends the marking rows to c. Checking runs in order: FNCheckItemBarcode puts a code under
// check, then FNAcceptMakringCode or FNDeclineMarkingCode ends the check. Either of those answers
// 2 when nothing is under check, and FNMarkingClearBuffer drops the code under check along with
// accepted codes not yet sold.
void AddMarkingRows(TRows& c) {
  // FNSendItemBarcode's answer starts with the two recognised marking-type fields.
  std::vector<TFieldDef> recognised = {U("MarkingType", 2), U("MarkingTypeEx", 1)};
  // Built once here to extend recognised; the FNCheckItemBarcode row calls CheckAnswer again for
  // its own copy.
  const std::vector<TFieldDef> check = CheckAnswer();
  // recognised now holds 2 + 6 = 8 fields: MarkingType and MarkingTypeEx, then the check answer in
  // its own order.
  recognised.insert(recognised.end(), check.begin(), check.end());
  // Notifications are read in order too: FNBeginReadNotifications, then FNReadNotificationBlock in
  // blocks of up to 64 bytes. A 150-byte notification comes at offsets 0, 64 and 128 with 64, 64
  // and 22 bytes. FNConfirmNotificationRead with its number and checksum then removes it from the
  // queue.
  c.insert(c.end(), {
      {"FNCheckItemBarcode", 0xFFB1,
       {kPwd, U("ItemStatus", 1), U("MCCheckWithOSU", 1), U("CodeLength", 1), Raw("CodeAndTLV")}, CheckAnswer(),
       "Checks a marking code (CodeLength bytes of CodeAndTLV, then the additional tag records) for a position of "
       "the planned status 1..6: the storage's own check and the goods-tracking server's answer (its requisites "
       "as tag records); the code stays under check until accepted or declined"},
      {"FNAcceptMakringCode", 0xFFB2, {kPwd}, {U("KMServerCheckingStatus", 1)},
       "Accepts the code under check: it goes with the next position; 2 when no code was checked"},
      {"FNDeclineMarkingCode", 0xFFB3, {kPwd}, {U("KMServerCheckingStatus", 1)},
       "Declines the code under check; 2 when no code was checked"},
      {"FNMarkingClearBuffer", 0xFFB4, {kPwd}, {}, "Drops the code under check and the accepted codes not yet sold"},
      {"FNGetMarkingCodeWorkStatus", 0xFFB5, {kPwd},
       {U("MCCheckStatus", 1), U("MCNotificationStatus", 1), U("MCCommandFlags", 1), U("MCCheckResultSavedCount", 1),
        U("MCRealizationCount", 1), U("MCStorageSize", 1), U("MessageCount", 2)},
       "Marking work status: code check state, notification being built, allowed commands (bit 0 check, bit 1 "
       "accept or decline, bit 2 read notifications), accepted codes, codes of the open receipt, storage fill 0..3, "
       "notifications queued"},
      {"FNGetKMServerExchangeStatus", 0xFFB6, {kPwd},
       {U("MessageState", 1), U("MessageCount", 2), U("MessageNumber", 4), U("NotificationTime", 4),
        U("FreeMemorySize", 1)},
       "Notification exchange: read state, queued notifications, the first one's number and unix time (0 when "
       "none), storage fill in percent"},
      {"FNSendItemBarcode", 0xFFB7, {kPwd, U("MCOSUSign", 1), Raw("ItemCode")}, recognised,
       "Passes a product code for the next position and recognises its kind, with the storage's own check"},
      {"FNSendItemCodeData", 0xFFB8, {kPwd, U("MarkingType", 2), Raw("ItemCodeData")}, {},
       "FFD 1.05 product code of a kind for the next position (GS1 DataMatrix: 14 digits of GTIN, then the "
       "serial); 9 when the data do not fit the kind"},
      {"FNBeginReadNotifications", 0xFFB9, {kPwd},
       {U("NotificationCount", 2), U("NotificationNumber", 4), U("NotificationSize", 2)},
       "Starts reading sale notifications from the first unconfirmed one: their count, its number and size"},
      {"FNReadNotificationBlock", 0xFFBA, {kPwd},
       {U("NotificationNumber", 4), U("DataOffset", 2), U("NotificationSize", 2), Raw("DataBlock")},
       "The next block (up to 64 bytes) of the notification being read, then of the next one; 8 after the last; "
       "2 when no read was started"},
      {"FNConfirmNotificationRead", 0xFFBB, {kPwd, U("NotificationNumber", 4), U("CheckSum", 2)}, {},
       "Confirms a notification by its number and checksum, which removes it from the queue; 8 for an unknown "
       "number, 9 for a wrong checksum"},
  });
}

}  // namespace zel::rows
