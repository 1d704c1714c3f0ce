/*
 * Page that prints dot lines through the driver: either any line typed as hex, repeated and
 * optionally byte-swapped, or a run of 0xFF bytes of a chosen length. Both print actions write the
 * shared paper options into the driver first, then set the line properties, call PrintLine and
 * pass its result to Check.
 */
#include "testbench/pages/graphics/LinePage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <stdexcept>

#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmPrintLine, Graphics, "Линия", 5);

namespace {
// Default text of the hex field: twelve "FF " groups, 36 characters with a trailing space.
QString TwelveFF() {
  QString s;
  for (int i = 0; i < 12; ++i) s += "FF ";
  return s;
}

}  // namespace

TfmPrintLine::TfmPrintLine() {
  TPageBuilder b(this);
  FOptions = AddPaperOptions(b);
  FOptions.Boxes[3]->hide();  // carrying strings means nothing to dot lines
  b.Group("grpAnyLine", QTr("Произвольная линия"));
  FLineHex = b.Edit("edtLineData", QTr("Данные линии:"), nullptr, TwelveFF());
  FRepeat = b.Spin("edtLineNumber", QTr("Количество повторов:"), 1, 65535, 10);
  FSwapBytes = b.CheckBox("chbSwapBytes", QTr("Переворачивать байты"));
  b.Button("btnPrintLine", QTr("Печать линии"), [this] { PrintAnyLine(); });
  b.End();
  b.Group("grpBlackLine", QTr("Черная линия"));
  FBlackLength = b.Spin("edtBlackLineLength", QTr("Длина линии, байт:"), 1, 255, 40);
  FBlackCount = b.Spin("edtBlackLineCount", QTr("Количество линий:"), 1, 65535, 20);
  b.Button("btnPrintBlackLine", QTr("Печать линии"), [this] { PrintBlackLine(); });
  b.End();
  b.Stretch();
}

void TfmPrintLine::PrintAnyLine() {
  TDriver& d = Driver();
  FOptions.Write(d);
  d.put_LineDataHex(FLineHex->text().toStdString());
  d.put_LineNumber(FRepeat->value());
  d.put_LineSwapBytes(FSwapBytes->isChecked());
  Check(d.PrintLine());
}

// The limit is MaxLineWidth, or the print width in bytes when the model gives 0.
void TfmPrintLine::PrintBlackLine() {
  TDriver& d = Driver();
  // Font 1 is selected first so that GetFontMetrics, when it is needed below, reports the print
  // width for that font.
  d.put_FontType(1);
  int limit = d.MaxLineWidth();
  if (limit == 0) {
    Check(d.GetFontMetrics());
    // PrintWidth is in dots and eight dots make a byte, so a width of 576 dots gives a limit of 72
    // bytes.
    limit = static_cast<int>(d.get_PrintWidth() / 8);
  }
  // Checked before the paper options and the line data are written, so a length that is too long
  // changes only the font type in the driver.
  if (FBlackLength->value() > limit) throw std::runtime_error(QTr("Неверная длина линии").toStdString());
  FOptions.Write(d);
  // Raw bytes, not hex: a length of 40 gives 40 bytes of 0xFF, every dot black.
  d.put_LineData(std::string(static_cast<std::size_t>(FBlackLength->value()), '\xFF'));
  d.put_LineNumber(FBlackCount->value());
  // Forced off, because an earlier line printed with swapping turned on would otherwise leave the
  // flag set.
  d.put_LineSwapBytes(false);
  Check(d.PrintLine());
}

}  // namespace zel::tb
