// FN documents with logic: a document as text, read record by record; a tag of
// a registration; the FN archive read document by document and saved as a
// file (docs/fn-archive.md). The receipt database is in FnDocumentsReceiptDb.cpp.
#include <functional>

#include "catalogue/RegisterFacts.h"
#include "common/Text.h"
#include "driver/ZelvoxInternal.h"
#include "driver/core/DriverCore.h"
#include "driver/core/Handlers.h"
#include "fiscal/DocumentText.h"
#include "fiscal/FnArchive.h"

namespace zel {

void AddFnDocumentsReceiptDbHandlers(THandlerList& list);  // FnDocumentsReceiptDb.cpp

namespace {

// The archive read so far (FNBeginReadArchive, FNReadArchiveItem) and the
// storage it came from.
struct TArchiveRead : TAreaState {
  std::unique_ptr<TFnArchive> Archive;
  std::string Serial;
};

// The TLV records of the document the storage has opened for reading, one
// FNReadFiscalDocumentTLV each, until the storage has no more (8) or gives an
// empty record; take gets each and stops the read by returning false.
// Returns 0, or the first other code the storage answered.
int ReadDocumentTlv(TDriverCore& core, const std::function<bool(const std::string&)>& take) {
  for (;;) {
    const int rc = core.Run("FNReadFiscalDocumentTLV");
    if (rc == result::kFnNoData) return 0;
    if (rc != 0) return rc;
    const std::string record = core.Props().GetText(TPropId::TLVData);
    if (record.empty() || !take(record)) return 0;
  }
}

// RequestDocumentType 0: document DocumentNumber; 1: the registration
// RegistrationNumber (1 = the first). StringForPrinting gets the text, with
// tag numbers when ShowTagNumber is set; on a failure it is left empty.
int DoFNGetDocumentAsString(TDriverCore& core) {
  TPropertyStore& p = core.Props();
  p.SetText(TPropId::StringForPrinting, "");
  if (p.GetInt(TPropId::RequestDocumentType) == 1)
    if (const int rc = core.Run("FNGetFiscalizationResultByNumber"); rc != 0) return rc;
  if (const int rc = core.Run("FNRequestFiscalDocumentTLV"); rc != 0) return rc;
  std::vector<Bytes> records;
  const int rc = ReadDocumentTlv(core, [&](const std::string& record) {
    records.emplace_back(record.begin(), record.end());
    return true;
  });
  if (rc != 0) return rc;
  p.SetText(TPropId::StringForPrinting, DocumentText(records, p.GetInt(TPropId::ShowTagNumber) != 0));
  return 0;
}

// The document as text, printed line by line (long lines wrapped); the text
// stays in StringForPrinting.
int DoFNPrintDocument(TDriverCore& core) {
  TPropertyStore& p = core.Props();
  if (const int rc = DoFNGetDocumentAsString(core); rc != 0) return rc;
  const std::string text = p.GetText(TPropId::StringForPrinting);
  int rc = 0;
  for (const std::string& line : SplitLines(text)) {
    p.SetText(TPropId::StringForPrinting, line.empty() ? " " : line);
    if ((rc = core.RunMethod(TMethodId::PrintStringWithWrap)) != 0) break;
  }
  p.SetText(TPropId::StringForPrinting, text);
  return rc;
}

// Tag TagNumber of the registration RegistrationNumber: its whole record
// (tag, length, value) in TLVData; 8 when the document has no such tag.
int DoFNRequestRegistrationTLV(TDriverCore& core) {
  TPropertyStore& p = core.Props();
  const std::int64_t wanted = p.GetInt(TPropId::TagNumber);
  if (const int rc = core.Run("FNGetFiscalizationResultByNumber"); rc != 0) return rc;
  if (const int rc = core.Run("FNRequestFiscalDocumentTLV"); rc != 0) return rc;
  std::string found;
  const int rc = ReadDocumentTlv(core, [&](const std::string& record) {
    if (record.size() < 4) return false;
    const int tag = static_cast<unsigned char>(record[0]) | static_cast<unsigned char>(record[1]) << 8;
    if (tag == wanted && found.empty()) found = record;
    return true;
  });
  if (rc != 0) return rc;
  p.SetText(TPropId::TLVData, found);
  return found.empty() ? result::kFnNoData : 0;
}

// Opens the register's archive and starts a new read: what was read before is dropped.
int DoFNBeginReadArchive(TDriverCore& core) {
  TArchiveRead& read = core.AreaState<TArchiveRead>();
  read.Archive.reset();
  if (const int rc = core.Run("FNBeginReadArchive"); rc != 0) return rc;
  const TFieldMap serial = core.Query("FNGetSerial");
  const auto it = serial.find("SerialNumber");
  read.Serial = it == serial.end() ? std::string() : Trim(std::get<std::string>(it->second));
  read.Archive = std::make_unique<TFnArchive>();
  return 0;
}

// Document DocumentNumber of the archive with its TLV records, kept for FNSaveArchive.
int DoFNReadArchiveItem(TDriverCore& core) {
  const TPropertyStore& p = core.Props();
  if (const int rc = core.Run("FNReadArchiveItem"); rc != 0) return rc;
  TFnArchiveItem item;
  item.Number = static_cast<std::uint32_t>(p.GetInt(TPropId::DocumentNumber));
  item.Type = static_cast<int>(p.GetInt(TPropId::DocumentType));
  item.TicketReceived = p.GetInt(TPropId::OFDTicketReceived) != 0;
  const int rc = ReadDocumentTlv(core, [&](const std::string& record) {
    item.Records.emplace_back(record.begin(), record.end());
    return true;
  });
  if (rc != 0) return rc;
  if (TArchiveRead& read = core.AreaState<TArchiveRead>(); read.Archive) read.Archive->Add(std::move(item));
  return 0;
}

// The documents read since FNBeginReadArchive into FileName: FNArchiveType 0
// the binary .crpt file, 1 the text; with MarkingOnly only the receipts that
// carry tag 1162.
int DoFNSaveArchive(TDriverCore& core) {
  const TPropertyStore& p = core.Props();
  const TArchiveRead& read = core.AreaState<TArchiveRead>();
  if (!read.Archive) RaiseCode(kOtherFailure, LibTr("Архив ФН не прочитан"));
  const std::int64_t type = p.GetInt(TPropId::FNArchiveType);
  if (type != static_cast<int>(EFnArchiveType::Crpt) && type != static_cast<int>(EFnArchiveType::Text))
    RaiseCode(kBadValue, "FNArchiveType");
  const std::string path = p.GetText(TPropId::FileName);
  if (path.empty()) RaiseCode(kBadValue, "FileName");
  read.Archive->SaveToFile(path, static_cast<EFnArchiveType>(type), read.Serial, p.GetInt(TPropId::MarkingOnly) != 0);
  return 0;
}

}  // namespace

void AddFnDocumentsHandlers(THandlerList& list) {
  list.Add({
      {TMethodId::FNGetDocumentAsString, DoFNGetDocumentAsString},
      {TMethodId::FNPrintDocument, DoFNPrintDocument},
      {TMethodId::FNRequestRegistrationTLV, DoFNRequestRegistrationTLV},
      {TMethodId::FNBeginReadArchive, DoFNBeginReadArchive},
      {TMethodId::FNReadArchiveItem, DoFNReadArchiveItem},
      {TMethodId::FNSaveArchive, DoFNSaveArchive},
  });
  AddFnDocumentsReceiptDbHandlers(list);
}

}  // namespace zel
