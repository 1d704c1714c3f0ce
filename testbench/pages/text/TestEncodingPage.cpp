/*
 * Builds the "Кодировки" page. It has a memo with a Russian and an English sample sentence, and
 * buttons can replace that text with the PC or device code page tables, the Armenian lines, or a
 * loaded file, or save it. Print sets the font and the print targets, then sends each memo line
 * through PrintStringWithFont, checking the stop flag before each one. ChooseFont changes only how
 * the memo shows its text.
 */
#include "testbench/pages/text/TestEncodingPage.h"

#include <QFontDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/shared/ResultLine.h"
#include "testbench/pages/text/PrintLoop.h"
#include "testbench/pages/text/TextFiles.h"
#include "testbench/pages/text/EncodingTables.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmTestEncoding, Text, "Кодировки", 7);

TfmTestEncoding::TfmTestEncoding() {
  TPageBuilder b(this);
  FFont = b.Spin("seFont", QTr("Шрифт:"), 1, 10, 1);
  FText = b.Memo("memText", false);
  FText->setPlainText(QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю.") +
                      "\nThe quick brown fox jumps over the lazy dog.");
  FCount = b.Label("lblLineCount");
  ShowLineCount(FText, FCount);
  b.Row();
  b.Button("btnPrint", QTr("Печать"), [this] { Print(); });
  FStop = b.StopButton("btnStop", QTr("Прервать"), [this] { FStopFlag = true; });
  b.Button("btnCodePage", QTr("Кодовая страница"), [this] { Fill(PcCodePageLines()); });
  b.Button("btnDeviceCodePage", QTr("Кодовая страница ФР"), [this] { Fill(DeviceCodePageLines()); });
  b.Button("btnArmenian", QTr("Армянский текст"), [this] { Fill(ArmenianLines()); });
  b.End();
  b.Row();
  b.Button("btnLoad", QTr("Загрузить"), [this] { LoadTextFile(this, FText); });
  b.Button("btnSave", QTr("Сохранить"), [this] { SaveTextFile(this, FText); });
  b.Button("btnFont", QTr("Шрифт (Font)"), [this] { ChooseFont(); });
  b.End();
}

void TfmTestEncoding::UpdatePage() { RefreshLineCount(FText, FCount); }

void TfmTestEncoding::Print() {
  TDriver& d = Driver();
  d.put_FontType(FFont->value());
  // Receipt tape, control tape and slip document are all switched on and the slip check off on
  // every run, whatever another page last set.
  d.put_UseReceiptRibbon(true);
  d.put_UseJournalRibbon(true);
  d.put_UseSlipDocument(true);
  d.put_UseSlipCheck(false);
  const QStringList lines = TextLines(FText->toPlainText());
  // An empty memo returns after the font and ribbon properties have already gone to the driver.
  if (lines.isEmpty()) return;
  TPrintLoop loop(this, FStop, FStopFlag);
  for (int i = 0; i < lines.size(); ++i) {
    // Stopping before line i records result 0 with the count of lines done. Lines already printed
    // are not undone.
    if (loop.Stopped()) return d.RestoreResult(0, StoppedDoneText(i, lines.size()));
    d.put_StringForPrinting(lines[i].toStdString());
    Check(d.PrintStringWithFont());
  }
}

// Entries are joined with '\n', so TextLines splits the memo back into the same entries. An empty
// vector leaves an empty memo and a count of 0.
void TfmTestEncoding::Fill(const std::vector<std::string>& lines) {
  QStringList text;
  for (const auto& l : lines) text << QString::fromStdString(l);
  FText->setPlainText(text.join('\n'));
}

// The memo's font only; nothing goes to the driver.
void TfmTestEncoding::ChooseFont() {
  QFontDialog dialog(FText->font(), this);
  // A cancelled dialog leaves the memo's font as it was.
  if (dialogs::ExecDialog(dialog) == QDialog::Accepted) FText->setFont(dialog.selectedFont());
}

}  // namespace zel::tb
