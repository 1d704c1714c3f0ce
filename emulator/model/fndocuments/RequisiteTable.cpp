#include "emulator/model/fndocuments/RequisiteTable.h"

#include "catalogue/RegisterFacts.h"
#include "emulator/model/receipts/ReceiptText.h"

namespace zel::emu {
namespace {

// Which versions a row holds for.
constexpr int k105 = 1, k11 = 2, k12 = 4, kAll = k105 | k11 | k12;

struct TRow {
  int type;
  int versions;
  ERequisiteLevel level;
  std::vector<int> tags;
};

constexpr auto kDoc = ERequisiteLevel::Document;
constexpr auto kPos = ERequisiteLevel::Position;
constexpr int kCorrection = kCorrectionReceiptDocument;

// Every document: its number, time, storage number, fiscal sign, the user's INN
// and the register's registration number.
const std::vector<int> kEvery = {1040, 1012, 1041, 1077, 1018, 1037};

const TRow kRows[] = {
    // registration report: the register's serial number, the tax systems, the format version
    {fndoc::kRegistration, kAll, kDoc, {1013, 1062, 1209}},
    {fndoc::kReregistration, kAll, kDoc, {1013, 1062, 1209}},
    {fndoc::kReregistration, k105, kDoc, {1101}},
    {fndoc::kReregistration, k11 | k12, kDoc, {1205}},
    {fndoc::kOpenShift, kAll, kDoc, {1038}},
    // shift closing: the shift's counters and the documents not yet sent
    {fndoc::kCloseShift, kAll, kDoc, {1038, 1111, 1118, 1097, 1098}},
    // receipt: number in the shift, settlement sign, tax system, total and its
    // parts by form of payment
    {fndoc::kReceipt, kAll, kDoc, {1038, 1042, 1054, 1055, 1020, 1031, 1081, 1215, 1216, 1217}},
    {fndoc::kReceipt, kAll, kPos, {1030, 1079, 1023, 1043, 1199, 1214}},
    {fndoc::kReceipt, k11 | k12, kPos, {1212}},
    {fndoc::kReceipt, k12, kPos, {2108}},
    // correction receipt: as a receipt's sums, and the correction type
    {kCorrection, kAll, kDoc, {1038, 1042, 1054, 1055, 1173, 1020, 1031, 1081, 1215, 1216, 1217}},
    // settlement state report: the documents not yet sent and the oldest one's time
    {fndoc::kCalculationState, kAll, kDoc, {1097, 1098}},
    {fndoc::kCloseFiscalMode, kAll, kDoc, {}},
};

int VersionBit(int ffd) { return ffd == kFfd12 ? k12 : ffd == kFfd11 ? k11 : ffd == kFfd105 ? k105 : 0; }

}  // namespace

int FfdInForce(const TFiscalStorage& fn, std::uint32_t upTo) {
  int ffd = kFfd105;
  for (const TFnDocument& d : fn.documents) {
    if (d.number > upTo) break;
    if (d.type != fndoc::kRegistration && d.type != fndoc::kReregistration) continue;
    const auto version = d.tags.find(kTagFfdVersion);
    ffd = KnownFfd(version != d.tags.end() && version->second.size() == 1 ? static_cast<unsigned char>(version->second[0]) : 0);
  }
  return ffd;
}

int KnownFfd(int ffd) { return ffd == kFfd11 || ffd == kFfd12 ? ffd : kFfd105; }

std::vector<int> MandatoryRequisites(int documentType, int ffd, ERequisiteLevel level) {
  std::vector<int> out;
  const int bit = VersionBit(ffd);
  bool known = false;
  for (const TRow& r : kRows) {
    if (r.type != documentType || !(r.versions & bit)) continue;
    known = true;
    if (r.level == level) out.insert(out.end(), r.tags.begin(), r.tags.end());
  }
  if (known && level == kDoc) out.insert(out.begin(), kEvery.begin(), kEvery.end());
  return out;
}

}  // namespace zel::emu
