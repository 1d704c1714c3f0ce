/*
 * Qt wizard pages that collect registration data into Controller().RegParams: client type, FFD
 * version, user data, INN and RNM, and tax systems with work modes. Each page's Enter fills its
 * widgets from the record. Where the record has no value, it reads the register through a
 * short-lived TDeviceTables under a TDisconnectGuard. Next checks the input before writing the
 * record, asks risky choices through ConfirmOrAbort, whose Cancel throws EAbort, and then moves on
 * with GoTo.
 */
#include "wizard/flow/steps/DataPages.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "driver/Zelvox.h"
#include "qtkit/Abort.h"
#include "qtkit/Dialogs.h"
#include "qtkit/ReasonCodes.h"
#include "wizard/flow/core/RegChecks.h"
#include "wizard/flow/registration/DeviceTables.h"
#include "wizard/flow/registration/DriverCheck.h"
#include "wizard/flow/registration/GateTexts.h"
#include "fiscal/ReasonCodes.h"
#include "wizard/flow/steps/GatePages.h"
#include "wizard/flow/steps/HostPages.h"
#include "wizard/flow/steps/PageKit.h"

namespace zel::wiz {

namespace {

// Asks a risky question (Cancel preselected); anything but OK aborts silently.
void ConfirmOrAbort(QWidget* parent, const char* caption, const char* text) {
  // Cancel is the default button, so pressing Enter dismisses the question rather than confirming
  // it.
  const int answer = dialogs::Message(parent, QTr(caption), QTr(text), dialogs::TIcon::Warning,
                                     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
  // Cancel, or any other way of closing the box, throws EAbort and the page stays unchanged.
  if (answer != QMessageBox::Ok) throw EAbort();
}

bool IsValidEmail(const QString& text) {
  // Only the first '@' is checked: it must be neither the first nor the last character. "a@b"
  // passes, while "@b" and "a@" fail.
  const int at = text.indexOf('@');
  return at > 0 && at < text.size() - 1;
}

QCheckBox* AddBox(QWidget* page, QGridLayout* grid, int row, int col, const QString& name, const char* caption) {
  // The box is parented to the page, which owns and deletes it.
  auto* box = new QCheckBox(QTr(caption), page);
  box->setObjectName(name);
  grid->addWidget(box, row, col);
  return box;
}

// boxes and bits are parallel: box i shows bit bits[i]. Boxes whose bit exceeds maxBit keep their
// state, and a negative value clears every other box. Example: value 6 with kByteBits checks boxes
// 1 and 2.
void SetBits(const std::vector<QCheckBox*>& boxes, const std::vector<int>& bits, int value, int maxBit = 31) {
  for (std::size_t i = 0; i < boxes.size(); ++i)
    if (bits[i] <= maxBit) boxes[i]->setChecked(value >= 0 && ((value >> bits[i]) & 1));
}

// Disabled boxes are skipped even when checked, so options switched off for the chosen FFD never
// reach the record. Example with kTaxBits: boxes 0 and 3 checked give 1|16 = 17.
int GetBits(const std::vector<QCheckBox*>& boxes, const std::vector<int>& bits) {
  int v = 0;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    if (boxes[i]->isChecked() && boxes[i]->isEnabled()) v |= 1 << bits[i];
  return v;
}

// Tax box i maps to kTaxBits[i], so bit 3 has no box and is never set.
const std::vector<int> kTaxBits = {0, 1, 2, 4, 5};
const std::vector<int> kByteBits = {0, 1, 2, 3, 4, 5, 6, 7};
const std::vector<int> kAgentBits = {0, 1, 2, 3, 4, 5, 6};

}  // namespace

// ---- client type ----

TfmSelectClientType::TfmSelectClientType() : TParamPage("Выберите тип работы") {
  setObjectName("fmSelectClientType");
  PageLayout(this);
  lbClientType = AddList(this, "lbClientType", {"Юридическое лицо", "Индивидуальный предприниматель"});
}

void TfmSelectClientType::Next() {
  // Row 0 means Yur; any other row, including -1 with nothing selected, clears it.
  Controller().Yur = lbClientType->currentRow() == 0;
  GoTo<TfmFFD>();
}

// ---- FFD version ----

namespace {
constexpr int kFFDCodes[] = {kFFD105, kFFD12};
}  // namespace

TfmFFD::TfmFFD() : TParamPage("Версия ФФД") {
  setObjectName("fmFFD");
  PageLayout(this);
  lbFFD = AddList(this, "lbFFD", {"ФФД 1.05", "ФФД 1.2"});
}

// Every data step shows, each time it is shown, the record's value when it is set
// and the register's otherwise: what the last "Далее" stored comes back, and a read
// that failed is tried again on the next visit.
void TfmFFD::Enter() {
  const int recorded = Controller().RegParams.FFD;
  int code = recorded;
  if (recorded == kNotChosen) {
    TZelvox& d = EnsureDriver();
    TDisconnectGuard guard(d);
    // The register is read only while the record's FFD is unset, and the guard closes the link
    // right after the read.
    code = TDeviceTables(d).ReadFFD();
  }
  // Any code other than kFFD12, including a failed or unknown read, selects row 0.
  lbFFD->setCurrentRow(code == kFFD12 ? 1 : 0);
}

void TfmFFD::Next() {
  // Any row other than 1 gives FFD 1.05.
  const int code = kFFDCodes[lbFFD->currentRow() == 1 ? 1 : 0];
  TZelvox& d = EnsureDriver();
  TDisconnectGuard guard(d);
  DriverCheck(d, d.GetDeviceMetrics());
  // Model 152 and cash-core registers skip the firmware check; && short-circuits, so IsCashCore
  // runs only for other models.
  if (d.get_UModel() != 152 && !TDeviceTables(d).IsCashCore()) {
    DriverCheck(d, d.GetECRStatus());
    // The question is asked only when FFD 1.2 is chosen on firmware that FirmwareKnowsFFD12
    // rejects.
    if (!FirmwareKnowsFFD12(d.get_ECRSoftVersion()) && code == kFFD12)
      ConfirmOrAbort(this, "Внимание!",
                     "Установленная в ККТ версия прошивки\r\nскорее всего несовместима ФФД 1.2\r\nВы уверены, что хотите "
                     "продолжить?");
  }
  // The code is stored only after any confirmation, so an abort leaves the record's FFD unchanged.
  Controller().RegParams.FFD = code;
  GoTo<TfmOFDParams>();
}

// ---- user data ----

TfmUserParams::TfmUserParams() : TParamPage("Настройки места установки ККТ") {
  setObjectName("fmUserParams");
  PageLayout(this);
  edtUser = AddEdit(this, "edtUser", "Наименование организации:");
  edtOperator = AddEdit(this, "edtOperator", "Имя оператора:");
  edtAddress = AddEdit(this, "edtAddress", "Адрес расчетов:");
  edtPaymentPlace = AddEdit(this, "edtPaymentPlace", "Место расчетов:", 256);
  edtSenderEmail = AddEdit(this, "edtSenderEmail", "E-mail отправителя:", 64);
  edtCashierINN = AddEdit(this, "edtCashierINN", "ИНН кассира*:", 64);
  AddLabel(this, "lblCashierINNNote", "* Если нет необходимости передавать ИНН кассира, поле можно оставить пустым");
}

void TfmUserParams::Enter() {
  const TRegParams& r = Controller().RegParams;
  TZelvox& d = EnsureDriver();
  TDisconnectGuard guard(d);
  TDeviceTables dev(d);
  // A non-empty record value wins over the register's cell. The sender e-mail and the cashier INN
  // come only from the record.
  edtUser->setText(Q(!r.User.empty() ? r.User : dev.ReadStr(cell::kUser)));
  edtOperator->setText(Q(!r.Cashier.empty() ? r.Cashier : dev.ReadStr(cell::kCashier)));
  edtAddress->setText(Q(!r.Address.empty() ? r.Address : dev.ReadStr(cell::kAddress)));
  edtPaymentPlace->setText(Q(!r.PayPlace.empty() ? r.PayPlace : dev.ReadStrOrEmpty(cell::kPayPlace)));
  edtSenderEmail->setText(Q(r.SenderEmail));
  edtCashierINN->setText(Q(r.CashierINN));
}

void TfmUserParams::Next() {
  const QString user = edtUser->text(), cashier = edtOperator->text(), address = edtAddress->text();
  const QString place = edtPaymentPlace->text(), email = edtSenderEmail->text(), cashierINN = edtCashierINN->text();
  // Address and place may both stay empty. A place without an address fails on the address; an
  // address without a place leads to the question below, for FFD codes 2 and up.
  const bool noAddress = address.isEmpty() && place.isEmpty();
  if (user.isEmpty()) FailMissing("Наименование организации");
  if (cashier.isEmpty()) FailMissing("Имя оператора");
  if (!noAddress && address.isEmpty()) FailMissing("Адрес организации");
  // This block applies to FFD codes from 2 up and excludes the unchosen marker.
  if (Controller().RegParams.FFD >= 2 && Controller().RegParams.FFD != kNotChosen) {
    if (!noAddress && place.isEmpty()) {
      // Unlike ConfirmOrAbort, this question gives no default button, and a refusal is reported as
      // a missing field instead of aborting.
      const int answer = dialogs::Message(this, QTr("Внимание"), QTr("Не введено место расчета\r\nПродолжить?\r\n"),
                                         dialogs::TIcon::Warning, QMessageBox::Ok | QMessageBox::Cancel);
      if (answer != QMessageBox::Ok) FailMissing("Место расчетов");
    }
    if (email.isEmpty()) FailMissing("E-mail отправителя");
    if (!IsValidEmail(email)) Fail(QTr("Введен некорректный E-mail отправителя"));
  }
  // The cashier INN is optional and is checked only when entered.
  if (!cashierINN.isEmpty() && !IsValidINN(S(cashierINN))) Fail(QTr("Введен невалидный \"ИНН кассира\" !"));
  TRegParams& r = Controller().RegParams;
  r.User = S(user);
  r.Cashier = S(cashier);
  r.Address = S(address);
  r.PayPlace = S(place);
  r.SenderEmail = S(email);
  r.CashierINN = S(cashierINN);
  GoTo<TfmINN>();
}

// ---- INN and RNM ----

namespace {
constexpr int kUnlimitedLength = 32767;  // QLineEdit's own default
}

TfmINN::TfmINN() : TParamPage("Введите ИНН и РНМ ККТ") {
  setObjectName("fmINN");
  PageLayout(this);
  lblWarning = AddLabel(this, "lblWarning", "Внимание! Менять ИНН и РНМ при перерегистрации без замены ФН нельзя!");
  SetTextColor(lblWarning, "red");
  edtINN = AddEdit(this, "edtINN", "ИНН:");
  edtRNM = AddEdit(this, "edtRNM", "РНМ:", 20);
  for (QLineEdit* e : {edtINN, edtRNM})
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
}

void TfmINN::Enter() {
  const TRegParams& r = Controller().RegParams;
  // A plain re-registration (neither first time nor new storage) locks both fields and shows the
  // warning.
  const bool locked = !r.FirstTime && !r.NewFN;
  lblWarning->setVisible(locked);
  edtINN->setEnabled(!locked);
  edtRNM->setEnabled(!locked);
  // The length follows the client type but never cuts a value read or typed before:
  // a 12-digit INN stays whole whatever type is chosen.
  edtINN->setMaxLength(kUnlimitedLength);
  // The fields are cleared so a first registration with no recorded INN starts empty.
  edtINN->clear();
  edtRNM->clear();
  // The record is used only when the fields are unlocked and it holds an INN; otherwise a
  // re-registration reads the register, so a locked page always shows the register's values.
  if (!locked && !r.INN.empty()) {
    edtINN->setText(Q(r.INN));
    edtRNM->setText(Q(r.RNM));
  } else if (!r.FirstTime) {
    TZelvox& d = EnsureDriver();
    TDisconnectGuard guard(d);
    TDeviceTables dev(d);
    edtINN->setText(Q(dev.ReadStr(cell::kInn)).trimmed());
    edtRNM->setText(Q(dev.ReadStr(cell::kRnm)).trimmed());
  }
  // The limit is 10 digits for a legal entity and 12 otherwise, but never below the text already
  // shown: a read 12-digit INN with Yur set gives 12.
  edtINN->setMaxLength(std::max<int>(Controller().Yur ? 10 : 12, static_cast<int>(edtINN->text().size())));
  if (edtINN->isEnabled()) {
    edtINN->setFocus();
    edtINN->setCursorPosition(0);
  }
}

void TfmINN::Next() {
  const std::string inn = Trimmed(edtINN->text()), rnm = Trimmed(edtRNM->text());
  if (!IsValidINN(inn)) Fail(QTr("Введен некорректный ИНН!"));
  if (rnm.empty()) Fail(QTr("Введите РНМ!"));
  std::string serial;
  {
    TZelvox& d = EnsureDriver();
    TDisconnectGuard guard(d);
    DriverCheck(d, d.ReadSerialNumber());
    serial = Trimmed(Q(d.get_SerialNumber()));
  }
  // An RNM that does not match the INN and the register's serial only asks for confirmation; it is
  // not refused.
  if (!IsValidRNM(rnm, inn, serial))
    ConfirmOrAbort(this, "Внимание!", "Введен некорректный РНМ для данной ККТ\r\nВсе равно продолжить?");
  Controller().RegParams.INN = S(edtINN->text());
  Controller().RegParams.RNM = S(edtRNM->text());
  GoTo<TfmWorkMode>();
}

// ---- tax systems and work modes ----

TfmWorkMode::TfmWorkMode() : TParamPage("Тип налогообложения и режим работы ККТ") {
  setObjectName("fmWorkMode");
  auto* root = PageLayout(this);
  auto* grid = new QGridLayout;
  root->addLayout(grid);
  const char* tax[] = {"ОСН", "УСН доход", "УСН доход минус расход", "ЕСХН", "ПСН"};
  const char* modes[] = {"Шифрование", "Автономный режим", "Автоматический режим", "Применение в сфере услуг",
                         "Режим БСО", "Применение в Интернет", "ККТ в общественном питании (ФФД 1.2 + ОСУ)",
                         "Опт. торговля с организациями и ИП (ФФД 1.2 + ОСУ)"};
  const char* modesEx[] = {"Продажа подакцизных товаров", "Проведение азартных игр", "Проведение лотереи",
                           "Установка принтера в автомате", "Торговля маркиров. товарами (ФФД 1.2)",
                           "Ломбардная деятельность (ФФД 1.2)", "Страховая деятельность (ФФД 1.2)",
                           "ККТ с торговым автоматом (ФФД 1.2 + ОСУ)"};
  const char* agents[] = {"Банк. плат. агент", "Банк. плат. субагент", "Плат. агент", "Плат. субагент",
                          "Поверенный", "Комиссионер", "Агент"};
  // Tax boxes go into column 0 and are named by their bit (cbTax0, cbTax1, cbTax2, cbTax4,
  // cbTax5); mode boxes go into column 1 and extended modes into column 2.
  for (int i = 0; i < 5; ++i) FTax.push_back(AddBox(this, grid, i, 0, QString("cbTax%1").arg(kTaxBits[i]), tax[i]));
  for (int i = 0; i < 8; ++i) FMode.push_back(AddBox(this, grid, i, 1, QString("cbWorkMode%1").arg(i), modes[i]));
  for (int i = 0; i < 8; ++i) FModeEx.push_back(AddBox(this, grid, i, 2, QString("cbWorkModeEx%1").arg(i), modesEx[i]));
  lblAgent = new QLabel(QTr("Признак агента:"), this);
  lblAgent->setObjectName("lblAgent");
  grid->addWidget(lblAgent, 8, 0);
  // Agent boxes fill rows 9 to 11, three per row: i = 4 lands at row 10, column 1.
  for (int i = 0; i < 7; ++i)
    FAgent.push_back(AddBox(this, grid, 9 + i / 3, i % 3, QString("cbAgent%1").arg(i), agents[i]));
  edtAutomatNumber = AddEdit(this, "edtAutomatNumber", "Номер автомата:", 20);
  lblReasonCode = AddLabel(this, "lblReasonCode", "Код причины перерегистрации:");
  cbReasonCode = new QComboBox(this);
  cbReasonCode->setObjectName("cbReasonCode");
  // Combo index 0..2 becomes reason code 2..4 in Next.
  for (const char* item : {"2. Замена ОФД", "3. Изменение реквизитов", "4. Изменение настроек ККТ"})
    cbReasonCode->addItem(QTr(item));
  root->addWidget(cbReasonCode);
  lblReasonCodes =
      AddLabel(this, "lblReasonCodes", "Расширенн. коды причин изменения сведений о ККТ (ФФД 1.2):");
  auto* row = new QHBoxLayout;
  root->addLayout(row);
  edtReasonCodes = new QLineEdit("0", this);
  edtReasonCodes->setObjectName("edtReasonCodes");
  edtReasonCodes->setMaxLength(20);
  // Only digits can be typed; whether the number is a valid set of codes is decided by
  // ParseReasonCodes.
  edtReasonCodes->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edtReasonCodes));
  btnReasonCodes = new QPushButton(QTr("Выбрать коды..."), this);
  btnReasonCodes->setObjectName("btnReasonCodes");
  row->addWidget(edtReasonCodes);
  row->addWidget(btnReasonCodes);
  connect(FMode[wmAutomatic], &QCheckBox::toggled, this, [this] { UpdateAutomat(); });
  connect(btnReasonCodes, &QPushButton::clicked, this, [this] { ChooseReasonCodes(); });
}

