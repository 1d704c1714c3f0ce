/*
 * Edits the receipt requisites mask with one check box per bit, kBits boxes in all. Each box
 * stores its bit in the Tag property. A click rebuilds the number with GetValue and shows it. Read
 * loads the cell named cell::kPrintedRequisites and sets the boxes through SetValue. Write sends
 * the number built from the boxes, not the text in the value box.
 */
#include "testbench/pages/params/PrintRequisitesPage.h"

#include <QCheckBox>
#include <QLineEdit>

#include "catalogue/RegisterFacts.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmPrintCheckAttributeParams, Params, "Печать реквизитов", 9);

namespace {
// Entry i is the caption of the box for bit i; the array size is tied to kBits.
const char* const kCaptions[TfmPrintCheckAttributeParams::kBits] = {
    "(1048) Наименование пользователя",
    "(1009) Адрес расчетов",
    "(1178) Место расчетов",
    "(1117) Эл. почта отправителя",
    "(1008) Тел. или адр. покупателя",
    "(1212) Признак предмета расчета",
    "(1060) Не печатать сайт ФНС",
    " (1102, 1103, 1104, 1105, 1106, 1107) Не печатать налог на весь чек целиком",
    " (1199, 1200) Не печатать ставку и сумму НДС за предмет расчета",
    "(1227) Не печатать наименование покупателя",
    " (1222, 1223, 1005, 1016, 1026, 1044, 1073, 1074, 1075) Не печатать признак и данные агента по предмету расчета",
    " (1224, 1171, 1225, 1226) Не печатать данные и ИНН поставщика",
    "(1229) Не печатать акциз",
    "(1230) Не печатать код страны происхождения",
    "(1038, 1042) Печатать номер смены и номер чека в смене",
    " (2106) Не печатать результат проверки КТ",
    "(1055) Печатать СНО на 6, 7 и 9 форматах чека",
    "(1208) (ФФД 1.2) Не печатать меру количества предмета расчета",
    "(1228) (ФФД 1.2) Печатать ИНН покупателя",
};

}  // namespace

TfmPrintCheckAttributeParams::TfmPrintCheckAttributeParams() {
  TPageBuilder b(this);
  b.Group("grpBits", QTr("Печать реквизитов"));
  for (int bit = 0; bit < kBits; ++bit) {
    const std::string name = "chkBit" + std::to_string(bit);
    FBoxes[bit] = b.CheckBox(name.c_str(), QTr(kCaptions[bit]));
    FBoxes[bit]->setProperty("Tag", bit);
    // Bits 0..2 get a status tip marking them as required unless they are printed in the header
    // from table 4.
    if (bit <= 2) FBoxes[bit]->setStatusTip(QTr("Обязательно. Можно отключить, если печатается в шапке в таблице 4"));
    connect(FBoxes[bit], &QCheckBox::clicked, this, [this] { BoxClicked(); });
  }
  b.End();
  FValue = b.Edit("edtValue", QTr("Значение Т17 П12:"), nullptr, "0");
  b.Row();
  b.Button("btnRead", QTr("Прочитать"), [this] { Read(); });
  b.Button("btnWrite", QTr("Записать"), [this] { Write(); });
  b.End();
}

std::int64_t TfmPrintCheckAttributeParams::GetValue() const {
  std::int64_t v = 0;
  for (int bit = 0; bit < kBits; ++bit)
    if (FBoxes[bit]->isChecked()) v |= std::int64_t{1} << FBoxes[bit]->property("Tag").toInt();
  return v;
}

void TfmPrintCheckAttributeParams::SetValue(std::int64_t value) {
  FValue->setText(QString::number(value));
  for (QCheckBox* box : FBoxes) {
    // Signals are blocked while each box is set, so no handler runs during the update.
    const QSignalBlocker quiet(box);
    box->setChecked(((value >> box->property("Tag").toInt()) & 1) != 0);
  }
}

void TfmPrintCheckAttributeParams::BoxClicked() { FValue->setText(QString::number(GetValue())); }

void TfmPrintCheckAttributeParams::Read() { SetValue(Driver().Tables().ReadInt(cell::kPrintedRequisites)); }

// Text typed into edtValue is not what gets written; the boxes decide the value.
void TfmPrintCheckAttributeParams::Write() { Driver().Tables().WriteInt(cell::kPrintedRequisites, GetValue()); }

}  // namespace zel::tb
