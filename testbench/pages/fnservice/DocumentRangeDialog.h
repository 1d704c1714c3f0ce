#pragma once
// "Выберите диапазон документов": the first and the last document number, each
// 1..last; neither can be moved past the other.
#include <QDialog>

class QSpinBox;

namespace zel::tb {

class TfmSelectFNDocumentRange : public QDialog {
 public:
  TfmSelectFNDocumentRange(int last, QWidget* parent = nullptr);
  QSpinBox* First() const { return FFirst; }
  QSpinBox* Last() const { return FLast; }

 private:
  QSpinBox *FFirst, *FLast;
};

// True on OK, with first and last then set; last is the count in the FN.
bool QuerySelectFNDocumentRange(QWidget* parent, int& first, int& last);

}  // namespace zel::tb