void TfmWorkMode::UpdateAutomat() {
  const bool on = FMode[wmAutomatic]->isChecked();
  edtAutomatNumber->setEnabled(on);
}

void TfmWorkMode::ChooseReasonCodes() {
  std::uint32_t value = 0;
  ParseReasonCodes(S(edtReasonCodes->text()), value);
  // The dialog starts from the field's parsed value, and the field changes only when
  // EditReasonCodes returns true.
  if (EditReasonCodes(this, value, value)) edtReasonCodes->setText(QString::number(value));
}

void TfmWorkMode::Enter() {
  const TRegParams& r = Controller().RegParams;
  // FFD 1.2 enables mode bits 6 and 7 and extended bits 4 to 7; the agent boxes are enabled only
  // for FFD 1.05.
  const bool ffd12 = r.FFD >= kFFD12 && r.FFD != kNotChosen;
  const bool rereg = !r.FirstTime;
  for (int bit : {6, 7}) FMode[static_cast<std::size_t>(bit)]->setEnabled(ffd12);
  for (int bit : {4, 5, 6, 7}) FModeEx[static_cast<std::size_t>(bit)]->setEnabled(ffd12);
  for (auto* b : FAgent) b->setEnabled(r.FFD == kFFD105);
  lblAgent->setEnabled(r.FFD == kFFD105);
  for (QWidget* w : std::initializer_list<QWidget*>{cbReasonCode, lblReasonCode, edtReasonCodes, lblReasonCodes,
                                                   btnReasonCodes})
    w->setEnabled(rereg);
  cbReasonCode->setVisible(rereg && !r.NewFN);
  lblReasonCode->setVisible(rereg && !r.NewFN);
  // The field is reset only when the controller's RegGeneration differs, so within one pass the
  // typed codes survive leaving and re-entering the page.
  if (FGeneration != Controller().RegGeneration) {  // a new pass: no reason carried over
    FGeneration = Controller().RegGeneration;
    edtReasonCodes->setText("0");
  }

  // Without FFD 1.2 only extended bits 0..3 are set; the disabled higher boxes keep their state,
  // and GetBits ignores them.
  const int exMax = ffd12 ? 7 : 3;
  // An unset record value checks no boxes here; values from the register below may replace it.
  SetBits(FTax, kTaxBits, r.TaxSystem == kNotChosen ? 0 : r.TaxSystem);
  SetBits(FMode, kByteBits, r.WorkMode == kNotChosen ? 0 : r.WorkMode);
  SetBits(FModeEx, kByteBits, r.WorkModeEx == kNotChosen ? 0 : r.WorkModeEx, exMax);
  TZelvox& d = EnsureDriver();
  TDisconnectGuard guard(d);
  TDeviceTables dev(d);
  // The agent bits come from the register's cell whenever the record has none; ReadIntOrZero gives
  // 0 when the read fails.
  SetBits(FAgent, kAgentBits, r.Agent != kNotChosen ? r.Agent : dev.ReadIntOrZero(cell::kAgent));
  if (rereg) {
    // Model 19 skips the automat number and extended-mode reads.
    const bool model19 = dev.IsModel19();
    if (r.OFDEnabled && !model19) edtAutomatNumber->setText(Q(dev.ReadStr(cell::kVendingNumber)));
    if (!model19) SetBits(FModeEx, kByteBits, dev.ReadIntOrZero(cell::kWorkModeEx), exMax);
    // The return code is compared instead of checked: when the fiscalization result cannot be
    // read, the boxes keep the values set above. Only fields the record leaves unset are replaced.
    if (d.FNGetFiscalizationResult() == 0) {
      if (r.WorkMode == kNotChosen) SetBits(FMode, kByteBits, static_cast<int>(d.get_WorkMode()));
      if (r.TaxSystem == kNotChosen) SetBits(FTax, kTaxBits, static_cast<int>(d.get_TaxType()));
    }
  }
  // Called directly because toggled fires only when a box's state actually changes.
  UpdateAutomat();
}

