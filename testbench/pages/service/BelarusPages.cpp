// "Беларусь": the long serial number and RNM, registration with a long RNM;
// "Беларусь (СКНО)": registration through the tax control unit (SKNO) and its
// requests, each shown with the unit's status block. An SKNO request that
// fails is "no data": the page clears its date and shift fields and the
// result line shows why.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "common/Hex.h"
#include "driver/DateTimeConv.h"
#include "fiscal/DeviceStatusReport.h"
#include "fiscal/ReportBuilder.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/Pages.h"
#include "testbench/pages/service/ServiceInput.h"
#include "testbench/pages/service/TaxPage.h"

namespace zel::tb {
namespace {

// The digit limit of the long serial number and RNM, used for the field, its reading and the
// registration block.
constexpr int kLongDigits = 20;
// The length allowed while typing in the three SKNO edits; the tighter digit counts below apply
// only when Register reads them.
constexpr int kSknoFieldLength = 100;
// The digit counts Register passes when it reads the SKNO number, RN and UNP.
constexpr int kSknoNumberDigits = 8, kRnDigits = 20, kUnpDigits = 12;

class TfmBelarus : public TTaxPage {
 public:
  TfmBelarus() {
    TPageBuilder b(this);
    b.Group("grpSerial", QTr("Заводской номер"));
    FSerial = b.Edit("edtSerialNumber", QTr("Заводской номер:"), nullptr, "0");
    DigitsOnly(FSerial, kLongDigits);
    b.Row();
    // FRNM is filled here too, so both numbers from one call appear together.
    b.Button("btnGetLongSerialNumberAndLongRNM", QTr("Получить заводской номер и РНМ"), [this] {
      TDriver& d = Driver();
      Check(d.GetLongSerialNumberAndLongRNM());
      FRNM->setText(QString::fromStdString(d.get_RNM()));
      FSerial->setText(QString::fromStdString(d.get_SerialNumber()));
    });
    b.Button("btnSetLongSerialNumber", QTr("Установить заводской номер"), [this] {
      // The serial is taken through DigitsText with the field's caption and kLongDigits before it
      // reaches the driver.
      const std::string serial = DigitsText(FSerial, "Заводской номер:", kLongDigits);
      TDriver& d = Driver();
      d.put_SerialNumber(serial);
      Check(d.SetLongSerialNumber());
    });
    b.End();
    b.End();
    AddRegistration(b, kLongDigits);
    b.Row();
    b.Button("btnFiscalizationWithLongRNM", QTr("Фискализировать с РНМ"),
             [this] { Fiscalize([](TDriver& d) { return d.FiscalizationWithLongRNM(); }); });
    TaxButton(b, "btnGetFiscalizationParameters", QTr("Получить параметры фискализации"), [this] { ReadParameters(); });
    b.End();
    b.Stretch();
  }

 private:
  QLineEdit* FSerial;
};

class TfmSKNO : public TPage {
 public:
  TfmSKNO() {
    TPageBuilder b(this);
    FNumber = b.Edit("edtSKNONumber", QTr("Зав. номер СКНО:"), nullptr, "0");
    FRN = b.Edit("edtRN", QTr("РН:"), nullptr, "0");
    FUNP = b.Edit("edtUNP", QTr("УНП:"), nullptr, "0");
    for (QLineEdit* e : {FNumber, FRN, FUNP}) DigitsOnly(e, kSknoFieldLength, true);
    FFree = b.Output("edtFreeRegistration", QTr("Кол-во оставшихся перерегистраций:"));
    FShift = b.Output("edtSessionNumber", QTr("Номер смены перед перерегистрацией:"));
    FDate = b.Output("edtDate", QTr("Дата перерегистрации:"));
    // Range 0 to 255; Parameters sends this value to choose which registration to read.
    FRegistration = b.Spin("seRegistrationNumber", QTr("Номер перерегистрации:"), 0, 255, 1);
    b.Row();
    b.Button("btnFiscalization", QTr("Регистрация"), [this] { Register(); });
    b.Button("btnGetFiscalizationParameters", QTr("Параметры перерегистрации"), [this] { Parameters(); });
    b.End();
    b.Row();
    b.Button("btnGetEKLZCode2Report", QTr("Запрос даты и времени СКНО"), [this] { DateTime(); });
    b.Button("btnGetEKLZCode1Report", QTr("Запрос статуса СКНО"), [this] { Status(); });
    b.Button("btnGetEKLZCode3Report", QTr("Запрос уникального идент."), [this] { Identifier(); });
    b.End();
    b.Label("lblMemo", QTr("Дополнительно:"));
    FMemo = b.Memo("Memo");
  }

