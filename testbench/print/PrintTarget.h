#pragma once
// Where the printing and service pages print: receipt tape, control tape,
// slip document. Check boxes in a row bound to UseReceiptRibbon,
// UseJournalRibbon and UseSlipDocument; the receipt tape is checked, as the
// driver's own default is.
class QCheckBox;

namespace zel::tb {

class TPageBuilder;

struct TPrintTarget {
  QCheckBox* ReceiptRibbon;
  QCheckBox* JournalRibbon;
  QCheckBox* SlipDocument;
};

TPrintTarget AddPrintTarget(TPageBuilder& b);

}  // namespace zel::tb
