#pragma once
// The register pages: one register by number ("Регистры"), the cash registers
// and the extended ones as lists ("Денежные регистры") and the operation
// registers as a list ("Операционные регистры"). The lists run on the GUI
// thread and let events run between registers, so "Прервать" reaches them.
#include <functional>

#include "testbench/core/Pages.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace zel::tb {

class TGuiLoop;

class TfmTotalizers : public TPage {
 public:
  TfmTotalizers();

 private:
  // Sets the register number, calls, shows name and content; a failure empties both.
  void Read(const char* method, const std::function<void()>& show);
  QSpinBox* FNumber;
  QLineEdit* FName;
  QLineEdit* FContent;
};

// What the two list pages share: the memo, the stop flag and the abort lines.
class TRegisterListPage : public TPage {
 public:
  // The stop button is on only while a list runs.

 protected:
  void AddCaption(const char* caption);
  void AddLine(const QString& line);
  // Each register: the stop test, then read(number); false ends the list (an
  // abort line is written for a stop or a failure other than quietEnd).
  void Walk(int first, int last, const std::function<int(int)>& read,
            const std::function<void(int)>& show, int quietEnd = -1);
  QPlainTextEdit* FMemo = nullptr;
  QPushButton* FStop = nullptr;
  bool FStopFlag = false;
};

class TfmCashTotalizer : public TRegisterListPage {
 public:
  TfmCashTotalizer();

 private:
  void ReadCashRegisters();
  void ReadExtendedRegisters();
};

class TfmWorkTotalizer : public TRegisterListPage {
 public:
  TfmWorkTotalizer();

 private:
  void ReadAll();
};

}  // namespace zel::tb
