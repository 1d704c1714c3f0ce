/*
 * Drives a marking-code scanner through the driver's MCScanner calls. Each action except
 * SearchDevice first writes the selected port, the combo index plus one, into the driver, then
 * makes its call and shows the result. SearchDevice lets the driver find the scanner, then copies
 * the driver's port back into the combo through Initialize. PrintAgreementQR runs key agreement,
 * prints a centred 2D barcode with the dot size and error level from the page, and feeds the
 * paper. ShowStatus repaints before a call, so the progress text is visible while the call blocks.
 */
#include "testbench/pages/service/ScannerPage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/shared/MarkingInputs.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmServiceZnakID, Service, "Знак ID", 15);

namespace {
// The combo holds COM1 to COM255, so index i stands for COM(i + 1).
constexpr int kPorts = 255;
constexpr int kQRBarcodeType = 3, kAlignCenter = 1, kFeedLines = 14;
}  // namespace

TfmServiceZnakID::TfmServiceZnakID() {
  TPageBuilder b(this);
  b.Group("grpScanner", QTr("Сканер кодов маркировки"));
  QStringList ports;
  for (int i = 1; i <= kPorts; ++i) ports << QString("COM%1").arg(i);
  b.Row();
  FPort = b.Combo("cbScannerPort", QTr("Порт сканера:"), ports);
  b.Button("btnSearchDevice", QTr("Найти сканер"), [this] { SearchDevice(); });
  b.Button("btnCheckLink", QTr("Проверить связь со сканером"), [this] { CheckLink(); });
  b.End();
  FStatus = b.Output("edtScannerStatus", QTr("Состояние:"));
  b.Row();
  FKey = b.Edit("edtScannerKey", QTr("Ключ сканера (HEX, 16 байт):"), "MCScannerKeyHex");
  b.Button("btnReadKey", QTr("Прочитать ключ из сканера"), [this] { ReadKey(); });
  b.End();
  // Wide enough for 34 digits: the 32 hex digits of a 16-byte key with two to spare.
  FKey->setMinimumWidth(FKey->fontMetrics().horizontalAdvance(QString(34, '0')));
  FDataLength = b.Output("edtQRDataLength", QTr("Размер блока данных QR кода:"));
  FDataLength->setText("0");
  FDotSize = b.Edit("edtQRDotSize", QTr("Размер точки QR кода (3-8):"), nullptr, "8");
  FErrorLevel = b.Edit("edtQRErrorLevel", QTr("Ур. коррекц. ошибок QR кода (0-3):"), nullptr, "1");
  b.Row();
  b.Button("btnPrintAgreementQR", QTr("Распечатать QR для согласования ключа"), [this] { PrintAgreementQR(); });
  b.Button("btnSendMCStatus", QTr("Отправить результат в сканер"), [this] { SendStatus(); });
  b.End();
  b.Row();
  b.Button("btnGetLastMCStatus", QTr("Запрос статуса проверки последн. КМ"), [this] { LastStatus(); });
  FMCStatus = b.Output("edtMCStatus", QTr("Статус:"), "MCScannerStatusHex");
  b.End();
  FMCStatus->setMinimumWidth(FMCStatus->fontMetrics().horizontalAdvance(QString(34, '0')));
  b.End();
  b.Stretch();
}

void TfmServiceZnakID::Initialize() {
  const std::int64_t number = Driver().get_MCScannerComNumber();
  // A driver port outside 1 to 255 falls back to COM1. Port 5 selects index 4, "COM5".
  FPort->setCurrentIndex(number >= 1 && number <= kPorts ? static_cast<int>(number - 1) : 0);
}

int TfmServiceZnakID::Port() const { return FPort->currentIndex() + 1; }

void TfmServiceZnakID::ShowStatus(const QString& text) {
  FStatus->setText(text);
  // processEvents lets the label repaint before the blocking driver call that follows.
  QCoreApplication::processEvents();
}

