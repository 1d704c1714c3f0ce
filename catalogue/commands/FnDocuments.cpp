// The fiscal storage's documents read back as TLV records, the archive read
// document by document, and the OFD's tickets.
#include "catalogue/commands/CommandRows.h"

namespace zel::rows {

void AddFnDocumentRows(TRows& c) {
  c.insert(c.end(), {
      {"FNRequestFiscalDocumentTLV", 0xFF3B, {kPwd, U("DocumentNumber", 4)},
       {U("DocumentType", 2), U("DataLength", 2)},
       "Starts reading document n as TLV records: its type and the length of its records; 8 when there is none"},
      {"FNReadFiscalDocumentTLV", 0xFF3C, {kPwd}, {Raw("TLVData")},
       "The next TLV record of the document being read; 8 after the last, 2 when no read was started"},
      {"FNBeginReadArchive", 0xFF3E, {kPwd}, {U("DocumentCount", 4)},
       "Opens the archive for reading: the number of the last document it holds (0 when it is empty)"},
      {"FNReadArchiveItem", 0xFF3F, {kPwd, U("DocumentNumber", 4)},
       {U("DocumentType", 2), U("OFDTicketReceived", 1), U("DataLength", 2)},
       "Archive document n: its type, whether the OFD confirmed it and the length of its TLV records, which "
       "FNReadFiscalDocumentTLV then reads; 8 when there is none, 2 when the archive was not opened"},
      {"FNGetOFDTicketByDocNumber", 0xFF43, {kPwd, U("DocumentNumber", 4)},
       {D("Date"), T("Time"), U("DocumentNumber", 4), Raw("FiscalSignOFD")},
       "The OFD's ticket for document n: when it came and the OFD's 18-byte fiscal sign; 8 when there is none yet"},
      {"FNPrintOperatorConfirm", 0xFF44, {kPwd, U("DocumentNumber", 4)}, {},
       "Prints the OFD's confirmation of document n; 8 when the OFD has not confirmed it"},
  });
}

}  // namespace zel::rows
