/*
 * Three parameter pages in the Params catalogue. One is a ware editor that reads, updates and
 * removes a ware by its code and lists its eight money registers. One reads the loader version.
 * One shows the table 17 field 28 mask as a number and as check boxes. Each constructor lays out
 * its widgets once with TPageBuilder. Each button handler then puts the form's values into the
 * shared driver, runs one driver method and passes the result to Check. It copies the driver's
 * get_ values back into the widgets. The mask page keeps its number box and its boxes in step
 * through MinimizeValue and MinimizeBit.
 */
#include "testbench/pages/params/DeviceParamPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <stdexcept>

#include "common/Translate.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/pages/params/RegisterText.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmWares, Params, "Товары", 6);
ZEL_TB_PAGE(TfmLoader, Params, "Загрузчик", 7);
ZEL_TB_PAGE(TfmMinimizeEF, Params, "Минимизация ЭФ", 10);

namespace {
// Address of the minimisation mask cell: table 17, row 1, field 28, as the page's "Т17 П28"
// caption shows.
constexpr int kMinimizeTable = 17, kMinimizeRow = 1, kMinimizeField = 28;

QString S(const std::string& s) { return QString::fromStdString(s); }

// A price as the user's locale writes money: "12,50" in a Russian locale.
double ReadPrice(const QString& text) {
  // Parsing goes through the default QLocale, so the decimal separator follows the user's locale,
  // and surrounding spaces are trimmed first. Text that does not parse, including an empty box,
  // throws runtime_error quoting the text, so the calls after it in UpdateWare do not run.
  bool ok = false;
  const double value = QLocale().toDouble(text.trimmed(), &ok);
  if (!ok) throw std::runtime_error("'" + text.toStdString() + "' " + Tr("не является числом"));
  return value;
}
}  // namespace

// ---- "Товары"

TfmWares::TfmWares() {
  TPageBuilder b(this);
  b.Group("grpWare", QTr("Товар"));
  // The spin ranges keep the code within 0..99999999 and the department within 0..255, so the
  // values put into the driver stay inside them.
  FCode = b.Spin("seWareCode", QTr("Код товара:"), 0, 99999999, 1);
  FDepartment = b.Spin("seDepartment", QTr("Отдел:"), 0, 255, 1);
  FPrice = b.Edit("edtPrice", QTr("Цена:"), nullptr, "0");
  FText = b.Edit("edtText", QTr("Текст:"));
  // The combo index is the tax group number itself: index 0 is "нет" and indexes 1..4 are groups
  // 1..4. ReadWare and UpdateWare pass the index straight through.
  const QStringList taxes = {QTr("нет"), QTr("1 группа"), QTr("2 группа"), QTr("3 группа"), QTr("4 группа")};
  // Four combos, cbTax1..cbTax4, are stored in FTaxes in that order. ReadWare and UpdateWare index
  // FTaxes[0..3] as Tax1..Tax4, so the order must stay.
  for (int i = 1; i <= 4; ++i) {
    const std::string name = "cbTax" + std::to_string(i);
    FTaxes.push_back(b.Combo(name.c_str(), QTr("Налог %1:").arg(i), taxes));
  }
  b.End();
  b.Row();
  b.Button("btnReadWare", QTr("Считать товар из базы товаров"), [this] { ReadWare(); });
  b.Button("btnUpdateWare", QTr("Обновить товар в базе товаров"), [this] { UpdateWare(); });
  b.End();
  b.Row();
  b.Button("btnRemoveWare", QTr("Удалить товар"), [this] { RemoveWare(); });
  b.Button("btnGetWareBaseCashRegs", QTr("Прочитать регистры"), [this] { ReadRegisters(); });
  b.Stretch();
  b.End();
  FMemo = b.Memo("Memo");
}

void TfmWares::ReadWare() {
  TDriver& d = Driver();
  // Only the code is sent. After the read the driver's getters hold this ware's department, price,
  // text and taxes.
  d.put_WareCode(FCode->value());
  Check(d.ReadWare());
  FDepartment->setValue(static_cast<int>(d.get_Department()));
  // The price is formatted by the driver's AmountToStr rather than by QString::number.
  FPrice->setText(S(d.AmountToStr(d.get_Price())));
  FText->setText(S(d.get_StringForPrinting()));
  const std::int64_t taxes[] = {d.get_Tax1(), d.get_Tax2(), d.get_Tax3(), d.get_Tax4()};
  // Each tax value from the device is used directly as the combo index, e.g. Tax3 = 2 selects "2
  // группа".
  for (int i = 0; i < 4; ++i) FTaxes[static_cast<std::size_t>(i)]->setCurrentIndex(static_cast<int>(taxes[i]));
}

void TfmWares::UpdateWare() {
  TDriver& d = Driver();
  // All eight values are put before the single UpdateWare call. ReadPrice can throw at the price,
  // after the code and department have already been put.
  d.put_WareCode(FCode->value());
  d.put_Department(FDepartment->value());
  d.put_Price(ReadPrice(FPrice->text()));
  d.put_StringForPrinting(FText->text().toStdString());
  d.put_Tax1(FTaxes[0]->currentIndex());
  d.put_Tax2(FTaxes[1]->currentIndex());
  d.put_Tax3(FTaxes[2]->currentIndex());
  d.put_Tax4(FTaxes[3]->currentIndex());
  Check(d.UpdateWare());
}

