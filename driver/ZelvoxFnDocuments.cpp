// FN documents with logic: a document as text, read record by record.
#include "catalogue/RegisterFacts.h"
#include "common/Text.h"
#include "driver/Zelvox.h"
#include "driver/ZelvoxInternal.h"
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

void TZelvox::AddFnDocumentHandlers(THandlerRows& rows) {
  rows.insert(rows.end(), {
      {TMethodId::FNGetDocumentAsString, &TZelvox::DoFNGetDocumentAsString},
      {TMethodId::FNPrintDocument, &TZelvox::DoFNPrintDocument},
      {TMethodId::FNRequestRegistrationTLV, &TZelvox::DoFNRequestRegistrationTLV},
  });
}

}  // namespace zel
