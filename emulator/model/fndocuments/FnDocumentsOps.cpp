// FN documents and the OFD: a document found by number, the exchange status
// and the queue, the QR code text of a receipt, documents read back as TLV
// records (alone or through the archive), the OFD's tickets of confirmed
// documents and their printed confirmation.
#include <cstdio>
#include <ctime>

#include "common/Hex.h"
#include "emulator/model/DeviceClock.h"
#include "emulator/model/DeviceResult.h"
#include "emulator/model/OpContext.h"
#include "emulator/model/OpTable.h"
#include "emulator/model/fn/FnModel.h"
#include "emulator/model/fndocuments/DocumentTlv.h"
#include "emulator/model/receipts/ReceiptText.h"

namespace zel::emu {
namespace {

using enum EPassword;

// Scans the documents in storage order and returns the first whose number matches, or nullptr. A
// request without DocumentNumber reads as -1, which matches no non-negative document number.
const TFnDocument* FindDocument(const TOpContext& c, std::int64_t number) {
  for (const TFnDocument& d : c.state.fn.documents)
    if (static_cast<std::int64_t>(d.number) == number) return &d;
  return nullptr;
}

// The records of document DocumentNumber are read from now on (DataLength
// answers their whole length); nullptr, and no read, when there is none.
const TFnDocument* StartTlvRead(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  TTlvRead& read = c.fnDocuments.tlvRead;
  const TFnDocument* d = FindDocument(c, in.Int("DocumentNumber", -1));
  if (!d) {
    // A failed request also ends any earlier read, so FNReadFiscalDocumentTLV then answers
    // kFnWrongState instead of serving the old document's records.
    read = {};
    return nullptr;
  }
  // The records are built once here. Later reads serve this snapshot and do not rebuild it from
  // the storage.
  read = {DocumentRecords(*d, c.state.fn), 0, true};
  std::size_t length = 0;
  // DataLength is the sum of the record sizes. For example, records of 10, 7 and 4 bytes answer
  // 21.
  for (const Bytes& r : read.records) length += r.size();
  out.Set("DataLength", static_cast<std::int64_t>(length));
  out.Set("DocumentType", d->type);
  return d;
}

std::uint8_t FNFindDocument(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  const TFnDocument* d = FindDocument(c, in.Int("DocumentNumber", -1));
  if (!d) return kFnNoData;
  // Registration, re-registration and closing of the fiscal mode also answer the fiscalization
  // fields, on top of the fields every document gets.
  const bool fiscalization =
      d->type == fndoc::kRegistration || d->type == fndoc::kReregistration || d->type == fndoc::kCloseFiscalMode;
  if (fiscalization) FiscalizationOut(*d, out);
  DocumentOut(*d, out);
  out.Set("DocumentType", d->type);
  out.Set("OFDTicketReceived", d->acknowledged);
  out.Set("SessionNumber", d->shift);
  out.Set("OperationType", d->operationType);
  out.Set("Summ1", d->sum);
  if (d->type == fndoc::kCalculationState) {  // settlement state: the queue as it was then
    out.Set("DocumentCount", static_cast<std::int64_t>(d->unsentCount));
    // Date2 and Time2 are only set when the queue held documents at that time.
    if (d->unsentCount) {
      out.SetDate("Date2", d->unsentSince);
      out.SetTime("Time2", d->unsentSince);
    }
  }
  return kOk;
}

// Counts the unacknowledged documents and takes the first one in storage order as the oldest in
// the queue.
std::uint8_t FNGetInfoExchangeStatus(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  const TFnDocument* first = nullptr;
  std::int64_t count = 0;
  for (const auto& d : c.state.fn.documents)
    if (!d.acknowledged) {
      if (!first) first = &d;
      ++count;
    }
  const bool held = c.fnDocuments.ofd.Held();
  // bit 0 transport up, bit 1 a message waits for the OFD, bit 2 waiting for its answer
  out.Set("InfoExchangeStatus", (held ? 0 : 1) | (count ? 2 : 0) | (count && !held ? 4 : 0));
  out.Set("MessageState", 0);
  out.Set("MessageCount", count);
  out.Set("DocumentNumber", first ? static_cast<std::int64_t>(first->number) : 0);
  // With an empty queue, DocumentNumber is 0 and the date and time are the device's current time.
  const std::int64_t t = first ? first->time : c.Now();
  out.SetDate("Date", t);
  out.SetTime("Time", t);
  return kOk;
}

std::uint8_t FNGetUnconfirmedDocCount(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  std::int64_t unsent = 0;
  // Gives the same count as MessageCount in FNGetInfoExchangeStatus.
  for (const auto& d : c.state.fn.documents) unsent += d.acknowledged ? 0 : 1;
  out.Set("DocumentCount", unsent);
  return kOk;
}

std::uint8_t FNReadFiscalBarcode(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  const TFnDocument* d = FindDocument(c, in.Int("DocumentNumber", -1));
  // Only receipts and correction receipts have a QR text. Any other type, like an unknown number,
  // answers kFnNoData.
  if (!d || (d->type != fndoc::kReceipt && d->type != kCorrectionReceiptDocument)) return kFnNoData;
  const std::time_t time = static_cast<std::time_t>(d->time);
  std::tm t{};
  // Date and time fields come from the document time read as UTC.
  gmtime_r(&time, &t);
  char text[160];
  // The sum is held in hundredths and split into whole and fractional parts, so 12345 gives
  // s=123.45. snprintf truncates a text longer than the buffer.
  std::snprintf(text, sizeof text, "t=%04d%02d%02dT%02d%02d&s=%lld.%02lld&fn=%s&i=%u&fp=%u&n=%d", t.tm_year + 1900,
                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, static_cast<long long>(d->sum / 100),
                static_cast<long long>(d->sum % 100), c.state.fn.serial.c_str(), d->number, d->fiscalSign,
                d->operationType);
  out.Set("BarCode", std::string(text));
  return kOk;
}

std::uint8_t FNRequestFiscalDocumentTLV(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  return StartTlvRead(c, in, out) ? kOk : kFnNoData;
}

// Serves one record per call. With 3 records, calls 1 to 3 answer kOk. Call 4 closes the read and
// answers kFnNoData, and call 5 answers kFnWrongState until a new request.
std::uint8_t FNReadFiscalDocumentTLV(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  TTlvRead& read = c.fnDocuments.tlvRead;
  if (!read.open) return kFnWrongState;
  if (read.next >= read.records.size()) {
    read = {};
    return kFnNoData;
  }
  out.Set("TLVData", read.records[read.next++]);
  return kOk;
}

// Opens archive mode and drops any read in progress. DocumentCount is the number of the last
// stored document, or 0 when the storage is empty.
std::uint8_t FNBeginReadArchive(TOpContext& c, const TFieldValues&, TFieldValues& out) {
  const auto& documents = c.state.fn.documents;
  c.fnDocuments.archiveOpen = true;
  c.fnDocuments.tlvRead = {};
  out.Set("DocumentCount", documents.empty() ? 0 : static_cast<std::int64_t>(documents.back().number));
  return kOk;
}

std::uint8_t FNReadArchiveItem(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  // FNBeginReadArchive must come first. After a successful item, its records are read with
  // FNReadFiscalDocumentTLV.
  if (!c.fnDocuments.archiveOpen) return kFnWrongState;
  const TFnDocument* d = StartTlvRead(c, in, out);
  if (!d) return kFnNoData;
  out.Set("OFDTicketReceived", d->acknowledged);
  return kOk;
}

std::uint8_t FNGetOFDTicketByDocNumber(TOpContext& c, const TFieldValues& in, TFieldValues& out) {
  const TFnDocument* d = FindDocument(c, in.Int("DocumentNumber", -1));
  // Only acknowledged documents have a ticket.
  if (!d || !d->acknowledged) return kFnNoData;
  // A ticketTime of 0 falls back to the document's own time. The sign is derived from this same
  // time, so each call answers the same bytes.
  const std::int64_t when = d->ticketTime ? d->ticketTime : d->time;
  out.SetDate("Date", when);
  out.SetTime("Time", when);
  out.Set("DocumentNumber", static_cast<std::int64_t>(d->number));
  out.Set("FiscalSignOFD", OfdSignOf(c.state.fn.serial, *d, when));
  return kOk;
}

std::uint8_t FNPrintOperatorConfirm(TOpContext& c, const TFieldValues& in, TFieldValues&) {
  const TFnDocument* d = FindDocument(c, in.Int("DocumentNumber", -1));
  if (!d || !d->acknowledged) return kFnNoData;
  const std::int64_t when = d->ticketTime ? d->ticketTime : d->time;
  c.PrintDocumentHeader("ПОДТВЕРЖДЕНИЕ ОПЕРАТОРА");
  c.PrintLine("ФД " + std::to_string(d->number) + " ФП " + std::to_string(d->fiscalSign));
  c.PrintLine("КВИТАНЦИЯ " + DateText(when) + " " + TimeText(when));
  // The hex sign is split in half over two lines. For example, 16 characters go 8 and 8, and an
  // odd length puts the extra character on the second line.
  const std::string sign = BytesToPackedHex(OfdSignOf(c.state.fn.serial, *d, when), THexCase::Upper);
  c.PrintLine("ФПО " + sign.substr(0, sign.size() / 2));
  c.PrintLine("    " + sign.substr(sign.size() / 2));
  c.PrintLine("ФН " + c.state.fn.serial);
  c.EndDocument();
  return kOk;
}

}  // namespace

// Registers the operations. The first three need no password and are busy-exempt, the barcode text
// needs an operator, and the other rows name neither.
void AddFnDocumentsOps(TOpRows& ops) {
  ops.insert(ops.end(), {
      {"FNFindDocument", FNFindDocument, None, kBusyExempt},
      {"FNGetInfoExchangeStatus", FNGetInfoExchangeStatus, None, kBusyExempt},
      {"FNGetUnconfirmedDocCount", FNGetUnconfirmedDocCount, None, kBusyExempt},
      {"FNReadFiscalBarcode", FNReadFiscalBarcode, Operator},
      {"FNRequestFiscalDocumentTLV", FNRequestFiscalDocumentTLV},
      {"FNReadFiscalDocumentTLV", FNReadFiscalDocumentTLV},
      {"FNBeginReadArchive", FNBeginReadArchive},
      {"FNReadArchiveItem", FNReadArchiveItem},
      {"FNGetOFDTicketByDocNumber", FNGetOFDTicketByDocNumber},
      {"FNPrintOperatorConfirm", FNPrintOperatorConfirm},
  });
}

}  // namespace zel::emu
