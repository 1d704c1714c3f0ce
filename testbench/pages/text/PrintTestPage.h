#pragma once
// "Тесты": printing under a port lock in a loop with its statistics, the
// print speed, and a line of digits in every font.
#include <QElapsedTimer>
#include <string>

#include "testbench/core/Pages.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace zel::tb {

class TDriver;

// Characters of the font test's digit line: 40 when the font's character
// width is not known (0), else the characters the line holds.
int FontTestWidth(std::int64_t printWidth, std::int64_t charWidth);

// The loop's figures as the loop pages show them.
struct TLoopFigures {
  long long CommandsPerSecond;  // repetitions · 1000 / elapsed ms, fraction cut off
  QString ErrorPercent;         // "%.2f"
  long long TestSeconds;        // elapsed / 1000
  long long CommandMs;          // elapsed / repetitions
};
TLoopFigures LoopFigures(int repetitions, int errors, long long elapsedMs);

// A print that failed: its code (0 for none) and the driver's text.
struct TPrintFailure {
  int Code = 0;
  std::string Text;
};

class TfmPrintTest : public TPage {
 public:
  TfmPrintTest();

 private:
  void LockLoop();
  TPrintFailure LockedPrint(TDriver& d);
  void ShowFigures(int repetitions, int errors, long long elapsedMs);
  void SpeedTest();
  void FontTest();

  QCheckBox* FStopOnError;
  QPushButton* FStart;
  QPushButton* FStop;
  QLabel* FReps;
  QLabel* FErrors;
  QLabel* FSpeed;
  QLabel* FErrorPercent;
  QLabel* FTestTime;
  QLabel* FCommandTime;
  QSpinBox* FSpeedLines;
  QLabel* FLinesPerSecond;
  bool FStopFlag = false;
  bool FLooping = false;
};

}  // namespace zel::tb
