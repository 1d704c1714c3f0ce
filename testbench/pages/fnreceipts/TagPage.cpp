/*
 * Builds the "Теги ОФД" page for one tag of any type. Each kTagTypes entry has Inputs bits saying
 * which value edits UpdateInputs enables. UpdateDrvObject puts only those enabled values on the
 * driver before FNSendTag or FNSendTagOperation. Describe asks the register for a tag's type,
 * length and text, and moves the form to that type.
 */
#include "testbench/pages/fnreceipts/TagPage.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLineEdit>
#include <QPalette>
#include <QTimeEdit>

#include "driver/DateTimeConv.h"
#include "testbench/fn/TagTypes.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmFNTag, FnReceipts, "Теги ОФД", 3);

namespace {
// Disabled edits take the button face colour, enabled ones the window colour.
void Enable(QWidget* w, bool on) {
  // Setting the Base colour shows the disabled state in the edit's background, not just in its
  // text.
  w->setEnabled(on);
  QPalette p = w->palette();
  p.setColor(QPalette::Base, on ? QPalette().color(QPalette::Base) : QPalette().color(QPalette::Button));
  w->setPalette(p);
}

}  // namespace

TfmFNTag::TfmFNTag() {
  TPageBuilder b(this);
  b.Group("grpTag", QTr("Тег"));
  FNumber = b.Edit("edtTagNumber", QTr("Номер тега:"), nullptr, "0");
  QStringList types;
  for (const TTagTypeEntry& t : kTagTypes) types << QTr(t.Text);
  FType = b.Combo("cbTagType", QTr("Тип тега:"), types);
  FInt = b.Edit("edtTagValueInt", QTr("Значение тега целое:"), nullptr, "0");
  FStr = b.Edit("edtTagValueStr", QTr("Значение тега строка:"), nullptr, " ");
  b.Row();
  FDate = b.Date("dtpTagDate", QTr("Значение тега дата и время:"));
  FTime = b.Time("dtpTagTime", QString());
  b.End();
  FFvln = b.Edit("edtTagValueFVLN", QTr("Значение тега FVLN:"), nullptr, "0");
  FBin = b.Edit("edtTagValueBin", QTr("Значение тега BIN:"), nullptr, "0");
  FLength = b.Edit("edtTagValueLength", QTr("Длина значеня тега, байт:"), nullptr, "0");
  FDescription = b.Output("edtTagDescription", QTr("Описание:"));
  b.End();
  b.Row();
  b.Button("btnFNSendTag", QTr("Отправить тег"), [this] {
    UpdateDrvObject();
    Driver().FNSendTag();
  });
  b.Button("btnFNSendTagOperation", QTr("Отпр. тег привязанный к операции"), [this] {
    UpdateDrvObject();
    Driver().FNSendTagOperation();
  });
  b.Button("btnFNGetTagDescription", QTr("Получить описание тега"), [this] { Describe(); });
  b.Button("btnNow", QTr("Текущие дата и время"), [this] {
    const QDateTime now = QDateTime::currentDateTime();
    FDate->setDate(now.date());
    FTime->setTime(now.time());
  });
  b.End();
  connect(FType, &QComboBox::currentIndexChanged, this, [this] { UpdateInputs(); });
  UpdateInputs();
}

void TfmFNTag::UpdateInputs() {
  const int i = FType->currentIndex();
  // No selection (−1) means no inputs, so every value edit is disabled.
  const unsigned inputs = i < 0 ? 0 : kTagTypes[static_cast<std::size_t>(i)].Inputs;
  Enable(FInt, inputs & kTagInputInt);
  Enable(FStr, inputs & kTagInputStr);
  Enable(FFvln, inputs & kTagInputFvln);
  Enable(FBin, inputs & kTagInputBin);
  Enable(FLength, inputs & kTagInputLength);
  Enable(FDate, inputs & kTagInputDateTime);
  Enable(FTime, inputs & kTagInputDateTime);
}

void TfmFNTag::UpdateDrvObject() {
  TDriver& d = Driver();
  const int i = FType->currentIndex();
  // With no type selected, TagType is −1.
  const int code = i < 0 ? -1 : kTagTypes[static_cast<std::size_t>(i)].Code;
  d.put_TagNumber(IntField("edtTagNumber", 0, kUInt16Max));
  d.put_TagType(code);
  // Only enabled inputs are read, so values for other types are neither checked nor put. The
  // integer's upper bound depends on the type through TagIntMax.
  if (FInt->isEnabled()) d.put_TagValueInt(IntField("edtTagValueInt", 0, TagIntMax(code)));
  if (FStr->isEnabled()) d.put_TagValueStr(FStr->text().toStdString());
  if (FFvln->isEnabled()) d.put_TagValueFVLND(NumberField("edtTagValueFVLN", ENumberFormat::System));
  if (FBin->isEnabled()) {
    // With the length edit disabled, TagBinValue gets length 0.
    const std::int64_t length = FLength->isEnabled() ? IntField("edtTagValueLength", 0, kUInt16Max) : 0;
    d.put_TagValueBin(TagBinValue(IntField("edtTagValueBin"), length));
  }
  if (FDate->isEnabled()) {
    const QDate date = FDate->date();
    const QTime time = FTime->time();
    // The date and time edits are combined into one value, seconds included.
    d.put_TagValueDateTime(
        EncodeDateTime({date.day(), date.month(), date.year()}, {time.hour(), time.minute(), time.second()}));
  }
  if (FLength->isEnabled()) d.put_TagValueLength(IntField("edtTagValueLength", 0, kUInt16Max));
}

void TfmFNTag::Describe() {
  TDriver& d = Driver();
  d.put_TagNumber(IntField("edtTagNumber", 0, kUInt16Max));
  // What the lookup fills shows nothing until it succeeds: a failed one
  // leaves no other tag's type, length or text beside the new number.
  FType->setCurrentIndex(-1);
  FLength->clear();
  FDescription->clear();
  Check(d.FNGetTagDescription());
  // TagTypeIndex maps the returned type to a list index. UpdateInputs is called directly because
  // currentIndexChanged does not fire when that index equals the current one.
  FType->setCurrentIndex(TagTypeIndex(static_cast<int>(d.get_TagType())));
  UpdateInputs();
  FLength->setText(QString::number(d.get_TagValueLength()));
  FDescription->setText(QString::fromStdString(d.get_TagDescription()));
}

}  // namespace zel::tb
