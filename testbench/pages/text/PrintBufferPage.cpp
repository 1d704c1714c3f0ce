#include "testbench/pages/text/PrintBufferPage.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/shared/ResultLine.h"
#include "testbench/pages/text/PrintLoop.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmPrintBuffer, Text, "Буфер", 4);

namespace {
// Builds "label: value" with the label translated, as in "Количество строк в буфере печати: 12".
QString CountLine(const char* label, std::int64_t value) { return QTr(label) + ": " + QString::number(value); }
}  // namespace

TfmPrintBuffer::TfmPrintBuffer() {
  TPageBuilder b(this);
  FFormat = b.Combo("cbPrintBufferFormat", QTr("Формат:"), {QTr("Без изменений"), QTr("Только текст"), QTr("Все символы")});
  // Index 2, all characters, is the default format.
  FFormat->setCurrentIndex(2);
  FLine = b.Spin("seLineNumber", QTr("Номер строки:"), 0, 65535, 0);
  b.Row();
  b.Button("btnClearPrintBuffer", QTr("Очистить буфер печати"), [] { Check(Driver().ClearPrintBuffer()); });
  b.Button("btnReadPrintBufferLineNumber", QTr("Получить количество строк"), [this] { LineCount(); });
  b.Button("btnReadPrintBufferLine", QTr("Получить строку по номеру"), [this] { ReadLine(); });
  b.End();
  b.Row();
  b.Button("btnReadPrintBuffer", QTr("Получить весь буфер"), [this] { ReadAll(); });
  FStop = b.StopButton("btnStop", QTr("Прервать"), [this] { FStopFlag = true; });
  b.Button("btnClear", QTr("Очистить"), [this] { FMemo->clear(); });
  b.End();
  FMemo = b.Memo("Memo");
}

void TfmPrintBuffer::LineCount() {
  FMemo->clear();
  TDriver& d = Driver();
  Check(d.ReadPrintBufferLineNumber());
  FMemo->appendPlainText(CountLine("Количество строк в буфере печати", d.get_PrintBufferLineNumber()));
  // LineNumber comes from the same ReadPrintBufferLineNumber call as the buffer's count.
  FMemo->appendPlainText(CountLine("Количество напечатаных строк", d.get_LineNumber()));
}

void TfmPrintBuffer::ReadLine() {
  FMemo->clear();
  TDriver& d = Driver();
  d.put_LineNumber(FLine->value());
  d.put_PrintBufferFormat(FFormat->currentIndex());
  Check(d.ReadPrintBufferLine());
  FMemo->setPlainText(QString::fromStdString(d.get_StringForPrinting()));
}

void TfmPrintBuffer::ReadAll() {
  FMemo->clear();
  TDriver& d = Driver();
  d.put_PrintBufferFormat(FFormat->currentIndex());
  Check(d.ReadPrintBufferLineNumber());
  const std::int64_t count = d.get_PrintBufferLineNumber();
  // An empty buffer returns before the loop starts, which leaves the memo cleared.
  if (count <= 0) return;
  TPrintLoop loop(this, FStop, FStopFlag);
  for (std::int64_t n = 0; n < count; ++n) {
    // A stop ends the run with result 0 and a text built from the lines read so far and the total.
    if (loop.Stopped()) return d.RestoreResult(0, StoppedText(n, count));
    d.put_LineNumber(n);
    Check(d.ReadPrintBufferLine());
    FMemo->appendPlainText(QString::asprintf("%.3d: ", static_cast<int>(n)) + QString::fromStdString(d.get_StringForPrinting()));
  }
}

}  // namespace zel::tb
