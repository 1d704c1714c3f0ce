/*
 * Listens on a TCP or UDP port chosen on the page, without using the driver. Both listeners exist
 * for the page's lifetime, and each delivers data to Data. Data converts the bytes with
 * MonitorText, optionally as CP866, appends the text to the memo when display is on, and always
 * adds its lines to the packet counter. Open and Close swap the enabled buttons. Save writes the
 * memo to a text file.
 */
#include "testbench/pages/other/TillwatchPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <stdexcept>

#include "common/Translate.h"
#include "qtkit/Dialogs.h"
#include "qtkit/Guarded.h"
#include "qtkit/QtText.h"
#include "testbench/core/Controls.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/shared/FileSave.h"
#include "testbench/pages/other/MonitorText.h"
#include "testbench/pages/other/WSockets.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmTillwatch, Other, "Tillwatch", 6);

namespace {
constexpr int kMaxPortLength = 100;

QString CountText(int count) { return QTr("Количество пакетов: ") + QString::number(count); }
}  // namespace

TfmTillwatch::TfmTillwatch()
    : FTCPServer(std::make_unique<TTCPServer>(this)), FUDPServer(std::make_unique<TUDPServer>(this)) {
  TPageBuilder b(this);
  b.Row();
  FProtocol = b.Radio("rgProtocol", QTr("Протокол"), {"TCP", "UDP"});
  FProtocol->SetItemIndex(0);
  b.Group("grpPort", QTr("Порт"));
  // The default is "4000". The text is passed on as is, so a service name works as well as a
  // number.
  FPort = b.Edit("edtPort", QTr("Порт:"), nullptr, "4000");
  FPort->setMaxLength(kMaxPortLength);
  b.End();
  b.Stretch();
  b.End();
  b.Row();
  FOpen = b.PlainButton("btnOpen", QTr("Открыть порт"), [this] { OpenPort(); });
  FClose = b.PlainButton("btnClose", QTr("Закрыть порт"), [this] { ClosePort(); });
  b.PlainButton("btnClear", QTr("Очистить"), [this] { FMemo->clear(); });
  b.PlainButton("btnSave", QTr("Сохранить"), [this] { Save(); });
  b.Stretch();
  b.End();
  b.Row();
  FShowData = b.CheckBox("chbShowData", QTr("Отображать данные"));
  FCp866 = b.CheckBox("chbCP866", QTr("Кодировка CP866"));
  FCount = b.Label("lblCount", CountText(0));
  b.Stretch();
  b.End();
  FMemo = b.Memo("Memo");
  FShowData->setChecked(true);
  FCp866->setChecked(true);
  FClose->setEnabled(false);
  // Both listeners report to Data, whichever one is open.
  FTCPServer->OnData = [this](TCustomWSocket& l, int s) { Data(l, s); };
  FUDPServer->OnData = [this](TCustomWSocket& l, int s) { Data(l, s); };
}

TfmTillwatch::~TfmTillwatch() = default;

void TfmTillwatch::OpenPort() {
  // Opening restarts the count but keeps the memo's text.
  FLineCount = 0;
  TCustomWSocket& listener =
      FProtocol->ItemIndex() == 1 ? static_cast<TCustomWSocket&>(*FUDPServer) : *FTCPServer;
  // Open does nothing unless the listener is closed, so it is closed first and then reopens on the
  // port typed now.
  listener.Close();
  listener.Port = FPort->text().toStdString();
  listener.Open();
  FOpen->setEnabled(false);
  FClose->setEnabled(true);
  FClose->setFocus();
}

void TfmTillwatch::ClosePort() {
  // Both close even when the first fails; its error shows afterwards.
  QString failure = GuardedFailure([this] { FTCPServer->Close(); });
  FUDPServer->Close();
  FClose->setEnabled(false);
  FOpen->setEnabled(true);
  FOpen->setFocus();
  // The TCP error is raised only after the UDP listener is closed and the buttons are reset, so
  // the page is left closed.
  if (!failure.isEmpty()) throw std::runtime_error(failure.toStdString());
}

void TfmTillwatch::Save() {
  QString name = dialogs::SaveFileName(this, QTr("Сохранить"), QTr("Текстовый файл (*.txt)"), "Tillwatch.txt");
  if (name.isEmpty()) return;
  // "log" becomes "log.txt"; a name with a dot anywhere, even in a folder, is kept.
  if (!name.contains('.')) name += ".txt";
  // Each line ends with a line break, the last one too.
  QByteArray text = FMemo->toPlainText().toUtf8();
  if (!text.isEmpty() && !text.endsWith('\n')) text += '\n';
  SaveWholeFile(name, text);
}

void TfmTillwatch::Data(TCustomWSocket& listener, int socket) {
  // Each event handles one Read, which is a single receive of at most 2048 bytes.
  const std::string text = MonitorText(listener.Read(socket), FCp866->isChecked());
  if (FShowData->isChecked()) {
    FMemo->moveCursor(QTextCursor::End);
    FMemo->insertPlainText(QString::fromUtf8(text));
  }
  // Lines are counted even when display is off.
  FLineCount += CountLines(text);
  FCount->setText(CountText(FLineCount));
}

}  // namespace zel::tb