void TfmWares::RemoveWare() {
  TDriver& d = Driver();
  // Only the code is needed; the other boxes on the form are left as they are.
  d.put_WareCode(FCode->value());
  Check(d.RemoveWare());
}

void TfmWares::ReadRegisters() {
  // The memo is cleared first, so it shows only the latest register list.
  FMemo->clear();
  TDriver& d = Driver();
  d.put_WareCode(FCode->value());
  Check(d.GetWareBaseCashRegs());
  // The header shows the code the driver reports back, not the spin box value.
  FMemo->appendPlainText(QString("%1: %2").arg(QTr("Запрос денежных регистров по коду товара")).arg(d.get_WareCode()));
  FMemo->appendPlainText(QString());
  // Captions are message ids passed through QTr when printed. Values get two decimals, e.g. 1234.5
  // prints as "1234.50".
  const std::pair<const char*, double> lines[] = {
      {"Регистр продаж по данному товару в чеке", d.get_RegSaleRec()},
      {"Регистр покупок по данному товару в чеке", d.get_RegBuyRec()},
      {"Регистр возврата продаж по данному товару в чеке", d.get_RegSaleReturnRec()},
      {"Регистр возврата покупок по данному товару в чеке", d.get_RegBuyReturnRec()},
      {"Регистр продаж по данному товару за смену", d.get_RegSaleSession()},
      {"Регистр покупок по данному товару за смену", d.get_RegBuySession()},
      {"Регистр возврата продаж по данному товару за смену", d.get_RegSaleReturnSession()},
      {"Регистр возврата покупок по данному товару за смену", d.get_RegBuyReturnSession()},
  };
  for (const auto& [caption, value] : lines)
    FMemo->appendPlainText(QString("%1: %2").arg(QTr(caption)).arg(value, 0, 'f', 2));
}

// ---- "Загрузчик"

TfmLoader::TfmLoader() {
  TPageBuilder b(this);
  b.Group("grpLoader", QTr("Загрузчик"));
  FVersion = b.Output("edtLoaderVersion", QTr("Версия загрузчика:"));
  b.Row();
  b.Button("btnReadLoaderVersion", QTr("Прочитать версию загрузчика"), [this] {
    // Reading the version needs no input; the text box is filled only after Check.
    Check(Driver().ReadLoaderVersion());
    FVersion->setText(S(Driver().get_LoaderVersion()));
  });
  b.Stretch();
  b.End();
  b.End();
  b.Stretch();
}

// ---- "Минимизация ЭФ"

TfmMinimizeEF::TfmMinimizeEF() {
  TPageBuilder b(this);
  b.Group("grpMinimize", QTr("Минимизация ЭФ"));
  FValue = b.Output("edtValue", QTr("Значение Т17 П28:"));
  // One box per MinimizeFlags entry. The bit number is kept in the Tag property, so Value and Read
  // map boxes back to bits even though the bits are not contiguous (0..5 and 10..12).
  for (const TMinimizeFlag& f : MinimizeFlags()) {
    const std::string name = "chbBit" + std::to_string(f.Bit);
    QCheckBox* box = b.CheckBox(name.c_str(), QTr(f.Caption));
    box->setProperty("Tag", f.Bit);
    // A click recomputes the number at once. Read blocks the boxes' signals while it sets them.
    connect(box, &QCheckBox::clicked, this, [this] { FValue->setText(QString::number(Value())); });
    FBoxes.push_back(box);
  }
  b.Row();
  b.Button("btnRead", QTr("Прочитать"), [this] { Read(); });
  b.Button("btnWrite", QTr("Записать"), [this] { Write(); });
  b.Stretch();
  b.End();
  b.End();
  b.Stretch();
}

// Collects the Tag of each checked box and ORs in 1 << tag. For example, the boxes for bits 0 and
// 11 checked give 1 + 2048 = 2049.
std::int64_t TfmMinimizeEF::Value() const {
  std::vector<int> bits;
  for (const QCheckBox* box : FBoxes)
    if (box->isChecked()) bits.push_back(box->property("Tag").toInt());
  return MinimizeValue(bits);
}

void TfmMinimizeEF::Read() {
  // Write sends Value() built from the boxes, so a bit that is set on the device but has no box
  // here is written back as 0.
  const std::int64_t value = Driver().Tables().ReadInt(kMinimizeTable, kMinimizeRow, kMinimizeField);
  FValue->setText(QString::number(value));
  for (QCheckBox* box : FBoxes) {
    const QSignalBlocker quiet(box);
    box->setChecked(MinimizeBit(value, box->property("Tag").toInt()));
  }
}

void TfmMinimizeEF::Write() {
  Driver().Tables().WriteInt(kMinimizeTable, kMinimizeRow, kMinimizeField, Value());
}

}  // namespace zel::tb
