/*
 * The page sets the registration parameters, builds the registration and reregistration reports,
 * and reads fiscalization results back into the fields. The tax and mode boxes mirror the numeric
 * fields. A click recomputes the numbers from the boxes' bits, and ShowResult sets the boxes from
 * the values read. Report lines go to FOut, whose TScope wraps each report. If any of the three
 * OSU-dependent boxes is checked, CheckAndQueryForOSU asks the driver before a report is begun or
 * built, and it may ask the user.
 */
#include "testbench/pages/fnservice/FNFiscalizationPage.h"

#include <QAbstractItemView>
#include <algorithm>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "catalogue/RegisterFacts.h"
#include "common/BinUtils.h"
#include "common/Hex.h"
#include "common/Text.h"
#include "common/Translate.h"
#include "testbench/fn/DateTimeUtils.h"
#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"
#include "qtkit/ReasonCodes.h"
#include "driver/TimeoutScope.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/shared/StatusValues.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmFNFiscalization, FnService, "Фискализация ФН", 2);

namespace {
constexpr int kReportTimeout = 10000;  // ms the registration reports get at least
// The FNOSUSupportStatus value that means the FN has no OSU support.
constexpr std::int64_t kOSUUnsupported = 255;
constexpr int kOldFirmware1 = 51, kOldFirmware2 = 55;  // FNGetOSUSupportStatus: the firmware lacks the modes

// The tax bits that have a box. Bit 3 has none, so FTax[3] stays null, and BitsOf and SetBoxes
// skip it.
constexpr int kTaxBoxBits[] = {0, 1, 2, 4, 5};
// Indexed by bit; the null at 3 matches the missing box.
constexpr const char* kTaxCaptions[] = {"ОСН", "УСН доход", "УСН доход минус расход", nullptr, "ЕСХН", "ПСН"};
constexpr const char* kModeCaptions[] = {"Шифрование",
                                         "Автономный режим",
                                         "Автоматический режим",
                                         "Применение в сфере услуг",
                                         "Режим БСО",
                                         "Применение в Интернет ",
                                         "ККТ в обществ. питании*",
                                         "Опт. торговля с организациями и ИП*"};
constexpr const char* kModeExCaptions[] = {"Продажа подакцизн. товара",
                                           "Проведение азартных игр",
                                           "Проведение лотереи",
                                           "Призн. устан. принтера в автомате",
                                           "Торговля маркиров. товарами (1.2)",
                                           "Ломбардная деятельность (1.2)",
                                           "Страховая деятельность (1.2)",
                                           "ККТ с торговым автоматом (1.2) *"};
// The work mode bit whose box enables the automat number field.
constexpr int kAutomaticBit = 2;
constexpr const char* kOSUHint = "Требуется ФФД 1.2 и ФН с поддержкой ОСУ";

// "0".."9" and "." (and the editing keys, which a validator never sees).
void DigitsOnly(QLineEdit* edit, const char* pattern = "[0-9.]*") {
  // The default pattern allows digits and dots; the INN uses digits only.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}

// Box i gives bit i, and null slots are skipped. For example, boxes 0 and 2 checked give 1|4 = 5.
int BitsOf(const QCheckBox* const* boxes, std::size_t count) {
  int v = 0;
  for (std::size_t bit = 0; bit < count; ++bit)
    if (boxes[bit] && boxes[bit]->isChecked()) v |= 1 << bit;
  return v;
}

// The inverse of BitsOf: each box is set from its own bit, and bits at or beyond count are
// ignored.
void SetBoxes(QCheckBox* const* boxes, std::size_t count, std::int64_t value) {
  for (std::size_t bit = 0; bit < count; ++bit)
    if (boxes[bit]) boxes[bit]->setChecked(TestBit(value, static_cast<int>(bit)));
}

}  // namespace

// The drop-down list is made at least as wide as the longest item plus 10 pixels, so long report
// names are not cut off.
void TDropDownCombo::showPopup() {
  const QFontMetrics metrics(view()->font());
  int width = 0;
  for (int i = 0; i < count(); ++i) width = std::max(width, metrics.horizontalAdvance(itemText(i)));
  view()->setMinimumWidth(width + 10);
  QComboBox::showPopup();
}

// FOut starts with no memo and is replaced once the memo exists.
TfmFNFiscalization::TfmFNFiscalization() : FOut(nullptr, kFNReportWidths) {
  TPageBuilder b(this);
  b.Group("grpRegistration", QTr("Параметры регистрации"));
  b.Row();
  FINN = b.Edit("edtINN", QTr("ИНН:"), nullptr, "123456789012");
  FINN->setToolTip("INN");
  FINNType = b.Add(new TDropDownCombo, "cbINNType");
  FINNType->addItems({QTr("ИП (12 цифр)"), QTr("ЮР. лицо (10 цифр)")});
  b.End();
  FKKTRegistrationNumber = b.Edit("edtKKTRegistrationNumber", QTr("РН ККТ:"));
  FKKTRegistrationNumber->setToolTip("KKTRegistrationNumber");
  b.Row();
  FTaxType = b.Edit("edtTaxType", QTr("Налогообложение:"), nullptr, "0");
  FTaxType->setToolTip("TaxType");
  FWorkMode = b.Edit("edtWorkMode", QTr("Режим работы:"), nullptr, "0");
  FWorkMode->setToolTip("WorkMode");
  FWorkModeEx = b.Edit("edtWorkModeEx", QTr("Расш. режим работы:"), nullptr, "0");
  b.End();
  b.Row();
  FReportType = b.Add(new TDropDownCombo, "cbReportTypeInt", QTr("Тип отчета:"));
  FReportType->addItems({QTr("Отчет о регистрации ККТ"),
                         QTr("Отчет об изменении параметров регистрации ККТ в связи с заменой ФН"),
                         QTr("Отчет об изменении параметров регистрации ККТ без замены ФН")});
  FReasonCode = b.Add(new TDropDownCombo, "cbReasonCode", QTr("Код причины:"));
  FReasonCode->addItems(
      {QTr("1. Замена ФН"), QTr("2. Замена ОФД"), QTr("3. Изменение реквизитов"), QTr("4. Изменение настроек ККТ")});
  // Index 1 is "2. Замена ОФД"; a reregistration sends the index plus one.
  FReasonCode->setCurrentIndex(1);
  b.End();
  b.Row();
  FReasonCodeEx = b.Edit("edtReasonCodeEx", QTr("Коды причин изменения сведений:"), nullptr, "0");
  b.Button("btn1", "...", [this] { ChooseReasonCodes(); });
  FAutomatNumber = b.Edit("edtAutomatNumber", QTr("Номер автомата:"));
  b.End();
  b.End();

  b.Group("grpTax", QTr("Система налогообложения"));
  b.Row();
  for (int bit : kTaxBoxBits) {
    const QString name = QString("chbTax%1").arg(bit);
    // FTax is indexed by bit, so the boxes land in slots 0, 1, 2, 4 and 5.
    FTax[static_cast<std::size_t>(bit)] = b.CheckBox(name.toUtf8().constData(), QTr(kTaxCaptions[bit]));
  }
  b.End();
  b.End();

  b.Group("grpWorkMode", QTr("Режим работы"));
  b.Row();
  for (std::size_t bit = 0; bit < FMode.size(); ++bit) {
    // the component names as the form has them
    const QString name = bit == 0 ? QString("chbWorkmode0") : QString("chbWorkMode%1").arg(bit);
    FMode[bit] = b.CheckBox(name.toUtf8().constData(), QTr(kModeCaptions[bit]));
    // A new row after bit 3 splits the eight boxes into two rows of four.
    if (bit == 3) {
      b.End();
      b.Row();
    }
  }
  b.End();
  b.Row();
  for (std::size_t bit = 0; bit < FModeEx.size(); ++bit) {
    FModeEx[bit] = b.CheckBox(QString("chkWorkModeEx%1").arg(bit).toUtf8().constData(), QTr(kModeExCaptions[bit]));
    if (bit == 3) {
      b.End();
      b.Row();
    }
  }
  b.End();
  b.Label("lblOSU", QTr("* Требуется ФФД 1.2 и ФН с поддержкой ОСУ"));
  b.End();
  // The same three boxes that CheckAndQueryForOSU tests.
  for (QCheckBox* box : {FMode[6], FMode[7], FModeEx[7]}) box->setToolTip(QTr(kOSUHint));

  b.Row();
  b.Button("btnFNBeginFiscalization", QTr("Начать отчет о регистрации ККТ"), [this] { BeginFiscalization(); })
      ->setToolTip("FNBeginRegistrationReport");
  b.Button("btnFNFiscalization", QTr("Сформировать отчет о регистрации ККТ"), [this] { Fiscalization(false); })
      ->setToolTip("FNBuildRegistrationReport");
  b.Button("btnFNBuildReregistrationReport", QTr("Сформ. отчет о перерегистрации ККТ"), [this] { Fiscalization(true); })
      ->setToolTip("FNBuildReregistrationReport");
  b.End();
  b.Row();
  b.Button("btnFNGetFiscalizationResult", QTr("Запрос итогов фискализации"), [this] { GetFiscalizationResult(); })
      ->setToolTip("FNGetFiscalizationResult");
  FRegistrationNumber = b.Edit("edtRegistrationNumber", QTr("Номер регистрации:"), nullptr, "1");
  b.Button("btnFNGetFiscalizationResultByNumber", QTr("Запрос итогов фискализ. по номеру"),
           [this] { GetFiscalizationResultByNumber(); })
      ->setToolTip("FNGetFiscalizationResultByNumber");
  FTagNumber = b.Edit("edtTagNumber", QTr("Номер тега:"), nullptr, "0");
  b.End();
  b.Row();
  b.Button("btnReadRegistrationDoc", QTr("Запрос документа о регистрации"), [this] { ReadRegistrationDoc(); })
      ->setToolTip("FNGetDocumentAsString");
  b.Button("btnReadRegistrationTag", QTr("Запрос тега документа о регистрации"), [this] { ReadRegistrationTag(); })
      ->setToolTip("FNRequestRegistrationTLV");
  b.End();
  FOut = TReportMemo(b.Memo("Memo"), kFNReportWidths);

  DigitsOnly(FINN, "[0-9]*");
  for (QLineEdit* e : {FTaxType, FWorkMode, FWorkModeEx, FRegistrationNumber, FTagNumber}) DigitsOnly(e);
  // The null slot for bit 3 gets no connection.
  for (QCheckBox* box : FTax)
    if (box) connect(box, &QCheckBox::clicked, this, [this] { TaxSystemClick(); });
  for (QCheckBox* box : FMode) connect(box, &QCheckBox::clicked, this, [this] { WorkModeClick(); });
  for (QCheckBox* box : FModeEx) connect(box, &QCheckBox::clicked, this, [this] { WorkModeClick(); });
  // Changing the INN type changes the INN's allowed length.
  connect(FINNType, &QComboBox::currentIndexChanged, this, [this] { UpdateForm(); });
  UpdateForm();
}

void TfmFNFiscalization::showEvent(QShowEvent* e) {
  TPage::showEvent(e);
  // Refreshed on showing, as the automat box may have been set by ShowResult.
  UpdateForm();
}

void TfmFNFiscalization::UpdateForm() {
  const bool automatic = FMode[kAutomaticBit]->isChecked();
  FAutomatNumber->setEnabled(automatic);
  QPalette p = FAutomatNumber->palette();
  // A disabled automat field takes the button colour as its background.
  p.setColor(QPalette::Base, palette().color(automatic ? QPalette::Base : QPalette::Button));
  FAutomatNumber->setPalette(p);
  // 12 characters for ИП (index 0), 10 for ЮР. лицо.
  FINN->setMaxLength(FINNType->currentIndex() == 0 ? 12 : 10);
}

// For example, ОСН and ЕСХН checked give 1|16 = 17.
void TfmFNFiscalization::TaxSystemClick() { FTaxType->setText(QString::number(BitsOf(FTax.data(), FTax.size()))); }

// Any mode click recomputes both numbers from all boxes, then updates the automat field's state.
void TfmFNFiscalization::WorkModeClick() {
  FWorkMode->setText(QString::number(BitsOf(FMode.data(), FMode.size())));
  FWorkModeEx->setText(QString::number(BitsOf(FModeEx.data(), FModeEx.size())));
  UpdateForm();
}

std::uint32_t TfmFNFiscalization::ReasonCodeEx() const {
  return static_cast<std::uint32_t>(IntField("edtReasonCodeEx", 0, kUInt32Max));
}

std::string TfmFNFiscalization::CheckedINN() const {
  const int digits = FINNType->currentIndex() == 0 ? 12 : 10;
  // The digit count from the INN type is passed as both bounds.
  return DigitsField("edtINN", digits, digits);
}

bool TfmFNFiscalization::CheckAndQueryForOSU() {
  // With none of the OSU boxes checked, the driver is not asked.
  if (!FModeEx[7]->isChecked() && !FMode[6]->isChecked() && !FMode[7]->isChecked()) return true;
  TDriver& d = Driver();
  const int rc = d.FNGetOSUSupportStatus();
  const char* question = nullptr;
  // Firmware codes are tested first; only otherwise is the FN's own status consulted.
  if (rc == kOldFirmware1 || rc == kOldFirmware2)
    question =
        "Текущая прошивка ККТ \r\nне поддерживает следующие параметры: \r\n ККТ в обществ. питании,\r\n Опт. торговля "
        "с организациями и ИП,\r\n ККТ с торговым автоматом.\r\nПродолжить в любом случае?";
  else if (d.get_FNOSUSupportStatus() == kOSUUnsupported)
    question =
        "ФН не поддерживает ОСУ.\r\nСледующие параметры не поддерживаются:\r\n ККТ в обществ. питании,\r\n Опт. "
        "торговля с организациями и ИП,\r\n ККТ с торговым автоматом.\r\nПродолжить в любом случае?";
  if (!question) return true;
  // Cancel is the default button; anything else continues.
  return dialogs::Message(this, QTr("Внимание"), QTr(question), dialogs::TIcon::Warning,
                          QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) != QMessageBox::Cancel;
}

void TfmFNFiscalization::BeginFiscalization() {
  if (!CheckAndQueryForOSU()) return;
  TDriver& d = Driver();
  // The combo index is passed as the report type as is.
  d.put_ReportTypeInt(FReportType->currentIndex());
  Check(d.FNBeginRegistrationReport());
}

void TfmFNFiscalization::Fiscalization(bool reregistration) {
  // every input is checked before the first driver call
  const std::string inn = CheckedINN();
  const std::int64_t taxType = IntField("edtTaxType", 0, kUInt8Max);
  const std::int64_t workMode = IntField("edtWorkMode", 0, kUInt8Max);
  const std::uint32_t reasons = ReasonCodeEx();
  // The OSU question comes after the input checks, so bad input stops the report without a
  // question.
  if (!CheckAndQueryForOSU()) return;

  TReportMemo::TScope scope(FOut);
  TReportBuilder& r = FOut.Report();
  r.AddMemoLine(Tr(reregistration ? "Сформировать отчет о перерегистрации" : "Сформировать отчет о регистрации ККТ"));
  r.AddSeparator();
  TDriver& d = Driver();
  // The reason combo is 0-based; the driver gets 1..4.
  if (reregistration) d.put_RegistrationReasonCode(FReasonCode->currentIndex() + 1);
  d.put_INN(inn);
  d.put_KKTRegistrationNumber(Trim(FKKTRegistrationNumber->text().toStdString()));
  d.put_TaxType(static_cast<int>(taxType));
  d.put_WorkMode(static_cast<int>(workMode));
  TTableAccess tables = d.Tables();
  // The automat number is written to the vending table, row 1, field 1, only when automatic mode
  // is checked.
  if (FMode[kAutomaticBit]->isChecked())
    tables.WriteStr(table::kVending, 1, 1, FAutomatNumber->text().toStdString());
  // Both reports take the extended modes and the change reasons from the FS
  // table (model parameter 72), never from table 18 as such.
  if (!d.IsModelType2()) {
    tables.WriteInt(cell::kWorkModeEx, BitsOf(FModeEx.data(), FModeEx.size()));
    // The reason codes are written only when the FFD cell reads above 2.
    if (tables.ReadInt(cell::kFfd) > 2) tables.WriteInt(cell::kReasonCodesEx, reasons);
  }
  {
    // For example, a driver timeout of 3000 ms gives 10000 ms for the build, while 15000 ms is
    // kept.
    const TTimeoutScope timeout(d, std::max<std::int64_t>(d.get_Timeout(), kReportTimeout));  // raised, never lowered
    Check(reregistration ? d.FNBuildReregistrationReport() : d.FNBuildRegistrationReport());
  }
  // The new document's number and fiscal sign are read after a successful build.
  r.AddLine(Tr("Номер ФД"), d.get_DocumentNumber());
  r.AddLine(Tr("Фискальный признак"), d.get_FiscalSign());
}

// The report lines come first, then the fields and boxes; WorkModeEx has no field of its own and
// sets only its boxes.
void TfmFNFiscalization::ShowResult(const TFNDocumentValues& v) {
  AddRegistrationResult(FOut.Report(), v);
  FINN->setText(QString::fromStdString(Trim(v.INN)));
  FKKTRegistrationNumber->setText(QString::fromStdString(Trim(v.KKTRegistrationNumber)));
  FTaxType->setText(QString::number(v.TaxType));
  FWorkMode->setText(QString::number(v.WorkMode));
  SetBoxes(FTax.data(), FTax.size(), v.TaxType);
  SetBoxes(FMode.data(), FMode.size(), v.WorkMode);
  SetBoxes(FModeEx.data(), FModeEx.size(), v.WorkModeEx);
  UpdateForm();
}

void TfmFNFiscalization::GetFiscalizationResult() {
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  Check(d.FNGetFiscalizationResult());
  TFNDocumentValues v = ReadFNDocument(d);
  if (!d.IsModelType2()) {
    TTableAccess tables = d.Tables();
    // On models that are not type 2, a missing OFD INN is taken from the table.
    if (v.INNOFD.empty()) v.INNOFD = tables.ReadStr(cell::kOfdInn);
    if (v.WorkModeEx == 0) {
      // a failed read gives 0
      try {
        // Read only when the result gave 0; a read that aborts leaves it at 0.
        v.WorkModeEx = tables.ReadInt(cell::kWorkModeEx);
      } catch (const EAbort&) {
        v.WorkModeEx = 0;
      }
    }
  }
  FOut.Report().AddMemoLine(Tr("Запрос итогов фискализации ФН"));
  FOut.Report().AddSeparator();
  ShowResult(v);
}

void TfmFNFiscalization::GetFiscalizationResultByNumber() {
  // The registration number must be 0..kUInt8Max.
  const std::int64_t number = IntField("edtRegistrationNumber", 0, kUInt8Max);
  TReportMemo::TScope scope(FOut);
  TDriver& d = Driver();
  d.put_RegistrationNumber(static_cast<int>(number));
  Check(d.FNGetFiscalizationResultByNumber());
  FOut.Report().AddMemoLine(Tr("Запрос итогов фискализации ФН по номеру"));
  FOut.Report().AddSeparator();
  ShowResult(ReadFNDocument(d));
}

// The registration document as text; nothing on a failure.
void TfmFNFiscalization::ReadRegistrationDoc() {
  const std::int64_t number = IntField("edtRegistrationNumber", 0, kUInt8Max);
  FOut.Memo()->clear();
  TDriver& d = Driver();
  // Request type 1 together with the registration number selects the registration document.
  d.put_RequestDocumentType(1);
  d.put_ShowTagNumber(true);
  d.put_RegistrationNumber(number);
  if (d.FNGetDocumentAsString() == 0) FOut.Memo()->setPlainText(QString::fromStdString(d.get_StringForPrinting()));
}

// One tag of the registration document in hex; nothing on a failure.
void TfmFNFiscalization::ReadRegistrationTag() {
  const std::int64_t tag = IntField("edtTagNumber", 0, kUInt16Max);
  const std::int64_t number = IntField("edtRegistrationNumber", 0, kUInt8Max);
  FOut.Memo()->clear();
  TDriver& d = Driver();
  d.put_TagNumber(tag);
  d.put_RegistrationNumber(number);
  // On a failure the memo stays cleared.
  if (d.FNRequestRegistrationTLV() != 0) return;
  const std::string data = d.get_TLVData();
  FOut.Memo()->setPlainText(QString::fromStdString(BytesToHex(Bytes(data.begin(), data.end()))));
}

void TfmFNFiscalization::ChooseReasonCodes() {
  std::uint32_t value = ReasonCodeEx();
  // The field changes only when EditReasonCodes returns true; it starts from the current value.
  if (EditReasonCodes(this, value, value)) FReasonCodeEx->setText(QString::number(value));
}

}  // namespace zel::tb
