/*
 * Builds a dialog with one check box per entry of ReasonCodes(), each tied to that entry's bit;
 * SetCode and GetCode convert between a 32-bit mask and the ticks. The shared instance sits in a
 * QPointer that becomes null once the widget is destroyed, so the next request makes a fresh one.
 * EditReasonCodes loads a value, runs the dialog through ExecDialog so tests can stand in, and
 * reads it back only on acceptance.
 */
#include "qtkit/ReasonCodes.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "fiscal/ReasonCodes.h"
#include "qtkit/Dialogs.h"
#include "qtkit/QtText.h"

namespace zel {
namespace {

// Scrolls horizontally with Shift held.
class TReasonScroll : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;

 protected:
  void wheelEvent(QWheelEvent* e) override {
    if (e->modifiers() & Qt::ShiftModifier) {
      // Swaps x and y of both deltas, so a vertical turn of (0,120) becomes (120,0). Shift is
      // cleared so the base class treats the event as a plain wheel.
      QWheelEvent turned(e->position(), e->globalPosition(), e->pixelDelta().transposed(), e->angleDelta().transposed(),
                         e->buttons(), Qt::NoModifier, e->phase(), e->inverted());
      QScrollArea::wheelEvent(&turned);
      return;
    }
    QScrollArea::wheelEvent(e);
  }
};

QPointer<TfmReasonCodes>& Instance() {
  static QPointer<TfmReasonCodes> dialog;
  return dialog;
}

}  // namespace

TfmReasonCodes::TfmReasonCodes(QWidget* parent) : QDialog(parent) {
  setObjectName("fmReasonCodes");
  setWindowTitle(QTr("Коды причин изменения сведений о ККТ"));
  auto* root = new QVBoxLayout(this);
  auto* scroll = new TReasonScroll(this);
  scroll->setObjectName("sbReasonCodes");
  auto* inner = new QWidget(scroll);
  inner->setObjectName("pnlReasons");
  auto* list = new QVBoxLayout(inner);
  for (const auto& code : ReasonCodes()) {
    auto* box = new QCheckBox(QTr(code.Caption), inner);
    box->setObjectName(QString("cbReason%1").arg(code.Bit));
    box->setProperty("Tag", code.Bit);
    list->addWidget(box);
    // SetCode and GetCode walk these pairs rather than looking boxes up by name or Tag.
    FBoxes.emplace_back(code.Bit, box);
  }
  scroll->setWidget(inner);
  root->addWidget(scroll);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("btnOK");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  root->addWidget(ok);
  resize(640, 420);
}

TfmReasonCodes::~TfmReasonCodes() {
  // Runs in the body of this destructor, while the child boxes still exist for the save callback
  // to read.
  if (FSave) FSave(this);
}

void TfmReasonCodes::SetCode(std::uint32_t value) {
  // For example, value 5 ticks the boxes of bits 0 and 2 and unticks the rest. Bits with no box
  // are dropped, so GetCode gives back only listed bits.
  for (auto& [bit, box] : FBoxes) box->setChecked((value >> bit) & 1u);
}

std::uint32_t TfmReasonCodes::GetCode() const {
  std::uint32_t v = 0;
  for (const auto& [bit, box] : FBoxes)
    if (box->isChecked()) v |= 1u << bit;
  return v;
}

void TfmReasonCodes::KeepControls(const TControlStore& load, TControlStore save) {
  // The load runs immediately; only the save callback is kept for the destructor.
  if (load) load(this);
  FSave = std::move(save);
}

TfmReasonCodes& CreateReasonCodesDialog(QWidget* parent) {
  QPointer<TfmReasonCodes>& dialog = Instance();
  // parent matters only when a new dialog is made; otherwise the existing one is returned whatever
  // parent is.
  if (!dialog) dialog = new TfmReasonCodes(parent);
  return *dialog;
}

TfmReasonCodes& ReasonCodesDialog(QWidget* owner) {
  return CreateReasonCodesDialog(owner ? owner->window() : nullptr);
}

bool EditReasonCodes(QWidget* owner, std::uint32_t value, std::uint32_t& result) {
  TfmReasonCodes& dialog = ReasonCodesDialog(owner);
  dialog.SetCode(value);
  // Any result other than Accepted returns false before result is written.
  if (dialogs::ExecDialog(dialog) != QDialog::Accepted) return false;
  result = dialog.GetCode();
  return true;
}

}  // namespace zel
