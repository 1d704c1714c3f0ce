/*
 * Supplies the Qt windows behind the driver's dialog interface. Each method runs its window over
 * the active window and returns 0 whatever the user chose.
 */
#include "driver/dialogs/DriverDialogsQt.h"

#include <QApplication>

#include "driver/DriverDialogs.h"
#include "driver/dialogs/PropertiesDialog.h"
#include "driver/dialogs/TablesDialog.h"
#include "qtkit/Dialogs.h"

namespace zel {

namespace {

class TQtDriverDialogs : public IDriverDialogs {
 public:
  int ShowProperties(TZelvox& driver) override {
    TPropertiesDialog dialog(driver, QApplication::activeWindow());
    dialogs::ExecDialog(dialog);
    return 0;
  }
  int ShowTablesDlg(TZelvox& driver) override {
    TTablesDialog dialog(driver, QApplication::activeWindow());
    dialogs::ExecDialog(dialog);
    return 0;
  }
};

}  // namespace

void InstallDriverDialogs() {
  // The object is static, so the pointer given to SetDriverDialogs outlives every call.
  static TQtDriverDialogs dialogs;
  SetDriverDialogs(&dialogs);
}

}  // namespace zel
