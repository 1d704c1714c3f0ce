// FN documents and the OFD: a document by number, the exchange state,
// documents as TLV records, the archive, tickets and a receipt's QR code.
#include "catalogue/commands/CommandRows.h"

namespace zel::rows {

// Appends the rows of the FN document and OFD exchange commands to c, after the rows c already
// holds. Each row gives a command name, its code, the fields it sends, the fields it answers and a
// description.
void AddFnDocumentsRows(TRows& c) {
  // Two reads depend on call order. First FNRequestFiscalDocumentTLV for document n, then
  // FNReadFiscalDocumentTLV once per record until it answers 8; the reading call answers 2 when no
  // request came first. For the archive, FNBeginReadArchive comes first, and when it answers 5,
  // document 5 is the highest FNReadArchiveItem can find. An empty archive answers 0, so there is
  // no item to ask for. Each item's records are then read with FNReadFiscalDocumentTLV in the same
  // way. Rows enter c in this list's order, not in order of code.
  c.insert(c.end(), {
      {"FNFindDocument", 0xFF0B, {kPwd, U("DocumentNumber", 4)},
       {U("DocumentType", 1), U("OFDTicketReceived", 1), D("Date"), T("Time"), U("DocumentNumber", 4),
        U("FiscalSign", 4), Txt("INN", 12), Txt("INNOFD", 12), Txt("KKTRegistrationNumber", 20), U("TaxType", 1),
        U("WorkMode", 1), U("WorkModeEx", 1), U("SessionNumber", 2), U("OperationType", 1), Amount("Summ1"),
        U("RegistrationReasonCode", 1), U("RegistrationReasonCodeEx", 4), U("DocumentCount", 4), D("Date2"),
        T("Time2")},
       "A fiscal document by number with the fields of its type (others 0); 8 when there is none"},
      {"FNGetInfoExchangeStatus", 0xFF39, {kPwd},
       {U("InfoExchangeStatus", 1), U("MessageState", 1), U("MessageCount", 2), U("DocumentNumber", 4), D("Date"),
        T("Time")},
       "OFD exchange: status bits, read state, queued messages, first queued document and its date"},
      {"FNGetUnconfirmedDocCount", 0xFF4C, {kPwd}, {U("DocumentCount", 4)},
       "Documents the OFD has not confirmed yet"},
      {"FNReadFiscalBarcode", 0xFF71, {kPwd, U("DocumentNumber", 4)}, {TxtEnd("BarCode")},
       "QR code text of a receipt (t=YYYYMMDDTHHMM&s=sum&fn=FN&i=number&fp=sign&n=operation); 8 when the "
       "document is not a receipt or does not exist"},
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
