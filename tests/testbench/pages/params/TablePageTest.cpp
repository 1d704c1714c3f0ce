// "Таблицы" against the virtual register.
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include "qtkit/Dialogs.h"
#include "testbench/pages/params/TablePage.h"
#include "tests/testbench/core/PageFixture.h"

namespace zel::tb {
namespace {

class TablePageTest : public PageFixture {
 protected:
  // Writes one field through the page's own controls and requires the driver to report success.
  void SetField(int table, int row, int field, const QString& value) {
    page->findChild<QSpinBox*>("seTableNumber")->setValue(table);
    page->findChild<QSpinBox*>("seRowNumber")->setValue(row);
    page->findChild<QSpinBox*>("seFieldNumber")->setValue(field);
    page->findChild<QLineEdit*>("edtValue")->setText(value);
    Click("btnWriteTable");
    ASSERT_EQ(Driver().get_ResultCode(), 0) << table << "." << row << "." << field;
  }
  // Exports every table to the given file and returns its bytes. It uses EXPECT because gtest's
  // ASSERT can only be used in functions that return void.
  QByteArray Export(const QString& file) {
    page->findChild<QLineEdit*>("edtFileName")->setText(file);
    Click("btnExportTables");
    EXPECT_EQ(Driver().get_ResultCode(), 0) << Driver().get_ResultCodeDescription();
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
};

TEST_F(TablePageTest, ExportThenImportRestoresEveryChangedField) {
  Open<TfmTable>();
  QTemporaryDir dir;
  // Text with the separator and a quote must survive the file too.
  SetField(18, 1, 7, "ООО \"Ромашка\"; склад");
  const QByteArray saved = Export(dir.filePath("saved.csv"));
  // In CSV the text is quoted and each inner quote doubled, so the ";" inside it does not split
  // the field.
  ASSERT_TRUE(saved.contains("\"ООО \"\"Ромашка\"\"; склад\""));

  // Change a number field and text fields, then load the saved file back.
  SetField(1, 1, 1, "0");
  // The text field is changed as well as the number field above, so the import must restore both
  // kinds.
  SetField(18, 1, 7, "ИП Иванов");
  Click("btnReadTable");
  EXPECT_EQ(page->findChild<QLineEdit*>("edtValue")->text(), "ИП Иванов");
  const QByteArray changed = Export(dir.filePath("changed.csv"));
  // A different export shows that the changes reached the device before the import.
  ASSERT_NE(changed, saved);

  page->findChild<QLineEdit*>("edtFileName")->setText(dir.filePath("saved.csv"));
  Click("btnImportTables");
  EXPECT_EQ(Driver().get_ResultCode(), 0) << Driver().get_ResultCodeDescription();
  // After the import a fresh export must match the first one byte for byte.
  EXPECT_EQ(Export(dir.filePath("restored.csv")), saved);

  // A folder is no table file: refused before the driver reads it.
  const std::size_t sentBefore = sent.size();
  // Dialogs are cleared so that only the refusal is counted.
  dialogs::ClearShown();
  page->findChild<QLineEdit*>("edtFileName")->setText(dir.path());
  Click("btnImportTables");
  ASSERT_EQ(dialogs::Shown().size(), 1u);
  EXPECT_TRUE(dialogs::Shown()[0].Text.startsWith("Поле «Файл")) << dialogs::Shown()[0].Text.toStdString();
  // No frames are sent, so the folder is refused by the page itself.
  EXPECT_EQ(sent.size(), sentBefore);
}

TEST_F(TablePageTest, AFailedReadLeavesNoEarlierValue) {
  Open<TfmTable>();
  SetField(18, 1, 7, "ИП Иванов");
  Click("btnReadTable");
  ASSERT_EQ(page->findChild<QLineEdit*>("edtValue")->text(), "ИП Иванов");
  page->findChild<QSpinBox*>("seFieldNumber")->setValue(250);  // no such field
  Click("btnReadTable");
  EXPECT_NE(Driver().get_ResultCode(), 0);
  // A failed read empties the field instead of leaving the earlier "ИП Иванов".
  EXPECT_EQ(page->findChild<QLineEdit*>("edtValue")->text(), "");
}

TEST_F(TablePageTest, LineBreaksAndQuotesInTextsRoundTrip) {
  Open<TfmTable>();
  QTemporaryDir dir;
  TDriver& d = Driver();
  // The text holds a CR LF, the separator, quotes and a trailing space, and all of them must
  // survive the CSV.
  const std::string text = "a\r\nb;\"c\" ";
  // The field is written through the driver directly, without the page's controls.
  d.put_TableNumber(4);
  d.put_RowNumber(2);
  d.put_FieldNumber(1);
  d.put_ValueOfFieldString(text);
  ASSERT_EQ(d.WriteTable(), 0);
  const QByteArray saved = Export(dir.filePath("saved.csv"));
  // Overwriting with "x" means the value can only come back through the import.
  d.put_ValueOfFieldString("x");
  ASSERT_EQ(d.WriteTable(), 0);
  page->findChild<QLineEdit*>("edtFileName")->setText(dir.filePath("saved.csv"));
  Click("btnImportTables");
  ASSERT_EQ(d.get_ResultCode(), 0) << d.get_ResultCodeDescription();
  d.put_TableNumber(4);
  d.put_RowNumber(2);
  d.put_FieldNumber(1);
  ASSERT_EQ(d.ReadTable(), 0);
  EXPECT_EQ(d.get_ValueOfFieldString(), text);

  // A file cut inside a quote changes nothing.
  QFile cut(dir.filePath("cut.csv"));
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  // A header, one complete row for 4.2.1, then an opening quote that never closes in the row for
  // 4.3.1.
  cut.write("Table;Row;Field;Name;Value\n4;2;1;\"Строка\";\"y\"\n4;3;1;\"Строка\";\"open");
  cut.close();
  page->findChild<QLineEdit*>("edtFileName")->setText(dir.filePath("cut.csv"));
  Click("btnImportTables");
  // The import fails with -6, and the complete row before the cut is not applied either: 4.2.1
  // still holds the text.
  EXPECT_EQ(d.get_ResultCode(), -6);
  d.put_TableNumber(4);
  d.put_RowNumber(2);
  d.put_FieldNumber(1);
  ASSERT_EQ(d.ReadTable(), 0);
  EXPECT_EQ(d.get_ValueOfFieldString(), text);
}

}  // namespace
}  // namespace zel::tb
