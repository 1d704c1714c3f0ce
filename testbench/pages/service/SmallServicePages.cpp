// The service pages that are a few buttons: "Обнуление" (no question asked,
// as on the register's own keyboard), "Денежный ящик", "Таджикистан",
// "Авторизация" and "Перезагрузка".
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <stdexcept>

#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/Pages.h"
#include "testbench/pages/service/ServiceInput.h"

namespace zel::tb {
namespace {

// The РНМ on the "Таджикистан" page is up to 20 digits. This constant sets both the edit's limit
// and the check made before writing.
constexpr int kRnmDigits = 20;
// Two hex digits per byte. Write's pattern spells out 32 on its own, so the two values must be
// kept equal.
constexpr int kAuthKeyDigits = 32;  // 16 bytes

class TfmResetSettings : public TPage {
 public:
  TfmResetSettings() {
    TPageBuilder b(this);
    b.MethodButton("btnResetSettings", QTr("Технологическое обнуление"), "ResetSettings");
    b.MethodButton("btnResetSummary", QTr("Общее гашение"), "ResetSummary");
    b.MethodButton("btnInitEEPROM", QTr("Инициализировать EEPROM"), "InitEEPROM");
    b.Stretch();
  }
};

class TfmCashDrawer : public TPage {
 public:
  TfmCashDrawer() {
    TPageBuilder b(this);
    b.Spin("seDrawerNumber", QTr("Номер денежного ящика:"), 0, 255, 0, "DrawerNumber");
    b.MethodButton("btnOpenDrawer", QTr("Открыть денежный ящик"), "OpenDrawer");
    b.Stretch();
  }
};

class TfmTadjikistan : public TPage {
 public:
  TfmTadjikistan() {
    TPageBuilder b(this);
    // Starts at "0". DigitsText refuses the field only when it is empty, too long or not all
    // digits.
    FRNM = b.Edit("edtRNM", QTr("РНМ:"), nullptr, "0");
    DigitsOnly(FRNM, kRnmDigits);
    b.Row();
    b.Button("btnWriteRNMTj", QTr("Записать РНМ"), [this] {
      // The digits are checked before Driver() is reached, so a bad field throws with its label
      // and nothing is sent. put_RNM must come before WriteRNMTj, which writes that property.
      const std::string rnm = DigitsText(FRNM, "РНМ:", kRnmDigits);
      TDriver& d = Driver();
      d.put_RNM(rnm);
      Check(d.WriteRNMTj());
    });
    b.Button("btnReadRNMTj", QTr("Прочитать РНМ"), [this] {
      TDriver& d = Driver();
      Check(d.ReadRNMTj());
      // Check throws first on a failed read, so the field keeps its old text. Otherwise it shows
      // what the register holds.
      FRNM->setText(QString::fromStdString(d.get_RNM()));
    });
    b.End();
    b.Stretch();
  }

 private:
  QLineEdit* FRNM;
};

class TfmAuthKey : public TPage {
 public:
  TfmAuthKey() {
    TPageBuilder b(this);
    FKey = b.Edit("edtAuthKey", QTr("Ключ авторизации (HEX, 16 байт):"));
    // The validator, parented to the edit, lets only hex digits be typed. Either case is accepted
    // here; Write upper-cases the key.
    FKey->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9A-Fa-f]*"), FKey));
    FKey->setMaxLength(kAuthKeyDigits);
    b.Row();
    b.Button("btnWriteAuthKey", QTr("Записать ключ авторизации"), [this] { Write(false); });
    b.Button("btnRewriteAuthKey", QTr("Перезаписать ключ авторизации"), [this] { Write(true); });
    b.MethodButton("btnResetAuthKey", QTr("Сбросить ключ авторизации"), "ResetAuthKey");
    b.End();
    b.Stretch();
  }

 private:
  // A key that is not 16 bytes of hex is refused before the driver is called.
  void Write(bool rewrite) {
    // Trimmed so that pasted surrounding spaces do not fail the 32-digit match.
    const QString key = FKey->text().trimmed();
    // Static, so the pattern is built once and reused on every call.
    static const QRegularExpression kHex("^[0-9A-Fa-f]{32}$");
    if (!kHex.match(key).hasMatch())
      throw std::runtime_error(
          QTr("В поле \"%1\" нужно 32 шестнадцатеричные цифры").arg(QTr("Ключ авторизации (HEX, 16 байт):")).toStdString());
    TDriver& d = Driver();
    // Upper-cased so the driver always gets one spelling; for example, "0a…" is sent as "0A…".
    d.put_AuthKey(key.toUpper().toStdString());
    Check(rewrite ? d.RewriteAuthKey() : d.WriteAuthKey());
    // Cleared only after Check passes, so a refused key stays in the field to be corrected.
    FKey->clear();
  }

  QLineEdit* FKey;
};

class TfmReboot : public TPage {
 public:
  TfmReboot() {
    TPageBuilder b(this);
    // The register drops its line as it restarts: the port is let go, so
    // that the next call opens it afresh.
    b.Button("btnRebootKKT", QTr("Перезагрузить ККТ"), [] {
      TDriver& d = Driver();
      Check(d.RebootKKT());
      // Reached only when Check passes. After a failed reboot the connection stays open.
      d.Disconnect();
    });
    b.Stretch();
  }
};

ZEL_TB_PAGE(TfmResetSettings, Service, "Обнуление", 4);
ZEL_TB_PAGE(TfmCashDrawer, Service, "Денежный ящик", 6);
ZEL_TB_PAGE(TfmTadjikistan, Service, "Таджикистан", 12);
ZEL_TB_PAGE(TfmAuthKey, Service, "Авторизация", 14);
ZEL_TB_PAGE(TfmReboot, Service, "Перезагрузка", 16);

}  // namespace
}  // namespace zel::tb
