// The driver's windows against the in-process virtual register (offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include "driver/DriverDialogs.h"
#include "driver/Zelvox.h"
#include "driver/dialogs/DriverDialogsQt.h"
#include "driver/dialogs/PropertiesDialog.h"
#include "driver/dialogs/TablesDialog.h"
#include "emulator/model/CommandHandler.h"
#include "emulator/model/DeviceModel.h"

// Font configuration keeps a cache for the life of the process; it is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace zel {
namespace {

// Each test gets a fresh device model, and the driver's commands go to the in-process command
// handler, so the dialogs work with no port.
class DialogsTest : public ::testing::Test {
 protected:
  // The lambda keeps a pointer to this fixture. drv is declared last, so it is destroyed before
  // the handler and model it calls.
  DialogsTest() { drv.SetInProcessDevice([this](const Bytes& c) { return handler.Handle(c); }); }

  emu::TDeviceModel model;
  // Built from model, so it must be declared after model.
  emu::TCommandHandler handler{model};
  TZelvox drv;
};

TEST_F(DialogsTest, PropertiesCheckTheConnectionAndKeepOrRestoreTheSettings) {
  drv.put_Timeout(1500);
  {
    TPropertiesDialog dialog(drv);
    dialog.findChild<QSpinBox*>("edtTimeout")->setValue(2500);
    // Timeout and baud rate are changed only in the dialog. After reject both must read as before:
    // 1500 and 6.
    dialog.findChild<QComboBox*>("cbBaudRate")->setCurrentIndex(2);
    // The connection check runs against the register while the dialog is still open, and puts
    // "(code) text" into ResultText.
    dialog.findChild<QPushButton*>("btnCheckConnection")->click();
    EXPECT_EQ(dialog.ResultText(), "(0) Ошибок нет, Смена закрыта");
    dialog.reject();
  }
  EXPECT_EQ(drv.get_Timeout(), 1500);  // Cancel restores
  EXPECT_EQ(drv.get_BaudRate(), 6);
  {
    TPropertiesDialog dialog(drv);
    auto* type = dialog.findChild<QComboBox*>("cbConnectionType");
    // The connection type is found by its item data 6, not by position. With it chosen the COM box
    // is disabled, yet its edit text "COM9" is still kept as ComNumber 9 on accept.
    type->setCurrentIndex(type->findData(6));
    EXPECT_FALSE(dialog.findChild<QComboBox*>("cbComNumber")->isEnabled());
    dialog.findChild<QLineEdit*>("edtIPAddress")->setText("127.0.0.1");
    dialog.findChild<QSpinBox*>("edtTCPPort")->setValue(7010);
    dialog.findChild<QComboBox*>("cbComNumber")->setEditText("COM9");
    dialog.accept();
  }
  EXPECT_EQ(drv.get_ConnectionType(), 6);  // OK keeps
  EXPECT_EQ(drv.get_TCPPort(), 7010);
  EXPECT_EQ(drv.get_ComNumber(), 9);
}

TEST_F(DialogsTest, TablesListReadAndWriteFields) {
  TTablesDialog dialog(drv);
  auto* tables = dialog.findChild<QListWidget*>("lbTables");
  ASSERT_GT(tables->count(), 5);
  int fiscal = -1;
  for (int i = 0; i < tables->count(); ++i)
    if (tables->item(i)->data(Qt::UserRole).toInt() == 18) fiscal = i;
  ASSERT_GE(fiscal, 0);
  tables->setCurrentRow(fiscal);
  auto* grid = dialog.findChild<QTableWidget*>("gridFields");
  ASSERT_GE(grid->rowCount(), 7);
  EXPECT_EQ(dialog.ResultText(), "(0) Ошибок нет");
  // Grid rows are zero-based: row 6 is field 7, which the read through FieldNumber 7 below checks.
  // Column 5 holds the value that btnWrite sends.
  grid->item(6, 5)->setText("ООО Север");
  dialog.findChild<QPushButton*>("btnWrite")->click();
  EXPECT_EQ(dialog.ResultText(), "(0) Ошибок нет");

  drv.put_TableNumber(18);
  drv.put_RowNumber(1);
  drv.put_FieldNumber(7);
  ASSERT_EQ(drv.ReadTable(), 0);
  EXPECT_EQ(drv.get_ValueOfFieldString(), "ООО Север");
}

TEST_F(DialogsTest, ShowMethodsNeedTheInstalledWindows) {
  // With no dialogs installed, a Show method returns -7. The global is reset to nullptr at the end
  // so no later test sees installed windows.
  SetDriverDialogs(nullptr);
  EXPECT_EQ(drv.ShowTablesDlg(), -7);
  InstallDriverDialogs();
  EXPECT_NE(DriverDialogs(), nullptr);
  SetDriverDialogs(nullptr);
}

}  // namespace
}  // namespace zel
