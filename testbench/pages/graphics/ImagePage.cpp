/*
 * Page that loads a picture into the register's graphics memory in several ways and prints it from
 * there. SetPicture holds the image every loader reads, and PackDotLine turns one row into bytes
 * of line length. LoadImage and LoadImageEx send one row per command; LoadBlocks and Load512 pack
 * several rows per command as planned by PlanRowBlocks; LoadOneCommand sends every row at once.
 * The loops share FStop, FProgress and SayIfStopped: Begin and End bracket each loop so "Прервать"
 * can end it, and a stopped load leaves a rows-done text on the result line.
 */
#include "testbench/pages/graphics/ImagePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include "catalogue/RegisterFacts.h"
#include "qtkit/Abort.h"
#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"
#include "testbench/core/Driver.h"
#include "testbench/core/PageBuilder.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/shared/ResultLine.h"
#include "testbench/pages/graphics/Picture.h"

namespace zel::tb {

ZEL_TB_PAGE(TfmPrintImage, Graphics, "Изображение", 1);

namespace {

constexpr int kImageRows = 200;  // rows "Загрузка изображения" loads at most

// The bytes are copied one to one into a std::string, the form put_LineData takes.
std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }
}  // namespace

TfmPrintImage::TfmPrintImage() {
  TPageBuilder b(this);
  b.Row();
  FPreview = b.Label("imgPicture");
  FPreview->setMinimumSize(160, 100);
  FPreview->setFrameShape(QFrame::Box);
  b.Stretch();
  b.End();
  FSize = b.Label("lblSize");
  FProgress = b.Progress("pbProgress");
  FProgress->hide();
  b.Group("grpLines", QTr("Линии"));
  b.Row();
  FFirstLine = b.Spin("edtFirstLine", QTr("Первая линия:"), 0, 65535, 1);
  FLastLine = b.Spin("edtLastLine", QTr("Последняя линия:"), 0, 65535, 200);
  b.End();
  b.Row();
  FVertScale = b.Spin("edtVertScale", QTr("Масштаб по вертикали:"), 1, 255, 1);
  FHorizScale = b.Spin("edtHorizScale", QTr("Масштаб по горизонтали:"), 1, 255, 1);
  b.End();
  FBuffer = b.Combo("cbGraphicsBuffer", QTr("Буфер:"), {QTr("Буфер расшир. графики"), QTr("Буфер графики 512")});
  b.End();
  FOptions = AddPaperOptions(b);
  FOptions.Boxes[3]->hide();  // carrying strings means nothing to pictures
  b.Row();
  b.Button("btnOpenFile", QTr("Открыть файл"), [this] { OpenFile(); });
  b.Button("btnMonochrome1", QTr("Монохромизировать1"), [this] { Monochrome(false); });
  b.Button("btnMonochrome2", QTr("Монохромизировать2"), [this] { Monochrome(true); });
  b.End();
  b.Row();
  b.Button("btnLoadImage", QTr("Загрузка изображения"), [this] { LoadImage(); });
  b.Button("btnLoadImageEx", QTr("Расширенная загрузка"), [this] { LoadImageEx(); });
  b.Button("btnLoadOneCommand", QTr("Загрузка одной командой"), [this] { LoadOneCommand(); });
  b.Button("btnLoad512", QTr("Загрузка графики 512"), [this] { Load512(); });
  // "Прервать" works while a loading loop runs, outside the page's own handler.
  QPushButton* stop = b.StopButton("btnStop", QTr("Прервать"), [this] { FStop.Request(); });
  b.End();
  b.Row();
  b.Button("btnDraw", QTr("Печать изображения"), [this] { Print("Draw", false, false); });
  b.Button("btnDrawEx", QTr("Расширенная печать"), [this] { Print("DrawEx", true, false); });
  b.Button("btnDrawScale", QTr("Печать с масштабир."), [this] { Print("DrawScale", true, true); });
  b.Button("btnPrintGraphics512", QTr("Печать графики 512"), [this] { Print("PrintGraphics512", true, true); });
  b.End();
  b.Stretch();
  // FStop is built last, once the stop button exists; until then the member holds nullptr.
  FStop = TLoopStop(stop);
}

