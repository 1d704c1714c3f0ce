// Marking codes on a registered register with an open shift: check, accept and
// decline, a sale that makes a notification, its read and a refused
// confirmation, product codes. The confirmation with the right checksum is in
// MethodsTest.cpp, where the checksum is computed from what was read. Then the
// tag encoder, and the marking scanner.
#include "tests/driver/zelvox/methods/MethodSteps.h"

namespace zel::steps {

namespace {
// Signed with the virtual storage's key (a 44-character check code).
#define ZEL_CODE(serial, check) "010460123456789321" serial "\x1D" "91EE06" "\x1D" "92" check "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
// The adjacent literals join into one string at compile time. "\x1D" is kept apart from "91EE06"
// because a hex escape takes every hex digit that follows it. Written as "\x1D91EE06", it would
// become one escape far past a byte, not a group separator followed by the field.
constexpr const char* kCode1 = ZEL_CODE("step1", "33E5");
// This is a second code with its own serial and its own check. It drives the decline path. It is
// checked with ItemStatus 2 and a tag record, then declined. That leaves nothing under check, so
// the next decline gets code 2.
constexpr const char* kCode2 = ZEL_CODE("step2", "1EA1");
#undef ZEL_CODE
}  // namespace

// The steps run in order and share the driver's state. Each step sets only its own In pairs, so
// every other property keeps what earlier steps left. For example, the "zz" step still carries
// kCode1 and is refused with -6. The saved count of 1 comes from the accept of kCode1. After the
// sale, the notification is read in blocks whose offset moves from 0 to 64. GTIN "123" is refused
// with -6. Type 17672 with the 7-digit barcode gets 9, and the same type with the 8-digit one is
// taken. Clearing the buffer brings the saved count back to 0.
const TSteps kMarkingSteps = {
    {"FNBeginRegistrationReport", {{"ReportTypeInt", "0"}}, 0, {}},
    {"FNBuildRegistrationReport",
     {{"INN", "7707083893"}, {"KKTRegistrationNumber", "0000000001012345"}, {"TaxType", "1"}, {"WorkMode", "0"}},
     0, {}},
    {"FNBeginOpenSession", {}, 0, {}},
    {"OpenSession", {}, 0, {}},
    {"FNCheckItemBarcode", {{"BarcodeHex", ""}, {"BarCode", kCode1}, {"ItemStatus", "1"}, {"TLVDataHex", ""}}, 0,
     {{"CheckItemLocalResult", "3"}, {"CheckItemLocalError", "0"}, {"MarkingType2", "4"}, {"KMServerErrorCode", "0"},
      {"KMServerCheckingStatus", "15"}, {"TLVDataHex", "3A0801000F"}}},
    {"FNAcceptMakringCode", {{"KMServerCheckingStatus", "0"}}, 0, {{"KMServerCheckingStatus", "15"}}},
    {"FNCheckItemBarcode", {{"TLVDataHex", "zz"}}, -6, {{"CheckItemLocalResult", "3"}}},  // refused before sending
    {"FNCheckItemBarcode", {{"BarCode", ""}}, -6, {}},
    {"FNCheckItemBarcode", {{"BarCode", kCode2}, {"ItemStatus", "2"}, {"TLVDataHex", "3C0801000A"}}, 0,
     {{"KMServerCheckingStatus", "15"}}},
    {"FNDeclineMarkingCode", {}, 0, {{"KMServerCheckingStatus", "15"}}},
    {"FNDeclineMarkingCode", {}, 2, {}},  // nothing under check
    {"FNGetMarkingCodeWorkStatus", {}, 0,
     {{"MCCheckStatus", "1"}, {"MCCheckResultSavedCount", "1"}, {"MCCommandFlags", "1"}, {"MessageCount", "0"}}},
    {"FNGetKMServerExchangeStatus", {}, 0, {{"MessageCount", "0"}, {"Date", "30.12.1899 00:00:00"}}},
    {"FNOperation",
     {{"CheckType", "1"}, {"Price", "100"}, {"Quantity", "1"}, {"Summ1Enabled", "0"}, {"StringForPrinting", "Товар"}},
     0, {}},
    {"FNGetMarkingCodeWorkStatus", {}, 0, {{"MCRealizationCount", "1"}, {"MCNotificationStatus", "1"}}},
    {"FNCloseCheckEx", {{"Summ1", "100"}}, 0, {}},
    {"FNGetKMServerExchangeStatus", {}, 0,
     {{"MessageState", "0"}, {"MessageCount", "1"}, {"MessageNumber", "1"}, {"FreeMemorySize", "0"}}},
    {"FNBeginReadNotifications", {}, 0, {{"NotificationCount", "1"}, {"NotificationNumber", "1"}, {"NotificationSize", "*"}}},
    {"FNReadNotificationBlock", {}, 0, {{"NotificationNumber", "1"}, {"DataOffset", "0"}, {"DataBlock", "*"}}},
    {"FNReadNotificationBlock", {}, 0, {{"DataOffset", "64"}}},
    {"FNConfirmNotificationRead", {{"NotificationNumber", "7"}, {"CheckSum", "0"}}, 8, {}},
    {"FNSendItemBarcode", {{"BarCode", "4601234567893"}, {"MCOSUSign", "0"}}, 0,
     {{"MarkingType", "17677"}, {"MarkingTypeEx", "255"}, {"MarkingType2", "255"}, {"CheckItemLocalError", "1"},
      {"KMServerErrorCode", "255"}}},
    {"FNSendItemBarcode", {{"BarcodeHex", "30 31 30"}}, 0, {{"MarkingType", "0"}, {"CheckItemLocalError", "3"}}},
    {"FNSendItemBarcode", {{"BarcodeHex", "3g"}}, -6, {}},
    {"FNSendItemCodeData", {{"BarcodeHex", ""}, {"MarkingType", "17485"}, {"GTIN", "04601234567893"}, {"SerialNumber", "abc"}},
     0, {}},
    {"FNSendItemCodeData", {{"GTIN", "123"}}, -6, {}},
    {"FNSendItemCodeData", {{"MarkingType", "17672"}, {"BarCode", "4601234"}}, 9, {}},
    {"FNSendItemCodeData", {{"BarCode", "46012345"}}, 0, {}},
    {"FNMarkingClearBuffer", {}, 0, {}},
    {"FNGetMarkingCodeWorkStatus", {}, 0, {{"MCCheckResultSavedCount", "0"}}},
};

// A tag record as hex, sent nowhere: single tags and the structure 1291 {1293 = 1, 1294 = 3}.
const TSteps kTlvEncoderSteps = {
    {"GetTagAsTLV", {{"TagNumber", "2108"}, {"TagType", "0"}, {"TagValueInt", "10"}}, 0, {{"TLVDataHex", "3C0801000A"}}},
    {"GetTagAsTLV", {{"TagNumber", "1023"}, {"TagType", "11"}, {"TagValueFVLND", "1.5"}}, 0, {{"TLVDataHex", "FF030200010F"}}},
    {"GetTagAsTLV", {{"TagNumber", "1228"}, {"TagType", "6"}, {"TagValueDateTime", "01.01.1970 00:01:00"}}, 0,
     {{"TLVDataHex", "CC0404003C000000"}}},
    {"FNBeginSTLVTag", {{"TagID", "0"}, {"TagNumber", "1291"}}, 0, {{"TagID", "*"}}},
    {"FNAddTag", {{"TagNumber", "1293"}, {"TagType", "3"}, {"TagValueVLN", "1"}}, 0, {}},
    {"FNAddTag", {{"TagNumber", "1294"}, {"TagValueVLN", "3"}}, 0, {}},
    {"GetTagAsTLV", {{"TagNumber", "1291"}, {"TagType", "8"}}, 0, {{"TLVDataHex", "0B050A000D050100010E05010003"}}},
    {"GetTagAsTLV", {}, -6, {}},  // the structure was taken
};


// The virtual marking scanner linked as COM 1 (MethodsTest.cpp serves it).
const TSteps kScannerSteps = {
    {"MCScannerReadDeviceStatus", {{"MCScannerComNumber", "1"}}, 0,
     {{"MCScannerDeviceName", "ZID-V1"}, {"MCScannerDeviceType", "33"}, {"MCScannerFirmwareVersion", "258"},
      {"MCScannerHardwareVersion", "1"}}},
    {"MCScannerSearchDevice", {{"MCScannerComNumber", "0"}, {"MCScannerDeviceName", ""}, {"ComNumber", "2"}}, 0,
     {{"MCScannerComNumber", "1"}, {"MCScannerDeviceName", "ZID-V1"}}},
    {"MCScannerReadKey", {{"MCScannerKeyHex", ""}}, 0, {{"MCScannerKeyHex", "A0A1A2A3A4A5A6A7A8A9AAABACADAEAF"}}},
    {"MCScannerKeyAgreement", {{"MCScannerKeyHex", "00112233"}}, -6, {}},
    {"MCScannerKeyAgreement", {{"MCScannerKeyHex", "A0A1A2A3A4A5A6A7A8A9AAABACADAEAE"}}, -6, {}},  // not its key
    {"MCScannerKeyAgreement", {{"MCScannerKeyHex", "A0A1A2A3A4A5A6A7A8A9AAABACADAEAF"}, {"BarcodeDataLength", "0"}}, 0,
     {{"BarcodeDataLength", "22"}, {"BarcodeHex", "~5A49444BA0A1"}}},
    // the agreement data waits in the 2D blocks from block 0: the QR prints from there
    {"Print2DBarcode",
     {{"BarcodeType", "3"}, {"BarcodeStartBlockNumber", "0"}, {"BarcodeParameter1", "0"}, {"BarcodeParameter2", "0"},
      {"BarcodeParameter3", "4"}, {"BarcodeParameter4", "0"}, {"BarcodeParameter5", "1"}, {"BarcodeAlignment", "1"}},
     0, {{"@TapeItem", "~[image"}}},
    {"MCScannerSendMCStatus",
     {{"CheckItemLocalResult", "3"}, {"CheckItemLocalError", "0"}, {"KMServerErrorCode", "0"}, {"KMServerCheckingStatus", "15"}},
     0, {}},
    {"MCScannerGetLastMCStatus", {{"MCScannerStatusHex", ""}}, 0, {{"MCScannerStatusHex", "0300000F"}}},
};

// The name is spelled k, then the area id, then Tables, so it matches the extern that the header
// generates from catalogue/Areas.def. The vector holds only addresses of this file's tables, and
// those addresses are fixed whatever order the tables are initialized in. The encoder table ends
// on -6 because GetTagAsTLV has already taken the structure that FNBeginSTLVTag opened. The
// scanner table expects the virtual scanner on COM 1.
const std::vector<const TSteps*> kMarkingTables = {&kMarkingSteps, &kTlvEncoderSteps, &kScannerSteps};

}  // namespace zel::steps
