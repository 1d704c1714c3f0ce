/*
 * Builds the OFD page and runs its requests against the driver, writing the results into one
 * report memo. Each button's lambda calls a single method. Most of these methods open a
 * TReportMemo::TScope on FOut, make one driver call, pass its result to Check and add the driver's
 * output properties to the report. The extended status also reads the exchange table and the
 * network table field by field and adds the proxy service state. The document-number edit feeds
 * both the ticket request and the printed confirmation.
 */
#include "testbench/pages/fnservice/FNOFDPage.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "catalogue/RegisterFacts.h"
#include "common/Translate.h"
#include "fiscal/OfdReport.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/pages/fnservice/ProxyService.h"
#include "testbench/core/shared/KMExchangeStatus.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmFNOFD, FnService, "ОФД", 4);

namespace {
constexpr int kPrintFont = 5;

// Fields of the OFD exchange table (20), row 1.
namespace exchange {
constexpr int kAnswered = 6, kErrorCode = 7, kFirstLog = 8, kLastLog = 17;
}
// Fields of the wired network table (16), row 1.
namespace net {
constexpr int kStatic = 1, kFirstIp = 3, kSocks = 19, kFirstSocksIp = 20, kSocksPort = 24;
}

// Blocks a widget's repainting while it lives.
class TNoRepaint {
 public:
  explicit TNoRepaint(QWidget* w) : FWidget(w) { w->setUpdatesEnabled(false); }
  ~TNoRepaint() { FWidget->setUpdatesEnabled(true); }
  TNoRepaint(const TNoRepaint&) = delete;
  TNoRepaint& operator=(const TNoRepaint&) = delete;

 private:
  QWidget* FWidget;
};

}  // namespace

// FOut starts with no memo and is replaced at the end of the constructor, once the builder has
// made the memo widget; the button lambdas reach FOut only when clicked, after that.
TfmFNOFD::TfmFNOFD() : FOut(nullptr, kFNReportWidths) {
  TPageBuilder b(this);
  b.Row();
  b.Button("btnFNGetInfoExchangeStatus", QTr("Получить статус инф. обмена"), [this] { GetInfoExchangeStatus(false); })
      ->setToolTip("FNGetInfoExchangeStatus");
  b.Button("btnFNGetInfoExchangeStatusEx", QTr("Получить статус инф. обмена (расш.)"),
           [this] { GetInfoExchangeStatus(true); });
  b.Button("btnFNGetUnconfirmedDocCount", QTr("Запрос кол-ва неподтвержденных ФД"), [this] { GetUnconfirmedDocCount(); })
      ->setToolTip("FNGetUnconfirmedDocCount");
  b.End();
  b.Row();
  FDocumentNumber = b.Edit("edtDocumentNumber", QTr("№ФД:"), nullptr, "0");
  // Only digits are accepted, but the edit can still be empty, and toLongLong then gives 0, as it
  // also does for a number too big for a 64-bit integer.
  FDocumentNumber->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), FDocumentNumber));
  b.Button("btnFNGetOFDTicketByDocNumber", QTr("Получить квитанцию ОФД по номеру ФД"), [this] { GetOfdTicket(); })
      ->setToolTip("FNGetOFDTicketByDocNumber");
  b.Button("btnFNPrintOperatorConfirm", QTr("Распечатать подтв. оператора по номеру ФД"),
           [this] { PrintOperatorConfirm(); })
      ->setToolTip("FNPrintOperatorConfirm");
  b.Button("btnFNGetKMServerExchangeStatus", QTr("Получить сост. передачи уведомлений"), [this] { GetKMExchangeStatus(); })
      ->setToolTip("FNGetKMServerExchangeStatus");
  b.End();
  b.Row();
  b.Button("btnPrint", QTr("Печать"), [this] { Print(); });
  b.Button("btnSave", QTr("Сохранить..."), [this] { SaveMemoLines(this, FOut.Memo()); });
  b.End();
  FOut = TReportMemo(b.Memo("Memo"), kFNReportWidths);
}

void TfmFNOFD::GetInfoExchangeStatus(bool extended) {
  // Declared before the scope so it is destroyed after it: the memo gets no repaints until the
  // scope has ended.
  TNoRepaint hold(FOut.Memo());
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  Check(d.FNGetInfoExchangeStatus());
  AddInfoExchangeStatus(FOut.Report(), {d.get_InfoExchangeStatus(), d.get_MessageState(), d.get_MessageCount(),
                                        d.get_DocumentNumber(), d.get_Date() + d.get_Time()});
  // The extended part is added only when asked for and only when CapCashCore is false; the basic
  // status is printed either way.
  if (extended && !d.CapCashCore()) AddExtendedReport();
}