void TfmPrintImage::SetPicture(const QImage& picture) {
  FPicture = picture;
  FPreview->setPixmap(QPixmap::fromImage(picture));
  FSize->setText(QString::asprintf("%dx%d", picture.width(), picture.height()));
}

void TfmPrintImage::OpenFile() {
  const QString name = dialogs::OpenFileName(this, QTr("Открыть файл"), BitmapFilter(), ProgramFolder());
  if (name.isEmpty()) return;
  QImage picture(name);
  if (picture.isNull())
    throw std::runtime_error((QTr("Не удалось открыть изображение") + " \"" + name + "\"").toStdString());
  SetPicture(picture);
  TDriver& d = Driver();
  const int first = d.FirstDrawLine();
  FFirstLine->setValue(first);
  FLastLine->setValue(first + FPicture.height() - 1);
}

void TfmPrintImage::Progress(int done, int total) {
  FProgress->setMaximum(total);
  FProgress->setValue(done);
}

void TfmPrintImage::Monochrome(bool neighbourhood) {
  if (FPicture.isNull()) return;
  FProgress->show();
  const TProgress progress = [this](int done, int total) { Progress(done, total); };
  SetPicture(neighbourhood ? NeighbourhoodMono(FPicture, progress) : ThresholdMono(FPicture, progress));
  FProgress->hide();
}

// Buffer row 1 ("Буфер графики 512") takes wide lines, row 0 narrow; LoadImage and Load512 follow
// this, while LoadImageEx, LoadBlocks and LoadOneCommand always pack narrow lines.
int TfmPrintImage::LineBytes() const { return FBuffer->currentIndex() == 1 ? kWideLine : kNarrowLine; }

void TfmPrintImage::LoadImage() {
  if (FPicture.isNull()) return;
  TDriver& d = Driver();
  const int rows = std::min(FPicture.height(), kImageRows);
  FProgress->show();
  FStop.Begin();
  int row = 0;
  // The loop ends after the last row, on "Прервать", or when a failure is answered No; row counts
  // only lines that loaded.
  while (row < rows && !FStop.Stopped()) {
    // Lines are numbered from 1 whatever the first-line field says.
    d.put_LineNumber(row + 1);
    d.put_LineData(AsText(PackDotLine(FPicture, row, LineBytes(), false)));
    if (d.LoadLineData() != 0 && AskContinue(this, d)) continue;  // Yes: the same line again
    if (d.get_ResultCode() != 0) break;                          // No: the loading ends
    Progress(++row, rows);
  }
  FStop.End();
  FProgress->hide();
  SayIfStopped(d, row, rows);
}

void TfmPrintImage::LoadImageEx() {
  if (FPicture.isNull()) return;
  TDriver& d = Driver();
  // When the register can load graphics in blocks, the extended button takes the block path
  // instead.
  if (d.CapLoadBlockGraphics()) return LoadBlocks();
  FProgress->show();
  FStop.Begin();
  int row = 0;
  while (row < FPicture.height() && !FStop.Stopped()) {
    // Unlike LoadImage, lines start at the first-line field and every picture row is sent, with no
    // 200-row cap.
    d.put_LineNumber(FFirstLine->value() + row);
    d.put_LineData(AsText(PackDotLine(FPicture, row, kNarrowLine, false)));
    if (d.LoadLineDataEx() != 0 && AskContinue(this, d)) continue;
    if (d.get_ResultCode() != 0) break;
    Progress(++row, FPicture.height());
  }
  FStop.End();
  FProgress->hide();
  SayIfStopped(d, row, FPicture.height());
}

// Groups of (MaxCmdLength - 10) / 40 rows, one command each; Yes after a
// failure goes on with the next group.
void TfmPrintImage::LoadBlocks() {
  TDriver& d = Driver();
  const int maxCmd = d.MaxCmdLength();
  const int perCommand = LinesPerCommand(maxCmd, kBlockLoadOverhead, kNarrowLine);
  // Below 1, not even one narrow line fits in a command, so the load is refused before anything is
  // sent.
  if (perCommand < 1)
    throw std::runtime_error(
        QString(QTr("Команда длиной MaxCmdLength = %1 не вмещает ни одной линии")).arg(maxCmd).toStdString());
  // The block path places rows from FirstDrawLine, not from the first-line field.
  const int first = d.FirstDrawLine();
  const auto plan = PlanRowBlocks(FPicture.height(), perCommand);
  FProgress->show();
  FStop.Begin();
  int loaded = 0;
  for (const TRowBlock& block : plan) {
    if (FStop.Stopped()) break;
    std::string lines;
    for (int row = block.First; row < block.First + block.Count; ++row)
      lines += AsText(PackDotLine(FPicture, row, kNarrowLine, false));
    d.put_LineNumber(first + block.First);
    d.put_LineData(lines);
    if (d.LoadLineDataEx() != 0 && !AskContinue(this, d)) break;
    // After a failure answered Yes this still advances, so the failed block counts as loaded.
    loaded = block.First + block.Count;
    Progress(loaded, FPicture.height());
  }
  FStop.End();
  FProgress->hide();
  SayIfStopped(d, loaded, FPicture.height());
}

