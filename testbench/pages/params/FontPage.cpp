/*
 * The fonts page asks the driver for the metrics of one font or of every font, and prints a trial
 * line for each of the 256 character codes in the chosen font. It also loads a font file into the
 * device, reads the font hash and resets the font. Each action puts the font number or file name
 * into the shared driver, runs one driver method and checks its result. Metric lines go to the
 * memo through Line, which pads each translated label to a fixed width so the values line up in
 * one column.
 */
#include "testbench/pages/params/FontPage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "common/Text.h"
#include "common/TextCodec.h"
#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmFont, Params, "Шрифты", 5);

namespace {
// Labels are padded to 24 characters before ": ", so the values start in one column.
constexpr std::size_t kLabelWidth = 24;
}  // namespace

QString SmallFontFile() {
  const QString dir = QCoreApplication::applicationDirPath();
  const QString beside = dir + "/../Fonts/font_9.spf";
  // If neither path exists the first one is returned, so LoadFont still gets a path and the
  // driver's result decides what happens.
  if (QFileInfo::exists(beside)) return beside;
  const QString installed = dir + "/../share/zelvoxtst/Fonts/font_9.spf";
  return QFileInfo::exists(installed) ? installed : beside;
}

TfmFont::TfmFont() {
  TPageBuilder b(this);
  FFont = b.Spin("seFontType", QTr("Номер шрифта:"), 1, 255, 1);
  b.Row();
  b.Button("btnFontMetrics", QTr("Параметры шрифта"), [this] { FontMetrics(); });
  b.Button("btnAllFonts", QTr("Параметры шрифтов"), [this] { AllFonts(); });
  b.Button("btnTrialPrint", QTr("Пробная печать"), [this] { TrialPrint(); });
  b.End();
  b.Row();
  b.Button("btnLoadFont", QTr("Загрузить шрифт...*"), [this] {
    const QString file = dialogs::OpenFileName(this, QTr("Загрузить шрифт"), QTr("Шрифты (*.spf)") + ";;" + QTr("Все файлы (*.*)"));
    // Cancelling the dialog gives an empty name, and then nothing is loaded.
    if (!file.isEmpty()) LoadFont(file);
  });
  b.Button("btnLoadSmallFont", QTr("Загрузить мелкий шрифт"), [this] { LoadFont(SmallFontFile()); });
  b.Button("btnReadFontHash", QTr("Прочитать хэш шрифта"), [this] {
    TDriver& d = Driver();
    Check(d.ReadFontHash());
    FMemo->appendPlainText(QString::fromStdString(d.get_FontHashHex()));
  });
  b.Button("btnResetFont", QTr("Сбросить шрифт"), [] { Check(Driver().ResetFont()); });
  b.End();
  FMemo = b.Memo("Memo");
  b.Label("lblUserFont", QTr("* Пользовательский шрифт имеет номер 9"));
}

void TfmFont::Line(const char* label, const std::string& value) {
  FMemo->appendPlainText(QString::fromStdString(" " + PadRight(Tr(label), kLabelWidth) + ": " + value));
}

// The widths and heights of the font in FontType (already read).
void TfmFont::Metrics(bool withCount) {
  const TDriver& d = Driver();
  Line("Ширина печати в точках", std::to_string(d.get_PrintWidth()));
  Line("Ширина символа в точках", std::to_string(d.get_CharWidth()));
  Line("Высота символа в точках", std::to_string(d.get_CharHeight()));
  if (withCount) Line("Количество шрифтов", std::to_string(d.get_FontCount()));
  // Characters per line is integer division, e.g. 576 dots / 12 dots = 48. A zero character width
  // skips this line rather than dividing by zero.
  if (d.get_CharWidth() > 0) Line("Символов в строке", std::to_string(d.get_PrintWidth() / d.get_CharWidth()));
}

void TfmFont::FontMetrics() {
  TDriver& d = Driver();
  d.put_FontType(FFont->value());
  Check(d.GetFontMetrics());
  FMemo->appendPlainText("");
  Metrics(true);
}

// The list ends quietly at the first font the register refuses.
void TfmFont::AllFonts() {
  TDriver& d = Driver();
  // Font 1 is queried first only to learn FontCount; the loop then queries it again.
  d.put_FontType(1);
  Check(d.GetFontMetrics());
  FMemo->appendPlainText("");
  Line("Количество шрифтов", std::to_string(d.get_FontCount()));
  // The count is taken once, before the loop changes the driver's font number.
  const std::int64_t count = d.get_FontCount();
  for (std::int64_t font = 1; font <= count; ++font) {
    d.put_FontType(font);
    if (d.GetFontMetrics() != 0) break;
    FMemo->appendPlainText(QString(" ") + QString(40, '-'));
    Line("Номер шрифта", std::to_string(font));
    Metrics(false);
  }
}

void TfmFont::TrialPrint() {
  TDriver& d = Driver();
  d.put_FontType(FFont->value());
  // The heading uses the font number the driver reports after put_FontType.
  d.put_StringForPrinting(Tr("Шрифт") + " " + std::to_string(d.get_FontType()));
  Check(d.PrintStringWithFont());
  // Sixteen lines of sixteen codes each, e.g. row 0x40 holds codes 0x40..0x4F and starts with
  // "0x40 ".
  for (int row = 0; row < 256; row += 16) {
    char head[8];
    std::snprintf(head, sizeof head, "0x%.2x ", row);
    std::string bytes;
    // Codes 0..255 are built as raw CP1251 bytes and converted to UTF-8 in the Lenient mode,
    // control codes included.
    for (int code = row; code < row + 16; ++code) bytes += static_cast<char>(code);
    d.put_StringForPrinting(head + Cp1251ToUtf8(bytes, ECodecMode::Lenient));
    Check(d.PrintStringWithFont());
  }
  // Feeds 15 lines after the character table.
  d.put_StringQuantity(15);
  Check(d.FeedDocument());
}

void TfmFont::LoadFont(const QString& file) {
  FMemo->appendPlainText(QTr("Загрузка шрифта..."));
  TDriver& d = Driver();
  d.put_FileName(file.toStdString());
  const int result = d.LoadFont();
  // The outcome is written to the memo before Check, so the success or failure line appears
  // whatever Check does next.
  FMemo->appendPlainText(result == 0 ? QTr("Шрифт загружен") : QTr("Ошибка загрузки шрифта"));
  Check(result);
}

}  // namespace zel::tb