 private:
  // The SKNO number, RN and UNP go to the driver's NewPasswordTI, RNM and INN properties. A
  // failure clears the count, shift and date so no old values remain. On success the registration
  // number, count and shift are filled, but not the date.
  void Register() {
    TDriver& d = Driver();
    d.put_NewPasswordTI(DigitsNumber(FNumber, "Зав. номер СКНО:", kSknoNumberDigits));
    d.put_RNM(DigitsText(FRN, "РН:", kRnDigits));
    d.put_INN(DigitsText(FUNP, "УНП:", kUnpDigits));
    if (d.Fiscalization() != 0) {
      FFree->clear();
      FShift->clear();
      FDate->clear();
      return;
    }
    FRegistration->setValue(static_cast<int>(d.get_RegistrationNumber()));
    FFree->setText(QString::number(d.get_FreeRegistration()));
    FShift->setText(QString::number(d.get_SessionNumber()));
  }
  // Fills the requisites of the registration the driver read.
  void ShowRequisites(const TDriver& d) {
    FNumber->setText(QString::number(d.get_NewPasswordTI()));
    // An empty value is shown as "не задан" rather than as an empty field.
    FRN->setText(d.get_RNM().empty() ? QTr("не задан") : QString::fromStdString(d.get_RNM()));
    FUNP->setText(d.get_INN().empty() ? QTr("не задан") : QString::fromStdString(d.get_INN()));
    FShift->setText(QString::number(d.get_SessionNumber()));
  }
  // Clears only the date and shift; the requisite fields keep what they showed.
  void NoData() {
    FDate->clear();
    FShift->clear();
  }
  // The given lines come first, and the unit's status block follows only when status is true.
  void ShowMemo(const QStringList& lines, bool status) {
    TReportBuilder r;
    for (const QString& l : lines) r.AddRawLine(l.toStdString());
    if (status) AddSKNOStatus(r, Driver().get_SKNOStatus());
    FMemo->setPlainText(QString::fromStdString(r.Text()));
  }
  void Parameters() {
    TDriver& d = Driver();
    d.put_RegistrationNumber(FRegistration->value());
    // On failure the page drops the date and shift and ends here.
    if (d.GetFiscalizationParameters() != 0) return NoData();
    ShowRequisites(d);
    FDate->setText(DateText(d.get_Date()));
    ShowMemo({QTr("Дата перерегистрации:") + " " + DateText(d.get_Date()),
              QTr("Модель КСА:") + " " + QString::fromStdString(d.get_KSAInfo())},
             false);
  }
  void DateTime() {
    TDriver& d = Driver();
    if (d.GetEKLZCode2Report() != 0) return NoData();
    ShowRequisites(d);
    // Time parts are printed as two digits each, e.g. 9:05:03 becomes "09:05:03".
    const TTime t = TimeOf(d.get_Time());
    ShowMemo({QTr("Дата и время СКНО:") + " " + DateText(d.get_Date()) + " " +
              QString::asprintf("%02d:%02d:%02d", t.Hour, t.Minute, t.Second)},
             true);
  }
  void Status() {
    TDriver& d = Driver();
    if (d.GetEKLZCode1Report() != 0) return NoData();
    // The error is printed in lowercase hex with at least one digit, e.g. 0 gives "0h" and 26
    // gives "1ah".
    ShowMemo({QTr("Ошибка СКНО") + QString::asprintf(": %.1llxh", static_cast<unsigned long long>(d.get_SKNOError()))},
             true);
  }
  void Identifier() {
    TDriver& d = Driver();
    if (d.GetEKLZCode3Report() != 0) return NoData();
    const std::string id = d.get_SKNOIdentifier();
    // The identifier's bytes are printed as uppercase hex.
    ShowMemo({QTr("Уникальный идентификатор СКНО:") + " " +
              QString::fromStdString(BytesToPackedHex(Bytes(id.begin(), id.end()), THexCase::Upper))},
             true);
  }

  QLineEdit* FNumber;
  QLineEdit* FRN;
  QLineEdit* FUNP;
  QLineEdit* FFree;
  QLineEdit* FShift;
  QLineEdit* FDate;
  QSpinBox* FRegistration;
  QPlainTextEdit* FMemo;
};

// Both pages go under Service, with sort keys 10 and 11.
ZEL_TB_PAGE(TfmBelarus, Service, "Беларусь", 10);
ZEL_TB_PAGE(TfmSKNO, Service, "Беларусь (СКНО)", 11);

}  // namespace
}  // namespace zel::tb