// A load that "Прервать" ended says how many rows it loaded on the result
// line; a failure stays there as it is.
void TfmPrintImage::SayIfStopped(TDriver& d, int done, int total) {
  if (done < total && d.get_ResultCode() == 0) d.RestoreResult(0, StoppedDoneText(done, total));
}

void TfmPrintImage::LoadOneCommand() {
  if (FPicture.isNull()) return;
  TDriver& d = Driver();
  std::string lines;
  // The whole picture goes in one LineData, while the block loaders size their commands to
  // MaxCmdLength.
  for (int row = 0; row < FPicture.height(); ++row) lines += AsText(PackDotLine(FPicture, row, kNarrowLine, false));
  d.put_LineNumber(FFirstLine->value());
  d.put_LineData(lines);
  Check(d.WideLoadLineData());
}

// Blocks of trimmed lines, as many as (MaxCmdLength - 12) / line length; Yes
// after a failure tries the same block again.
void TfmPrintImage::Load512() {
  if (FPicture.isNull()) return;
  TDriver& d = Driver();
  // The line length is measured on trimmed row 0 and sent as LineLength for every block.
  const int length = static_cast<int>(PackDotLine(FPicture, 0, LineBytes(), true).size());
  const int maxCmd = d.MaxCmdLength();
  const int perCommand = LinesPerCommand(maxCmd, kLoad512Overhead, length);
  if (perCommand < 1)
    throw std::runtime_error(
        QString(QTr("Команда длиной MaxCmdLength = %1 не вмещает ни одной линии")).arg(maxCmd).toStdString());
  const auto plan = PlanRowBlocks(FPicture.height(), perCommand);
  FProgress->show();
  FStop.Begin();
  std::size_t i = 0;
  while (i < plan.size() && !FStop.Stopped()) {
    const TRowBlock& block = plan[i];
    std::string lines;
    for (int row = block.First; row < block.First + block.Count; ++row)
      lines += AsText(PackDotLine(FPicture, row, LineBytes(), true));
    d.put_FirstLineNumber(FFirstLine->value() + block.First);
    d.put_LineLength(length);
    d.put_LineData(lines);
    // LineNumber carries the block's row count here, not a line number.
    d.put_LineNumber(block.Count);
    d.put_GraphBufferType(FBuffer->currentIndex());
    if (d.LoadGraphics512() != 0) {
      if (AskContinue(this, d)) continue;  // the same block again
      break;
    }
    Progress(block.First + block.Count, FPicture.height());
    ++i;
  }
  FStop.End();
  FProgress->hide();
  // plan[i].First is the first row not loaded; when every block is loaded the full height is
  // passed, so nothing is said.
  SayIfStopped(d, i < plan.size() ? plan[i].First : FPicture.height(), FPicture.height());
}

void TfmPrintImage::Print(const char* method, bool options, bool scales) {
  TDriver& d = Driver();
  if (options) FOptions.Write(d);
  d.put_FirstLineNumber(FFirstLine->value());
  d.put_LastLineNumber(FLastLine->value());
  if (scales) {
    d.put_VertScale(FVertScale->value());
    d.put_HorizScale(FHorizScale->value());
    d.put_GraphBufferType(FBuffer->currentIndex());
  }
  // The button picks the method: "Draw", "DrawEx", "DrawScale" or "PrintGraphics512"; only the
  // last two send scales and buffer type, and every one but "Draw" sends the paper options.
  Check(d.Call(method));
}

}  // namespace zel::tb
