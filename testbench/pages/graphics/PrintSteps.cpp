/*
 * Steps shared by the graphics pages: fixed driver sequences for a paper cut and for a full-width
 * black line, and a Yes/No question built from the driver's last result. The file also holds the
 * dialog filter and folder, and TLoopStop. A loop calls Begin and End around its run and polls
 * Stopped, which lets queued events run, so that a press on the stop button calling Request is
 * seen.
 */
#include "testbench/pages/graphics/PrintSteps.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include "qtkit/Dialogs.h"
#include "testbench/core/Caption.h"
#include "testbench/core/Driver.h"

namespace zel::tb {

// Blocks the calling thread; on the GUI thread nothing repaints during the wait.
void PrintPause(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

void PaperCutStep(TDriver& d) {
  d.put_UseJournalRibbon(false);
  d.put_UseReceiptRibbon(true);
  d.put_UseSlipDocument(false);
  d.put_StringQuantity(10);
  Check(d.FeedDocument());
  d.put_CutType(true);
  Check(d.CutCheck());
}

void MaxWidthLineStep(TDriver& d) {
  d.put_FontType(1);
  Check(d.GetFontMetrics());
  d.put_LineNumber(10);
  // PrintWidth in dots divided by 8 gives whole bytes; 576 dots make a 72-byte line.
  d.put_LineData(std::string(static_cast<std::size_t>(d.get_PrintWidth() / 8), '\xFF'));
  Check(d.PrintLine());
}

bool AskContinue(QWidget* parent, TDriver& d) {
  const QString text = QString::asprintf("Error %d: %s\n\rContinue?", static_cast<int>(d.get_ResultCode()),
                                         d.get_ResultCodeDescription().c_str());
  return dialogs::Message(parent, ProgramTitle(), text, dialogs::TIcon::Question,
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

QString BitmapFilter() { return "Bitmaps (*.bmp)"; }
QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }

void TLoopStop::Begin() {
  // Cleared at each start, so a press left over from an earlier run does not stop the new one at
  // once.
  FRequested = false;
  if (FStop) FStop->setEnabled(true);
}

void TLoopStop::End() {
  if (FStop) FStop->setEnabled(false);
}

bool TLoopStop::Stopped() {
  // The flag is read after queued events run, so a press handled during this call is already seen.
  QCoreApplication::processEvents();
  return FRequested;
}

}  // namespace zel::tb
