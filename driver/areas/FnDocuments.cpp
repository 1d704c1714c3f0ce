// FN documents with logic: a document as text, read record by record; the FN
// archive read document by document and saved as a file (docs/fn-archive.md).
#include "catalogue/RegisterFacts.h"
#include "common/Text.h"
#include "driver/Zelvox.h"
#include "driver/ZelvoxInternal.h"
#include "fiscal/FnArchive.h"
#include "fiscal/DocumentText.h"

namespace zel {

// RequestDocumentType 0: document DocumentNumber; 1: the registration
// RegistrationNumber (1 = the first). StringForPrinting gets the text, with
// tag numbers when ShowTagNumber is set; on a failure it is left empty.
int TZelvox::DoFNGetDocumentAsString() {
  PutS(TPropId::StringForPrinting, "");
  if (GetI(TPropId::RequestDocumentType) == 1)
    if (const int rc = Run("FNGetFiscalizationResultByNumber"); rc != 0) return rc;
  if (const int rc = Run("FNRequestFiscalDocumentTLV"); rc != 0) return rc;
  std::vector<Bytes> records;
  for (;;) {
    const int rc = Run("FNReadFiscalDocumentTLV");
    if (rc == result::kFnNoData) break;
    if (rc != 0) return rc;
    const std::string record = GetS(TPropId::TLVData);
    if (record.empty()) break;
    records.emplace_back(record.begin(), record.end());
  }
  PutS(TPropId::StringForPrinting, DocumentText(records, GetI(TPropId::ShowTagNumber) != 0));
  return 0;
}

// The document as text, printed line by line (long lines wrapped); the text
// stays in StringForPrinting.
int TZelvox::DoFNPrintDocument() {
  if (const int rc = DoFNGetDocumentAsString(); rc != 0) return rc;
  const std::string text = GetS(TPropId::StringForPrinting);
  int rc = 0;
  for (const std::string& line : SplitLines(text)) {
    PutS(TPropId::StringForPrinting, line.empty() ? " " : line);
    if ((rc = DoPrintStringWithWrap()) != 0) break;
  }
  PutS(TPropId::StringForPrinting, text);
  return rc;
}

// Tag TagNumber of the registration RegistrationNumber: its whole record
// (tag, length, value) in TLVData; 8 when the document has no such tag.
int TZelvox::DoFNRequestRegistrationTLV() {
  const std::int64_t wanted = GetI(TPropId::TagNumber);
  if (const int rc = Run("FNGetFiscalizationResultByNumber"); rc != 0) return rc;
  if (const int rc = Run("FNRequestFiscalDocumentTLV"); rc != 0) return rc;
  std::string found;
  for (;;) {
    const int rc = Run("FNReadFiscalDocumentTLV");
    if (rc == result::kFnNoData) break;
    if (rc != 0) return rc;
    const std::string record = GetS(TPropId::TLVData);
    if (record.size() < 4) break;
    const int tag = static_cast<unsigned char>(record[0]) | static_cast<unsigned char>(record[1]) << 8;
    if (tag == wanted && found.empty()) found = record;
  }
  PutS(TPropId::TLVData, found);
  return found.empty() ? result::kFnNoData : 0;
}

// Opens the register's archive and starts a new read: what was read before is dropped.
int TZelvox::DoFNBeginReadArchive() {
  FArchive.reset();
  if (const int rc = Run("FNBeginReadArchive"); rc != 0) return rc;
  const TFieldMap serial = Query("FNGetSerial", {});
  const auto it = serial.find("SerialNumber");
  FArchiveSerial = it == serial.end() ? std::string() : Trim(std::get<std::string>(it->second));
  FArchive = std::make_unique<TFnArchive>();
  return 0;
}

// Document DocumentNumber of the archive with its TLV records, kept for FNSaveArchive.
int TZelvox::DoFNReadArchiveItem() {
  if (const int rc = Run("FNReadArchiveItem"); rc != 0) return rc;
  TFnArchiveItem item;
  item.Number = static_cast<std::uint32_t>(GetI(TPropId::DocumentNumber));
  item.Type = static_cast<int>(GetI(TPropId::DocumentType));
  item.TicketReceived = GetI(TPropId::OFDTicketReceived) != 0;
  for (;;) {
    const int rc = Run("FNReadFiscalDocumentTLV");
    if (rc == result::kFnNoData) break;
    if (rc != 0) return rc;
    const std::string record = GetS(TPropId::TLVData);
    if (record.empty()) break;
    item.Records.emplace_back(record.begin(), record.end());
  }
  if (FArchive) FArchive->Add(std::move(item));
  return 0;
}

// The documents read since FNBeginReadArchive into FileName: FNArchiveType 0
// the binary .crpt file, 1 the text; with MarkingOnly only the receipts that
// carry tag 1162.
int TZelvox::DoFNSaveArchive() {
  if (!FArchive) RaiseCode(kOtherFailure, Tr("Архив ФН не прочитан"));
  const std::int64_t type = GetI(TPropId::FNArchiveType);
  if (type != static_cast<int>(EFnArchiveType::Crpt) && type != static_cast<int>(EFnArchiveType::Text))
    RaiseCode(kBadValue, "FNArchiveType");
  const std::string path = GetS(TPropId::FileName);
  if (path.empty()) RaiseCode(kBadValue, "FileName");
  FArchive->SaveToFile(path, static_cast<EFnArchiveType>(type), FArchiveSerial, GetI(TPropId::MarkingOnly) != 0);
  return 0;
}

void TZelvox::AddFnDocumentHandlers(THandlerRows& rows) {
  rows.insert(rows.end(), {
      {TMethodId::FNGetDocumentAsString, &TZelvox::DoFNGetDocumentAsString},
      {TMethodId::FNPrintDocument, &TZelvox::DoFNPrintDocument},
      {TMethodId::FNRequestRegistrationTLV, &TZelvox::DoFNRequestRegistrationTLV},
      {TMethodId::FNBeginReadArchive, &TZelvox::DoFNBeginReadArchive},
      {TMethodId::FNReadArchiveItem, &TZelvox::DoFNReadArchiveItem},
      {TMethodId::FNSaveArchive, &TZelvox::DoFNSaveArchive},
  });
}

}  // namespace zel