void TfmFNOFD::AddExtendedReport() {
  TReportBuilder& r = FOut.Report();
  TTableAccess t = Driver().Tables();
  // Every line of the extended report goes out raw with one leading space.
  const auto line = [&r](const std::string& s) { r.AddRawLine(" " + s); };
  r.AddSeparator();
  line(Tr("Лог обмена с ОФД"));
  r.AddSeparator();
  // The error code field is read only when the answered flag is set; otherwise OFDErrorToStr gets
  // false and 0.
  const bool answered = t.ReadInt(table::kExchange, 1, exchange::kAnswered) != 0;
  line(Tr("Код ответа ОФД: ") +
       OFDErrorToStr(answered, answered ? t.ReadInt(table::kExchange, 1, exchange::kErrorCode) : 0));
  // Log fields 8 to 17 are ten in all; empty ones are skipped, so the log can print fewer lines.
  for (int f = exchange::kFirstLog; f <= exchange::kLastLog; ++f)
    if (const std::string s = t.ReadStr(table::kExchange, 1, f); !s.empty()) line(s);
  r.AddSeparator();
  line(Tr("Параметры обмена с ОФД"));
  r.AddSeparator();
  line(Tr("ИНН ОФД    : ") + t.ReadStr(cell::kOfdInn));
  line(Tr("Сервер ОФД : ") + t.ReadStr(cell::kOfdServer));
  line(Tr("Порт ОФД   : ") + std::to_string(t.ReadInt(cell::kOfdPort)));
  r.AddEmptyLine();
  // Joins four consecutive integer fields of network row 1 with dots: with fields 3 to 6 holding
  // 10, 0, 0 and 5 it gives 10.0.0.5.
  const auto quad = [&](int first) {
    std::string s;
    for (int f = first; f < first + 4; ++f) s += (f == first ? "" : ".") + std::to_string(t.ReadInt(table::kNetwork, 1, f));
    return s;
  };
  line(t.ReadInt(table::kNetwork, 1, net::kStatic) != 0 ? Tr("IP KKT     : Статический") : Tr("IP KKT     : Динамический"));
  line(Tr("IP ККТ     : ") + quad(net::kFirstIp));
  r.AddEmptyLine();
  line(t.ReadInt(table::kNetwork, 1, net::kSocks) != 0 ? Tr("Socks5 клиент: Включен") : Tr("Socks5 клиент: Выключен"));
  line(Tr("IP Socks5  : ") + quad(net::kFirstSocksIp));
  line(Tr("Порт Socks5: ") + std::to_string(t.ReadInt(table::kNetwork, 1, net::kSocksPort)));
  r.AddEmptyLine();
  // QueryServiceState runs systemctl and waits for it with its default time limit, so this line
  // can hold up the page.
  line("Pellorin    : " + ServiceStateText(QueryServiceState()).toStdString());
}

void TfmFNOFD::GetUnconfirmedDocCount() {
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  Check(d.FNGetUnconfirmedDocCount());
  FOut.Report().AddLine(Tr("Кол-во неподтвержденных документов"), d.get_DocumentCount());
}

void TfmFNOFD::GetOfdTicket() {
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  // An empty edit sends document number 0.
  d.put_DocumentNumber(FDocumentNumber->text().toLongLong());
  Check(d.FNGetOFDTicketByDocNumber());
  AddOfdTicket(FOut.Report(), {d.get_Date() + d.get_Time(), d.get_FiscalSignOFD(), d.get_DocumentNumber()});
}

void TfmFNOFD::GetKMExchangeStatus() {
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  Check(d.FNGetKMServerExchangeStatus());
  for (const std::string& line : KMExchangeStatusLines(d)) FOut.Report().AddRawLine(line);
}

// Not checked: the result line tells how it went.
void TfmFNOFD::PrintOperatorConfirm() {
  // No report line is added here; only the driver call runs.
  TDriver& d = Driver();
  d.put_DocumentNumber(FDocumentNumber->text().toLongLong());
  d.FNPrintOperatorConfirm();
}

// Sends the memo's whole plain text to the driver in one call, printed with font kPrintFont.
void TfmFNOFD::Print() { Driver().PrintText(FOut.Memo()->toPlainText().toStdString(), kPrintFont); }

}  // namespace zel::tb
