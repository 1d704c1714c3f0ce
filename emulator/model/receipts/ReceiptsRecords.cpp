// Receipts in the state file:
//   receipt open type operator total      the open receipt
//   receiptcontent text                   what it holds (ReceiptData.h)
//   docreceipt number text                what a stored receipt or correction holds
#include "emulator/model/StateRecords.h"

namespace zel::emu {

const TStatePart& OpenReceiptRecords() {
  static const TStatePart part{
      [](const TDeviceState& s, TStateWriter& w) {
        w.Line("receipt", s.receipt.open, s.receipt.type, s.receipt.operatorNumber, s.receipt.total);
        if (s.receipt.content != TReceiptContent{}) w.Line("receiptcontent", ReceiptContentText(s.receipt.content));
      },
      [](const TFnDocument& d, TStateWriter& w) {
        if (d.receipt != TReceiptContent{}) w.Line("docreceipt", d.number, ReceiptContentText(d.receipt));
      },
      {
          {"receipt",
           [](TDeviceState& s, const TStateRecord& r) {
             r.Need(4);
             s.receipt.open = r.Num(1) != 0;
             s.receipt.type = static_cast<int>(r.Num(2));
             s.receipt.operatorNumber = static_cast<int>(r.Num(3));
             s.receipt.total = r.Num(4);
           }},
          {"receiptcontent",
           [](TDeviceState& s, const TStateRecord& r) {
             r.Need(1);
             s.receipt.content = ParseReceiptContent(r.Text(1));
           }},
          {"docreceipt",
           [](TDeviceState& s, const TStateRecord& r) {
             r.Need(2);
             DocumentOf(s, r.Num(1), "receipt of an unknown document").receipt = ParseReceiptContent(r.Text(2));
           }},
      },
  };
  return part;
}

}  // namespace zel::emu
