#pragma once
// Base of the pages with the tax inspector's functions ("НИ", "НИ 2",
// "Беларусь"): buttons that first ask ConfirmNI, the shift range inputs, the
// registration fields, and reports that keep the other pages disabled while
// they run, "Прервать полный отчёт" staying usable.
#include <functional>

#include "testbench/core/OtherPages.h"
#include "testbench/core/Pages.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace zel::tb {

class TDriver;
class TPageBuilder;

class TTaxPage : public TPage {
 protected:
  // A button whose action runs only after ConfirmNI.
  QPushButton* TaxButton(TPageBuilder& b, const char* name, const QString& caption, std::function<void()> action);
  // The shift range: first and last number, first and last date.
  void AddRange(TPageBuilder& b);
  void PutSessionRange(TDriver& d);
  void PutDateRange(TDriver& d);
  void ShowRange(const TDriver& d);
  // New tax password, RNM, INN; registration number; remaining registrations,
  // shift and date (read-only).
  void AddRegistration(TPageBuilder& b, int rnmDigits);
  // Warning, the password question, the fields checked, then `fiscalize`;
  // on failure the remaining registrations, shift and date are emptied.
  void Fiscalize(const std::function<int(TDriver&)>& fiscalize);
  void ReadParameters();
  // Other pages off while the action runs; the interrupt button stays usable.
  void LongRun(QPushButton* interrupt, const std::function<void()>& action);
  void EnableButtons(bool value) override;

  QLineEdit* FFirstNumber = nullptr;
  QLineEdit* FLastNumber = nullptr;
  QDateEdit* FFirstDate = nullptr;
  QDateEdit* FLastDate = nullptr;
  QLineEdit* FNewPassword = nullptr;
  QLineEdit* FRNM = nullptr;
  QLineEdit* FINN = nullptr;
  QLineEdit* FRegistrationNumber = nullptr;
  QLineEdit* FFreeRegistration = nullptr;
  QLineEdit* FSessionNumber = nullptr;
  QLineEdit* FDate = nullptr;

 private:
  int FRnmDigits = 14;
  QPushButton* FInterrupt = nullptr;  // kept enabled while a long action runs
  TOtherPagesOff FOtherPages;
};

}  // namespace zel::tb
