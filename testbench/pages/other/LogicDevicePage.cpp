/*
 * Edits the driver's logical-device properties. Most buttons call CallAndRead with a TDriver
 * member pointer; it optionally puts LDNumber and the other fields, calls the method, and refills
 * every field through ReadParams before Check. SetParams writes without reading back. IntField
 * throws on text that is not a number, so a bad field ends the action at that point.
 */
#include "testbench/pages/other/LogicDevicePage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/pages/other/HostNamePrompt.h"
#include "testbench/pages/other/LinkLists.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmLogicDevice, Other, "ЛУ", 3);

namespace {
// The trimmed text is parsed as a 64-bit number. Empty or non-numeric text throws runtime_error
// naming the field.
std::int64_t IntField(const QLineEdit* field, const char* name) {
  bool ok = false;
  const qlonglong value = field->text().trimmed().toLongLong(&ok);
  if (!ok) throw std::runtime_error(Tr("Некорректное значение в поле") + " \"" + Tr(name) + "\"");
  return value;
}
}  // namespace

TfmLogicDevice::TfmLogicDevice() {
  TPageBuilder b(this);
  b.Group("grpParams", QTr("Параметры ЛУ"));
  FName = b.Edit("edtLDName", QTr("Название:"));
  FNumber = b.Edit("edtLDNumber", QTr("Номер:"), nullptr, "1");
  FIndex = b.Edit("edtLDIndex", QTr("Индекс:"), nullptr, "0");
  FCount = b.Output("edtLDCount", QTr("Количество:"));
  FPort = b.Combo("cbLDComNumber", QTr("Порт:"), PortItems());
  FSpeed = b.Combo("cbLDBaudrate", QTr("Скорость:"), SpeedItems());
  b.Row();
  FComputer = b.Edit("edtLDComputerName", QTr("Компьютер:"));
  // Not a driver call: opens the host-name prompt directly.
  QPushButton* browse = b.Button("btnBrowseComputer", "...", {});
  // Every clicked connection the builder made is dropped first, so only BrowseComputer runs on a
  // click.
  QObject::disconnect(browse, &QPushButton::clicked, nullptr, nullptr);
  QObject::connect(browse, &QPushButton::clicked, this, [this] { BrowseComputer(); });
  b.End();
  FTimeout = b.Edit("edtLDTimeout", QTr("Таймаут, мс:"), nullptr, "100");
  b.End();
  b.Row();
  b.Button("btnAddLD", QTr("Добавить ЛУ"), [this] { CallAndRead(&TDriver::AddLD, false, true); });
  b.Button("btnDeleteLD", QTr("Удалить ЛУ"), [this] { CallAndRead(&TDriver::DeleteLD, true, false); });
  b.Button("btnGetCountLD", QTr("Количество ЛУ"), [this] { CallAndRead(&TDriver::GetCountLD, false, false); });
  b.Button("btnEnumLD", QTr("Перечислить ЛУ"), [this] {
    // The index comes from its own field and is put before EnumLD is called.
    Driver().put_LDIndex(IntField(FIndex, "Индекс:"));
    CallAndRead(&TDriver::EnumLD, false, false);
  });
  b.End();
  b.Row();
  b.Button("btnSetParamLD", QTr("Установить параметры ЛУ"), [this] { SetParams(); });
  b.Button("btnGetParamLD", QTr("Получить параметры ЛУ"), [this] { CallAndRead(&TDriver::GetParamLD, true, false); });
  b.End();
  b.Row();
  b.Button("btnSetActiveLD", QTr("Установить активное ЛУ"),
           [this] { CallAndRead(&TDriver::SetActiveLD, true, false); });
  b.Button("btnGetActiveLD", QTr("Получить активное ЛУ"),
           [this] { CallAndRead(&TDriver::GetActiveLD, false, false); });
  b.End();
  b.Stretch();
}

void TfmLogicDevice::WriteParams(TDriver& d) {
  d.put_LDName(FName->text().toStdString());
  d.put_LDBaudrate(FSpeed->currentIndex());
  // Port combo index 0 is COM1, so the driver gets index + 1. For example, COM3 at index 2 is sent
  // as 3. The speed combo index is already the driver's speed index.
  d.put_LDComNumber(FPort->currentIndex() + 1);
  d.put_LDComputerName(FComputer->text().toStdString());
  // The timeout is parsed last, so when it is not a number the earlier properties have already
  // been put.
  d.put_LDTimeout(IntField(FTimeout, "Таймаут, мс:"));
}

void TfmLogicDevice::ReadParams(const TDriver& d) {
  FName->setText(QString::fromStdString(d.get_LDName()));
  FNumber->setText(QString::number(d.get_LDNumber()));
  // The inverse of the + 1 in WriteParams. A driver port outside 1–256 leaves the combo as it was.
  SelectItem(FPort, d.get_LDComNumber() - 1);
  SelectItem(FSpeed, d.get_LDBaudrate());
  FCount->setText(QString::number(d.get_LDCount()));
  FIndex->setText(QString::number(d.get_LDIndex()));
  FComputer->setText(QString::fromStdString(d.get_LDComputerName()));
  FTimeout->setText(QString::number(d.get_LDTimeout()));
}

void TfmLogicDevice::CallAndRead(int (TDriver::*method)(), bool setNumber, bool writeParams) {
  TDriver& d = Driver();
  if (setNumber) d.put_LDNumber(IntField(FNumber, "Номер:"));
  if (writeParams) WriteParams(d);
  const int result = (d.*method)();
  ReadParams(d);
  Check(result);
}

void TfmLogicDevice::SetParams() {
  TDriver& d = Driver();
  d.put_LDNumber(IntField(FNumber, "Номер:"));
  WriteParams(d);
  Check(d.SetParamLD());
}

void TfmLogicDevice::BrowseComputer() {
  const QString name = AskHostName(this, FComputer->text());
  // A cancelled prompt or an empty name keeps the field's text.
  if (!name.isEmpty()) FComputer->setText(name);
}

}  // namespace zel::tb
