#pragma once
// Everything the virtual register remembers: the plain data behind
// TDeviceModel. It is what the state file saves and loads.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "emulator/model/marking/MarkingState.h"
#include "emulator/model/receipts/ReceiptData.h"
#include "emulator/model/variants/ServiceState.h"

namespace zel::emu {

// What the register is; fixed by the maker except the serial number, which
// the service step writes once.
struct TIdentity {
  int modelId = 17;
  std::string description = "ZELVOX-01F";
  int majorType = 0, minorType = 4;          // device type and subtype
  int majorProtocol = 1, minorProtocol = 0;  // protocol version
  int codePage = 0;                          // 0 = Russian
  std::string firmwareVersion = "3.2";       // major.minor, as the status record carries it
  int firmwareBuild = 25611;
  std::string firmwareDate = "2023-02-13";   // ISO date, after 2018-10-24
  std::string fmVersion = "3.2";
  int fmBuild = 25611;
  std::string fmDate = "2023-02-13";
  bool cashCore = false;                     // model parameter 28
  bool cutter = true;
  std::string serial;                        // empty until written
  int variant = 0;                           // EVariant (emulator/model/variants/Variant.h)
};

// One fiscal document in the storage's archive.
struct TFnDocument {
  std::uint32_t number = 0;
  int type = 0;                 // 1 registration, 2 shift open, 3 receipt, 5 shift close,
                                // 6 fiscal mode closed, 11 re-registration, 21 calculation state, 31 correction
  std::int64_t time = 0;        // device time, seconds since the epoch
  std::uint32_t fiscalSign = 0;
  int shift = 0;
  int operationType = 0;        // 1 sale, 2 sale return, 3 purchase, 4 purchase return
  std::int64_t sum = 0;         // kopecks
  bool acknowledged = false;    // the OFD has confirmed it
  std::int64_t ticketTime = 0;  // when the OFD's ticket came, device time (0: not kept, the document's time)
  // registration and re-registration
  std::string inn, rnm, ofdInn;
  int taxType = 0, workMode = 0, workModeEx = 0, reason = 0;
  std::uint32_t reasonEx = 0;
  std::map<int, std::string> tags;  // tags sent while the document was prepared
  // settlement-state report: documents not yet confirmed then, and the oldest one's time
  std::uint32_t unsentCount = 0;
  std::int64_t unsentSince = 0;
  // a receipt's or correction's content, tags in the order sent
  TReceiptContent receipt;
};

// Fiscal storage life phases (bits of FNLifeState).
enum EFnPhase : int {
  kFnSetUp = 1,            // ready for registration
  kFnFiscal = 3,           // fiscal mode open
  kFnPostFiscal = 7,       // fiscal mode closed, documents still to send
  kFnArchiveClosed = 15,   // everything sent
};

struct TFiscalStorage {
  std::string serial = "9999078900001234";
  std::string version = "fn_v_1_2 2.2.0";
  int softType = 1;                // 1 = serial firmware
  int phase = kFnSetUp;
  int openDocument = 0;            // FNCurrentDocument code of a document in preparation
  int reportType = 0;              // ReportTypeInt of the registration report in preparation
  std::map<int, std::string> pendingTags;
  bool sessionOpen = false;
  int sessionNumber = 0;
  int receiptNumber = 0;           // receipts in the current shift
  std::int64_t sessionOpenTime = 0;
  std::int64_t expiry = 0;         // end of the storage's life, device time
  int registrationsLeft = 30;
  std::vector<TFnDocument> documents;
  // Non-resettable totals per operation kind (1 sale, 2 sale return, 3 purchase,
  // 4 purchase return, 5 correction) and payment type (Summ1..Summ16), kopecks.
  std::vector<std::vector<std::int64_t>> totals = std::vector<std::vector<std::int64_t>>(5, std::vector<std::int64_t>(16, 0));
  // Marking codes and sale notifications.
  TMarkingState marking;
};

struct TBitmap;

// The paper tape: each printed line, feed, cut and picture (see TapeRender.h).
struct TTapeItem {
  enum EKind { kText, kFeed, kCut, kImage } kind = kText;
  int font = 1;
  std::string text;
  int count = 1;           // lines fed
  bool wide = false;       // double width and height
  bool partial = false;    // cut: the middle of the tape left uncut
  std::shared_ptr<const TBitmap> image;  // kImage: its rows, from the left edge
};

struct TReceipt {
  bool open = false;
  int type = 0;            // CheckType: 0 sale, 1 purchase, 2 sale return, 3 purchase return
  int operatorNumber = 0;
  std::int64_t total = 0;
  // positions, tags and payments being built (also a correction in preparation)
  TReceiptContent content;
};

// Settings of one interface (0 RS-232, 1 USB, 2 TCP).
struct TExchangeParams {
  int baudRate = 6;     // index: 6 = 115200
  int timeout = 150;    // ms
};

// A ware of the ware base.
struct TWare {
  int department = 1;
  std::int64_t price = 0;  // kopecks
  int tax[4] = {};         // tax groups, 0 none
  std::string name;
  // sums, kopecks: sale, purchase, sale return, purchase return in the open
  // receipt, then the same in the shift
  std::int64_t regs[8] = {};
};

struct TDeviceState {
  TIdentity identity;
  std::int64_t clockOffset = 0;   // device time minus host time, seconds
  // table -> row -> field -> value (text of the value; ints in decimal)
  std::map<int, std::map<int, std::map<int, std::string>>> tables;
  std::vector<std::int64_t> cashRegisters;
  std::vector<std::int64_t> operationRegisters;
  TFiscalStorage fn;
  TReceipt receipt;
  int lastOperator = 0;
  bool okpKeysUpdated = false;  // the marking-code check keys were fetched
  std::vector<TExchangeParams> exchange = std::vector<TExchangeParams>(3);
  TServiceState service;  // fiscal memory, EKLZ/SKNO, SD card, keys
  std::map<std::int64_t, TWare> wares;
  std::string loaderVersion = "1.06";
  // The presenter: paper at its entrance and exit, and its shutter.
  bool presenterIn = false, presenterOut = false, screenOpen = false;
};

}  // namespace zel::emu
