// The fiscal storage's documents read back as TLV records.
#include "catalogue/commands/CommandRows.h"

namespace zel::rows {

void AddFnDocumentRows(TRows& c) {
  c.insert(c.end(), {
      {"FNRequestFiscalDocumentTLV", 0xFF3B, {kPwd, U("DocumentNumber", 4)},
       {U("DocumentType", 2), U("DataLength", 2)},
       "Starts reading document n as TLV records: its type and the length of its records; 8 when there is none"},
      {"FNReadFiscalDocumentTLV", 0xFF3C, {kPwd}, {Raw("TLVData")},
       "The next TLV record of the document being read; 8 after the last, 2 when no read was started"},
  });
}

}  // namespace zel::rows