void TfmWorkMode::Next() {
  TRegParams& r = Controller().RegParams;
  const int tax = GetBits(FTax, kTaxBits);
  if (tax == 0) Fail(QTr("Внимание!\r\nВыберите систему налогообложения"));
  std::uint32_t reasons = 0;
  // Codes are parsed only for a re-registration; a first registration stores 0.
  if (!r.FirstTime && !ParseReasonCodes(S(edtReasonCodes->text().trimmed()), reasons))
    Fail(QTr("Введены некорректные коды причин изменения сведений о ККТ"));
  if (r.FFD == kFFD12 && !r.FirstTime && reasons == 0)
    Fail(QTr("Внимание!\r\nНе выбрана ни один из расширенных кодов\r\nпричин изменения сведений о ККТ.\r\nЕсли причины нет "
             "в списке, укажите \"32. Иные причины\""));
  const int mode = GetBits(FMode, kByteBits), modeEx = GetBits(FModeEx, kByteBits);
  // The support query runs only when catering, wholesale or the vending-machine extended mode is
  // chosen.
  const bool osu = TestBit(mode, wmCatering) || TestBit(mode, wmWholesale) || TestBit(modeEx, wmxVendingMachine);
  if (osu) {
    TZelvox& d = EnsureDriver();
    TDisconnectGuard guard(d);
    const int rc = d.FNGetOSUSupportStatus();
    // A firmware that rejects the query gets the firmware question; otherwise a status of 255 from
    // the storage gets the storage question.
    if (rc == result::kNotSupported || rc == result::kBadParameter)
      ConfirmOrAbort(this, "Внимание",
                     "Текущая прошивка ККТ \r\nне поддерживает следующие параметры: \r\n ККТ в обществ. питании,\r\n Опт. "
                     "торговля с организациями и ИП,\r\n ККТ с торговым автоматом.\r\nПродолжить в любом случае?");
    else if (d.get_FNOSUSupportStatus() == 255)
      ConfirmOrAbort(this, "Внимание",
                     "ФН не поддерживает ОСУ.\r\nСледующие параметры не поддерживаются:\r\n ККТ в обществ. питании,\r\n "
                     "Опт. торговля с организациями и ИП,\r\n ККТ с торговым автоматом.\r\nПродолжить в любом случае?");
  }
  r.WorkMode = static_cast<std::uint8_t>(mode);
  r.WorkModeEx = static_cast<std::uint8_t>(modeEx);
  r.TaxSystem = static_cast<std::uint8_t>(tax);
  r.AutomatNumber = S(edtAutomatNumber->text());
  // Stored for every pass, even when the combo is hidden; CheckRegParamsChosen requires 2..4 only
  // for a plain re-registration.
  r.ReasonCode = cbReasonCode->currentIndex() + 2;
  r.Agent = static_cast<std::uint8_t>(GetBits(FAgent, kAgentBits));
  r.ReasonCodesEx = reasons;
  GoTo<TfmFiscalizationBefore>();
}

}  // namespace zel::wiz
