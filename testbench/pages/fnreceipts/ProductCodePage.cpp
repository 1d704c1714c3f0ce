/*
 * Builds the "КТ" page and sends one FFD 1.05 product code through FNSendItemCodeData. The kind
 * list comes from kProductCodeKinds. KindChanged enables the GTIN edit only for DataMatrix and
 * shows the kind's hint. The radio group decides whether the memo text is read as ASCII or HEX.
 */
#include "testbench/pages/fnreceipts/ProductCodePage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <stdexcept>

#include "common/Hex.h"
#include "fiscal/Gs1Parser.h"
#include "fiscal/MarkingCodeTables.h"
#include "qtkit/QtText.h"
#include "testbench/core/Controls.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/shared/MarkingInputs.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmFNKTN, FnReceipts, "КТ", 5);

TfmFNKTN::TfmFNKTN() {
  TPageBuilder b(this);
  b.Group("grpProductCode", QTr("Код товара (ФФД 1.05)"));
  QStringList kinds;
  for (const TCodeText& k : kProductCodeKinds) kinds << QTr(k.Text);
  FKind = b.Combo("cbMarkingType", QTr("Тип кода:"), kinds);
  FGTIN = b.Edit("edtGTIN", QTr("GTIN:"), "GTIN", "04601234567893");
  FHint = b.Label("lblHint");
  FCode = b.Memo("memCode", false);
  FCode->setPlainText("46012345");
  FCode->setMaximumHeight(80);
  FMode = b.Radio("rgCodeMode", QTr("Код"), {QTr("Интерпретировать как ASCII"), QTr("Интерпретировать как HEX")});
  b.Row();
  b.Button("btnSendItemCodeData", QTr("Передать КТ"), [this] { SendItemCodeData(); });
  b.Stretch();
  b.End();
  b.End();
  b.Stretch();
  connect(FKind, &QComboBox::currentIndexChanged, this, [this] { KindChanged(); });
  KindChanged();
}

std::int64_t TfmFNKTN::Kind() const {
  const int i = FKind->currentIndex();
  // No selection (−1) gives kind 0; otherwise the list index picks that entry's code.
  return i < 0 ? 0 : kProductCodeKinds[static_cast<std::size_t>(i)].Code;
}

void TfmFNKTN::KindChanged() {
  const bool dataMatrix = Kind() == kMarkingDataMatrix;
  FGTIN->setEnabled(dataMatrix);
  FHint->setText(QString::fromStdString(ProductCodeHint(Kind())));
}

void TfmFNKTN::SendItemCodeData() {
  TDriver& d = Driver();
  const std::string text = CodeText(FCode);
  const bool hex = FMode->ItemIndex() == 1;
  d.put_MarkingType(Kind());
  // A DataMatrix code goes out as a GTIN plus a serial: the memo text is the serial, decoded from
  // hex in HEX mode. A bad hex string fails with an error naming memCode. Other kinds go out
  // whole, either as BarcodeHex or, with BarcodeHex emptied, as BarCode.
  if (Kind() == kMarkingDataMatrix) {
    std::string serial = text;
    if (hex) {
      const std::optional<Bytes> bytes = TryHexToBytes(text);
      if (!bytes) throw std::runtime_error(Tr("Некорректное значение в поле") + " \"memCode\"");
      serial.assign(bytes->begin(), bytes->end());
    }
    d.put_SerialNumber(serial);
    d.put_GTIN(FGTIN->text().trimmed().toStdString());
  } else if (hex) {
    d.put_BarcodeHex(text);
  } else {
    d.put_BarcodeHex("");
    d.put_BarCode(text);
  }
  d.FNSendItemCodeData();
}

}  // namespace zel::tb
