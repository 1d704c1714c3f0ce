/*
 * The tables page reads and writes single fields of the device's settings tables and shows table
 * and field structure. It also initialises all tables after a confirmation, opens the driver's
 * table editor, and exports or imports all tables through a CSV file. Each field action first
 * copies the table, field and, where needed, row numbers from the spin boxes into the shared
 * driver via SetAddress. It then calls one driver method and reports the driver's field properties
 * into the memo. Read and Write share AddFieldLines and ShowValue, which choose number or string
 * handling from the driver's FieldType.
 */
#include "testbench/pages/params/TablePage.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/Fields.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmTable, Params, "Таблицы", 1);

namespace {
QString Text(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

TfmTable::TfmTable() {
  TPageBuilder b(this);
  b.Group("grpField", QTr("Поле таблицы"));
  FTable = b.Spin("seTableNumber", QTr("Таблица:"), 1, 255, 1);
  // Rows go up to 65535, while tables and fields stop at 255.
  FRow = b.Spin("seRowNumber", QTr("Ряд:"), 1, 65535, 1);
  FField = b.Spin("seFieldNumber", QTr("Поле:"), 1, 255, 1);
  FValue = b.Edit("edtValue", QTr("Значение:"));
  b.Row();
  b.Button("btnGetTableStruct", QTr("Получить структуру таблицы"), [this] { TableStruct(); });
  b.Button("btnGetFieldStruct", QTr("Получить структуру поля"), [this] { FieldStruct(); });
  b.Button("btnReadTable", QTr("Прочитать таблицу"), [this] { Read(); });
  b.Button("btnWriteTable", QTr("Записать таблицу"), [this] { Write(); });
  b.End();
  b.Row();
  b.Button("btnInitTable", QTr("Инициализировать таблицы"), [this] { InitTables(); });
  b.Button("btnShowTablesDlg", QTr("Редактирование таблиц..."), [this] { ShowTables(); });
  b.Stretch();
  b.End();
  b.End();
  b.Group("grpFile", QTr("Файл таблиц"));
  // The default name has no folder; the driver receives it as written.
  FFileName = b.Edit("edtFileName", QTr("Файл:"), nullptr, "tables.csv");
  b.Row();
  b.Button("btnFileName", "...", [this] { ChooseFile(); });
  b.Button("btnExportTables", QTr("Сохранить таблицы в файл"), [this] { Export(); });
  b.Button("btnImportTables", QTr("Загрузить таблицы из файла"), [this] { Import(); });
  b.Stretch();
  b.End();
  b.End();
  FMemo = b.Memo("Memo");
}

// Structure requests need only the table and field numbers; the row is put only for reading or
// writing a value.
void TfmTable::SetAddress(bool row) {
  TDriver& d = Driver();
  d.put_TableNumber(FTable->value());
  d.put_FieldNumber(FField->value());
  if (row) d.put_RowNumber(FRow->value());
}

// After a write the name and size lines are indented under "Структура поля:".
void TfmTable::AddFieldLines(const QString& indent) {
  const TDriver& d = Driver();
  FMemo->appendPlainText(indent + QTr("Название поля") + ": " + Text(d.get_FieldName()));
  // FieldType 0 is a number, and any other value is handled as a string, here and in ShowValue.
  const bool number = d.get_FieldType() == 0;
  FMemo->appendPlainText(number ? QTr("Тип поля: число") : QTr("Тип поля: строка"));
  FMemo->appendPlainText(indent + QTr("Размер поля") + ": " + QString::number(d.get_FieldSize()));
  if (number) {
    // Unsigned, as the device keeps them.
    FMemo->appendPlainText(QTr("Мин. значение") + ": " +
                           QString::number(static_cast<std::uint32_t>(d.get_MINValueOfField())));
    FMemo->appendPlainText(QTr("Макс. значение") + ": " +
                           QString::number(static_cast<std::uint32_t>(d.get_MAXValueOfField())));
  }
}

void TfmTable::ShowValue() {
  const TDriver& d = Driver();
  // A number field shows ValueOfFieldInteger; a string field shows ValueOfFieldString.
  FValue->setText(d.get_FieldType() != 0 ? Text(d.get_ValueOfFieldString())
                                         : QString::number(d.get_ValueOfFieldInteger()));
}

void TfmTable::TableStruct() {
  FMemo->clear();
  TDriver& d = Driver();
  // Only the table number is put. RowNumber and FieldNumber are then read back as the table's row
  // and field counts.
  d.put_TableNumber(FTable->value());
  Check(d.GetTableStruct());
  FMemo->appendPlainText(QTr("Название таблицы") + ": " + Text(d.get_TableName()));
  FMemo->appendPlainText(QTr("Количество рядов: ") + ": " + QString::number(d.get_RowNumber()));
  FMemo->appendPlainText(QTr("Количество полей") + ": " + QString::number(d.get_FieldNumber()));
}

void TfmTable::FieldStruct() {
  FMemo->clear();
  SetAddress(false);
  Check(Driver().GetFieldStruct());
  AddFieldLines({});
}

void TfmTable::Read() {
  FMemo->clear();
  SetAddress(true);
  // The result is tested here before Check, so the old value can be removed first. On success the
  // field lines and the value come from this read.
  if (const int rc = Driver().ReadTable(); rc != 0) {
    FValue->clear();  // not the value of the field read before
    Check(rc);
  }
  AddFieldLines({});
  ShowValue();
}

void TfmTable::Write() {
  FMemo->clear();
  SetAddress(true);
  TDriver& d = Driver();
  // The value is always sent as a string, whatever the field type. The field lines shown
  // afterwards come from the driver after the write.
  d.put_ValueOfFieldString(FValue->text().toStdString());
  Check(d.WriteTable());
  FMemo->appendPlainText(QTr("Структура поля") + ":");
  AddFieldLines("    ");
  ShowValue();
}

void TfmTable::InitTables() {
  FMemo->clear();
  // No is the default button, so pressing Enter cancels. Any answer other than Yes returns without
  // touching the device.
  if (dialogs::Message(this, QTr("Инициализировать таблицы"), QTr("Вы уверены?"), dialogs::TIcon::Warning,
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
    return;
  Check(Driver().InitTable());
}

void TfmTable::ShowTables() {
  TDriver& d = Driver();
  // The page's native window id is passed as the parent of the driver's dialog.
  d.put_ParentWnd(static_cast<std::int64_t>(winId()));
  Check(d.ShowTablesDlg());
}

void TfmTable::ChooseFile() {
  QString name = dialogs::SaveFileName(this, QTr("Файл таблиц"), "CSV (*.csv);;*.* (*)");
  if (name.isEmpty()) return;
  // A name without an extension gets ".csv", e.g. "backup" becomes "backup.csv", while
  // "backup.txt" stays as typed.
  if (QFileInfo(name).suffix().isEmpty()) name += ".csv";
  FFileName->setText(name);
}

void TfmTable::Export() {
  FMemo->clear();
  TDriver& d = Driver();
  d.put_FileName(FFileName->text().toStdString());
  Check(d.ExportTables());
}

void TfmTable::Import() {
  FMemo->clear();
  // A folder opens as an empty file, which would read as "nothing to change".
  if (QFileInfo(FFileName->text()).isDir()) RefuseField(FFileName, kFieldInvalid);
  TDriver& d = Driver();
  d.put_FileName(FFileName->text().toStdString());
  Check(d.ImportTables());
}

}  // namespace zel::tb
