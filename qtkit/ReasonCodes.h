#pragma once
// The dialog that edits the 32-bit set of reasons for changing the register's
// registration data, one check box per reason; a box's "Tag" is its bit. The
// wizard and the test bench share it: each program makes one at start-up
// (CreateReasonCodesDialog) and every page reuses that one.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QCheckBox;

namespace zel {

class TfmReasonCodes : public QDialog {
 public:
  // Loads or saves the values of the dialog's controls (a program's settings store).
  using TControlStore = std::function<void(QWidget* dialog)>;

  explicit TfmReasonCodes(QWidget* parent = nullptr);
  ~TfmReasonCodes() override;

  void SetCode(std::uint32_t value);  // ticks exactly the boxes of the set bits
  std::uint32_t GetCode() const;      // the bits of the ticked boxes

  // Loads the controls now and saves them when the dialog goes away.
  void KeepControls(const TControlStore& load, TControlStore save);

 private:
  std::vector<std::pair<int, QCheckBox*>> FBoxes;
  TControlStore FSave;
};

// The program's one dialog: made once, owned by parent (the main window).
TfmReasonCodes& CreateReasonCodesDialog(QWidget* parent);
// The dialog made at start-up; where none was made (or its owner is gone), one
// is made owned by owner's window.
TfmReasonCodes& ReasonCodesDialog(QWidget* owner);

// "...": loads value into the dialog, shows it modally and gives the code back
// after OK; false, with result untouched, when it was closed any other way.
bool EditReasonCodes(QWidget* owner, std::uint32_t value, std::uint32_t& result);

}  // namespace zel
