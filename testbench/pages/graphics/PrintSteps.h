#pragma once
// What several graphics pages do alike: the paper cut step, the maximum-width
// line step, the question after a failed load, the picture file filter, and a
// loop's pending events with only its "Прервать" usable.
#include <QString>

class QPushButton;
class QWidget;

namespace zel::tb {

class TDriver;

// Waits the given milliseconds around the steps that need it.
void PrintPause(int ms = 100);

// Receipt tape only, 10 lines fed, partial cut; each call checked.
void PaperCutStep(TDriver& d);
// A line of PrintWidth / 8 bytes 0xFF, 10 times, after the font metrics of font 1; checked.
void MaxWidthLineStep(TDriver& d);

// "Error %d: %s\n\rContinue?" with ResultCode and ResultCodeDescription, Yes/No,
// captioned with the application title; true for Yes.
bool AskContinue(QWidget* parent, TDriver& d);

// The open dialog's filter for pictures and its starting folder (the program's).
QString BitmapFilter();
QString ProgramFolder();

// A stop flag for loops that let pending events run: only its button is on
// while they do (the page's other buttons and the other pages are off).
class TLoopStop {
 public:
  explicit TLoopStop(QPushButton* stop) : FStop(stop) {}
  void Begin();
  void End();
  void Request() { FRequested = true; }
  // Lets pending events run; true once "Прервать" was pressed.
  bool Stopped();

 private:
  QPushButton* FStop;
  bool FRequested = false;
};

}  // namespace zel::tb
