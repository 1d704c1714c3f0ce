/*
 * Builds the "Текст" page and prints from it: a single string goes through PrintLine, the memo's
 * text goes through PrintText one line at a time with PrintStringWithFont. Both write the paper
 * options to the driver before any string. PrintLine writes the font type only for the font
 * method. PrintText asks the print loop before each line whether the stop button was pressed, so a
 * run ends between lines, never inside one. The line count under the memo follows its text.
 */
#include "testbench/pages/text/PrintTextPage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/shared/ResultLine.h"
#include "testbench/pages/text/PrintLoop.h"
#include "testbench/pages/text/TextFiles.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmPrintText, Text, "Текст", 1);

QString SampleVerse() {
  return QStringLiteral(
      "Мороз и солнце; день чудесный!\n"
      "Еще ты дремлешь, друг прелестный —\n"
      "Пора, красавица, проснись:\n"
      "Открой сомкнуты негой взоры\n"
      "Навстречу северной Авроры,\n"
      "Звездою севера явись!\n"
      "Вечор, ты помнишь, вьюга злилась,\n"
      "На мутном небе мгла носилась;\n"
      "Луна, как бледное пятно,\n"
      "Сквозь тучи мрачные желтела,\n"
      "И ты печальная сидела —\n"
      "А нынче... погляди в окно:\n"
      "Под голубыми небесами\n"
      "Великолепными коврами,");
}

TfmPrintText::TfmPrintText() {
  TPageBuilder b(this);
  FOptions = AddPaperOptions(b);
  FLine = b.Edit("edtString", QTr("Строка:"), nullptr, QTr("Строка для печати"));
  FFont = b.Spin("seFont", QTr("Шрифт:"), 1, 9, 1);
  b.Row();
  b.Button("btnPrintString", QTr("Печать строки"), [this] { PrintLine("PrintString", kPaperOptionCount); });
  b.Button("btnPrintStringWithWrap", QTr("Печать строки c переносом"),
           [this] { PrintLine("PrintStringWithWrap", kPaperOptionCount); });
  b.Button("btnPrintWideString", QTr("Жирная строка"), [this] { PrintLine("PrintWideString", 5); });
  b.Button("btnPrintStringWithFont", QTr("Строка шрифтом"), [this] { PrintLine("PrintStringWithFont", 5); });
  b.End();
  FText = b.Memo("memText", false);
  FText->setPlainText(SampleVerse());
  FCount = b.Label("lblLineCount");
  // Called after the sample verse is set, so the label starts at its 14 lines and then follows
  // every edit through the memo's textChanged signal.
  ShowLineCount(FText, FCount);
  b.Row();
  b.Button("btnPrint", QTr("Печать"), [this] { PrintText(); });
  FStop = b.StopButton("btnStop", QTr("Прервать"), [this] { FStopFlag = true; });
  b.Button("btnOpenFile", QTr("Открыть файл"), [this] { LoadTextFile(this, FText); });
  b.Button("btnSaveFile", QTr("Сохранить в файл"), [this] { SaveTextFile(this, FText); });
  b.End();
  b.Row();
  b.MethodButton("btnOpenNonfiscalDocument", QTr("Открыть нефискальный документ"), "OpenNonfiscalDocument");
  b.MethodButton("btnCloseNonFiscalDocument", QTr("Закрыть нефискальный документ"), "CloseNonFiscalDocument");
  b.End();
}

void TfmPrintText::UpdatePage() { RefreshLineCount(FText, FCount); }

// The options (all six, or the first five), the string, the font for the
// font call, then the method.
void TfmPrintText::PrintLine(const char* method, int options) {
  TDriver& d = Driver();
  FOptions.Write(d, options);
  d.put_StringForPrinting(FLine->text().toStdString());
  // The C string is compared by content. Every other method leaves FontType at whatever value it
  // last had.
  if (std::string(method) == "PrintStringWithFont") d.put_FontType(FFont->value());
  Check(d.Call(method));
}

void TfmPrintText::PrintText() {
  TDriver& d = Driver();
  // The five options and the font are written once for the whole run, not once per line.
  FOptions.Write(d, 5);
  d.put_FontType(FFont->value());
  const QStringList lines = TextLines(FText->toPlainText());
  // TextLines gives nothing only for a text that is really empty. A memo holding just "\n" still
  // yields two empty lines, and both are printed.
  if (lines.isEmpty()) return;
  TPrintLoop loop(this, FStop, FStopFlag);
  for (int i = 0; i < lines.size(); ++i) {
    // Lines before index i stay printed. Stopping before the third of 14 lines, for example,
    // records result 0 with StoppedDoneText(2, 14).
    if (loop.Stopped()) return d.RestoreResult(0, StoppedDoneText(i, lines.size()));
    d.put_StringForPrinting(lines[i].toStdString());
    // Each line's result passes through Check before the next line is asked about the stop button.
    Check(d.PrintStringWithFont());
  }
}

}  // namespace zel::tb