QString TfmServiceZnakID::DeviceText(const char* format) const {
  const TDriver& d = Driver();
  // The format is translated first, so a translation must keep its four conversions in this order:
  // name, type, firmware version, hardware version. The casts to unsigned match the %x
  // conversions.
  return QString::asprintf(Tr(format).c_str(), d.get_MCScannerDeviceName().c_str(),
                           static_cast<unsigned>(d.get_MCScannerDeviceType()),
                           static_cast<unsigned>(d.get_MCScannerFirmwareVersion()),
                           static_cast<unsigned>(d.get_MCScannerHardwareVersion()));
}

void TfmServiceZnakID::SearchDevice() {
  ShowStatus(QTr("Поиск..."));
  TDriver& d = Driver();
  // Any nonzero result only shows "not found" and returns. Unlike CheckLink, nothing is passed to
  // Check.
  if (d.MCScannerSearchDevice() != 0) {
    FStatus->setText(QTr("Сканер не найден"));
    return;
  }
  // Initialize copies the driver's port into the combo after the search.
  Initialize();
  FStatus->setText(DeviceText("Найден: %s (0x%.2x); Fw ver: 0x%.4x; Hw ver: 0x%.4x"));
}

void TfmServiceZnakID::CheckLink() {
  ShowStatus(QTr("Проверка связи..."));
  TDriver& d = Driver();
  d.put_MCScannerComNumber(Port());
  const int result = d.MCScannerReadDeviceStatus();
  // A failed link check shows its text first and then passes the code to Check.
  if (result != 0) {
    FStatus->setText(QTr("Нет связи со сканером"));
    Check(result);
  }
  FStatus->setText(DeviceText("Связь есть: %s (0x%.2x); Fw ver: 0x%.4x; Hw ver: 0x%.4x"));
}

void TfmServiceZnakID::ReadKey() {
  FKey->clear();
  TDriver& d = Driver();
  d.put_MCScannerComNumber(Port());
  Check(d.MCScannerReadKey());
  FKey->setText(QString::fromStdString(d.get_MCScannerKeyHex()));
}

void TfmServiceZnakID::PrintAgreementQR() {
  // Reset first, so a failed agreement leaves 0 in view.
  FDataLength->setText("0");
  TDriver& d = Driver();
  d.put_MCScannerComNumber(Port());
  // Spaces around the pasted key are trimmed before it reaches the driver.
  d.put_MCScannerKeyHex(FKey->text().trimmed().toStdString());
  Check(d.MCScannerKeyAgreement());
  FDataLength->setText(QString::number(d.get_BarcodeDataLength()));
  d.put_BarcodeType(kQRBarcodeType);
  d.put_BarcodeStartBlockNumber(0);
  d.put_BarcodeParameter1(0);
  d.put_BarcodeParameter2(0);
  // Parameters 3 and 5 take the dot size and error level through NumberOf. Parameters 1, 2 and 4
  // are set to 0.
  d.put_BarcodeParameter3(static_cast<std::int64_t>(NumberOf(FDotSize, "Размер точки QR кода")));
  d.put_BarcodeParameter4(0);
  d.put_BarcodeParameter5(static_cast<std::int64_t>(NumberOf(FErrorLevel, "Ур. коррекц. ошибок QR кода")));
  d.put_BarcodeAlignment(kAlignCenter);
  Check(d.Print2DBarcode());
  // kFeedLines lines are fed after the code, before the message asks the user to scan it.
  d.put_StringQuantity(kFeedLines);
  Check(d.FeedDocument());
  dialogs::Message(this, windowTitle(), QTr("QR код распечатан на ККТ.\r\nОтсканируйте его сканером\r\nдля согласования сканера и ККТ"));
}

void TfmServiceZnakID::SendStatus() {
  TDriver& d = Driver();
  d.put_MCScannerComNumber(Port());
  Check(d.MCScannerSendMCStatus());
}

void TfmServiceZnakID::LastStatus() {
  // Cleared first, so a failed request leaves the field empty.
  FMCStatus->clear();
  TDriver& d = Driver();
  d.put_MCScannerComNumber(Port());
  Check(d.MCScannerGetLastMCStatus());
  FMCStatus->setText(QString::fromStdString(d.get_MCScannerStatusHex()));
}

}  // namespace zel::tb
