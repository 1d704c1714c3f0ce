// "Программирование": serial number, decimal point and service-centre password.
#include <QComboBox>
#include <QLineEdit>

#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/Pages.h"
#include "testbench/pages/service/ServiceInput.h"

namespace zel::tb {
namespace {

// Serial up to 16 digits. Service-centre passwords are up to 8, matching the note shown under
// them.
constexpr int kSerialDigits = 16, kSCPasswordDigits = 8;

class TfmWriteSerial : public TPage {
 public:
  TfmWriteSerial() {
    TPageBuilder b(this);
    b.Group("grpSerial", QTr("Заводской номер"));
    FSerial = b.Edit("edtSerialNumber", QTr("Заводской номер:"), nullptr, "0");
    DigitsOnly(FSerial, kSerialDigits);
    b.Button("btnSetSerialNumber", QTr("Записать"), [this] { SetSerial(); });
    b.End();
    b.Group("grpPoint", QTr("Положение десятичной точки"));
    // Index 0 is "0" and index 1 is "2". SetPoint sends true only for index 1.
    FPoint = b.Combo("cbPointPosition", QTr("Знаков после точки:"), {"0", "2"});
    b.Button("btnSetPointPosition", QTr("Установить положение точки"), [this] { SetPoint(); });
    b.End();
    b.Group("grpSCPassword", QTr("Пароль ЦТО"));
    FSCPassword = b.Edit("edtSCPassword", QTr("Пароль ЦТО:"), nullptr, "0");
    FNewSCPassword = b.Edit("edtNewSCPassword", QTr("Новый пароль ЦТО:"), nullptr, "0");
    DigitsOnly(FSCPassword, kSCPasswordDigits);
    DigitsOnly(FNewSCPassword, kSCPasswordDigits);
    b.Label("lblSCPasswordNote", QTr("Установка нового пароля ЦТО длиной до 8 символов"));
    b.Button("btnSetSCPassword", QTr("Установить пароль ЦТО"), [this] { SetSCPassword(); });
    b.End();
    b.Stretch();
  }

 private:
  void SetSerial() {
    // Checked before Driver(), so a bad field throws naming "Заводской номер:" and nothing is
    // sent. It is kept as a string, so leading zeros survive.
    const std::string serial = DigitsText(FSerial, "Заводской номер:", kSerialDigits);
    TDriver& d = Driver();
    d.put_SerialNumber(serial);
    Check(d.SetSerialNumber());
  }
  void SetPoint() {
    TDriver& d = Driver();
    // Only the second entry, "2", gives true.
    d.put_PointPosition(FPoint->currentIndex() == 1);
    Check(d.SetPointPosition());
  }
  void SetSCPassword() {
    // Both passwords are checked before any put, so one bad field stops the call with neither
    // password sent. They go as numbers, so leading zeros do not survive; for example, "00123"
    // reaches the driver as 123.
    const std::int64_t current = DigitsNumber(FSCPassword, "Пароль ЦТО:", kSCPasswordDigits);
    const std::int64_t next = DigitsNumber(FNewSCPassword, "Новый пароль ЦТО:", kSCPasswordDigits);
    TDriver& d = Driver();
    d.put_SCPassword(current);
    d.put_NewSCPassword(next);
    // The current password goes with the new one in the same call.
    Check(d.SetSCPassword());
  }

  QLineEdit* FSerial;
  QComboBox* FPoint;
  QLineEdit* FSCPassword;
  QLineEdit* FNewSCPassword;
};

ZEL_TB_PAGE(TfmWriteSerial, Service, "Программирование", 3);

}  // namespace
}  // namespace zel::tb
