#pragma once
// "Доп. типы оплаты": the payment sums 3 to 13 of a receipt's closing. The
// receipt page creates it once and keeps it; the page uses the stored sums,
// which change only when "OK" confirms valid edits.
#include <QDialog>
#include <array>

class QLineEdit;

namespace zel::tb {

class TfmExPayments : public QDialog {
 public:
  static constexpr int kFirst = 3, kLast = 13, kCount = kLast - kFirst + 1;

  // Loads its edits from the test bench's saved control values; a stored
  // text that is not a valid amount counts as 0.
  explicit TfmExPayments(QWidget* parent = nullptr);
  // Saves its edits.
  ~TfmExPayments() override;

  // Stored sum of Summ3 .. Summ13 (n is 3..13).
  double Summ(int n) const { return FSumms[static_cast<std::size_t>(n - kFirst)]; }
  QLineEdit* SummEdit(int n) const { return FEdits[static_cast<std::size_t>(n - kFirst)]; }
  // "OK": every edit through GetSumm; on success the sums are stored and the
  // dialog closes with Accepted, otherwise the error is shown and nothing changes.
  void Confirm();

 private:
  std::array<QLineEdit*, kCount> FEdits{};
  std::array<double, kCount> FSumms{};
};

}  // namespace zel::tb
