#include "testbench/pages/fnreceipts/TagPage.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QTimeEdit>
#include <stdexcept>

#include "driver/DateTimeConv.h"
#include "fiscal/TagTypes.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmFNTag, FnReceipts, "Теги ОФД", 3);

namespace {
std::int64_t IntOf(const QLineEdit* edit) {
  bool ok = false;
  const qlonglong v = edit->text().trimmed().toLongLong(&ok);
  if (!ok) throw std::runtime_error("\"" + edit->text().toStdString() + "\" " + Tr("не является целым числом"));
  return v;
}

// Disabled edits take the button face colour, enabled ones the window colour.
void Enable(QWidget* w, bool on) {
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
  const int code = i < 0 ? -1 : kTagTypes[static_cast<std::size_t>(i)].Code;
  d.put_TagNumber(IntOf(FNumber));
  d.put_TagType(code);
  if (FInt->isEnabled()) {
    const std::optional<std::int64_t> v = TagIntValue(code, FInt->text().toStdString());
    if (!v) throw std::runtime_error(Tr("Значение тега вне допустимого диапазона: ") + FInt->text().toStdString());
    d.put_TagValueInt(*v);
  }
  if (FStr->isEnabled()) d.put_TagValueStr(FStr->text().toStdString());
  if (FFvln->isEnabled()) {
    bool ok = false;
    const double v = QLocale().toDouble(FFvln->text().trimmed(), &ok);
    if (!ok) throw std::runtime_error("\"" + FFvln->text().toStdString() + "\" " + Tr("не является числом"));
    d.put_TagValueFVLND(v);
  }
  if (FBin->isEnabled()) {
    const std::optional<std::string> v = TagBinValue(FBin->text().toStdString(), FLength->isEnabled() ? IntOf(FLength) : 0);
    if (!v) throw std::runtime_error("\"" + FBin->text().toStdString() + "\" " + Tr("не является целым числом"));
    d.put_TagValueBin(*v);
  }
  if (FDate->isEnabled()) {
    const QDate date = FDate->date();
    const QTime time = FTime->time();
    d.put_TagValueDateTime(
        EncodeDateTime({date.day(), date.month(), date.year()}, {time.hour(), time.minute(), time.second()}));
  }
  if (FLength->isEnabled()) d.put_TagValueLength(IntOf(FLength));
}

void TfmFNTag::Describe() {
  TDriver& d = Driver();
  d.put_TagNumber(IntOf(FNumber));
  Check(d.FNGetTagDescription());
  FType->setCurrentIndex(TagTypeIndex(static_cast<int>(d.get_TagType())));
  UpdateInputs();
  FLength->setText(QString::number(d.get_TagValueLength()));
  FDescription->setText(QString::fromStdString(d.get_TagDescription()));
}

}  // namespace zel::tb
