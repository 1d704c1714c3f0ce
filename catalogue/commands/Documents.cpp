// Documents: what the register tells about a fiscal document.
#include "catalogue/commands/CommandRows.h"

namespace zel::rows {

void AddDocumentRows(TRows& c) {
  c.insert(c.end(), {
      {"FNReadFiscalBarcode", 0xFF71, {kPwd, U("DocumentNumber", 4)}, {TxtEnd("BarCode")},
       "QR code text of a receipt (t=YYYYMMDDTHHMM&s=sum&fn=FN&i=number&fp=sign&n=operation); 8 when the "
       "document is not a receipt or does not exist"},
  });
}

}  // namespace zel::rows
