/*
 * Builds the wizard window and drives navigation between the pages kept in FPages. A button click
 * runs the current page's Next or Prev inside RunGuarded. The window then finds the successor the
 * page set in Controller().NextPageClass, or its PrevPage, and ShowPage switches the stacked
 * layout and runs the new page's show handler. The window registers itself with the controller and
 * the busy status sink when built, and withdraws both when destroyed, after the pages are gone and
 * before the driver is released.
 */
#include "wizard/flow/ui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyle>

#include "driver/Zelvox.h"
#include "qtkit/Dialogs.h"
#include "wizard/flow/steps/PageList.h"
#include "wizard/flow/ui/Busy.h"
#include "wizard/flow/ui/Controller.h"
#include "wizard/flow/ui/Title.h"

namespace zel::wiz {

TfmMain::TfmMain(const QString& programDir) {
  setObjectName("fmMain");
  const QString dir = programDir.isEmpty() ? QApplication::applicationDirPath() : programDir;
  // X5 mode is decided once, at construction, by whether X5.ini exists in that folder.
  Controller().X5Mode = QFileInfo::exists(QDir(dir).filePath("X5.ini"));
  Controller().SetMainWindow(this);
  setWindowTitle(MainCaption(Controller().X5Mode));
  dialogs::SetApplicationTitle(ProgramTitle());

  auto* root = new QVBoxLayout(this);
  pnlTop = new QLabel(this);
  pnlTop->setObjectName("pnlTop");
  QFont bold = pnlTop->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 2);
  pnlTop->setFont(bold);
  root->addWidget(pnlTop);
  pnlSite = new QWidget(this);
  pnlSite->setObjectName("pnlSite");
  // The layout's parent is pnlSite, and later code reaches it through pnlSite->layout().
  new QStackedLayout(pnlSite);
  root->addWidget(pnlSite, 1);

  auto* pnlBottom = new QWidget(this);
  pnlBottom->setObjectName("pnlBottom");
  auto* bottom = new QHBoxLayout(pnlBottom);
  btnHome = new QPushButton(style()->standardIcon(QStyle::SP_DirHomeIcon), {}, pnlBottom);
  btnHome->setObjectName("btnHome");
  btnHome->setToolTip(QTr("Вернуться в начало"));
  auto* pnlButtons = new QWidget(pnlBottom);
  pnlButtons->setObjectName("pnlButtons");
  auto* buttons = new QHBoxLayout(pnlButtons);
  btnPrev = new QPushButton(QTr("< Назад"), pnlButtons);
  btnPrev->setObjectName("btnPrev");
  btnNext = new QPushButton(QTr("Далее >"), pnlButtons);
  btnNext->setObjectName("btnNext");
  btnNext->setDefault(true);
  buttons->addWidget(btnPrev);
  buttons->addWidget(btnNext);
  btnMenu = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView), {}, pnlBottom);
  btnMenu->setObjectName("btnMenu");
  btnMenu->setToolTip(QTr("Настройки драйвера"));
  bottom->addWidget(btnHome);
  bottom->addStretch(1);  // the stretches keep the two buttons centred on every resize
  bottom->addWidget(pnlButtons);
  bottom->addStretch(1);
  lblBusy = new QLabel(pnlBottom);
  lblBusy->setObjectName("lblBusy");
  lblBusy->hide();
  bottom->addWidget(lblBusy);
  bottom->addWidget(btnMenu);
  root->addWidget(pnlBottom);

  connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
  connect(btnPrev, &QPushButton::clicked, this, [this] { btnPrevClick(); });
  connect(btnHome, &QPushButton::clicked, this, [this] { btnHomeClick(); });
  connect(btnMenu, &QPushButton::clicked, this, [this] { btnMenuClick(); });

  // Shows the text, and hides the label when the text is empty, as it is when the last busy
  // indication ends.
  SetBusyStatusSink([this](const QString& text) {
    lblBusy->setText(text);
    lblBusy->setVisible(!text.isEmpty());
    lblBusy->repaint();  // the GUI thread blocks on the register next
  });
  AddPages();
  // At least 640 by 480, larger when the pages need more.
  resize(sizeHint().expandedTo(QSize(640, 480)));
  // The first page is current from the start, but it is entered only at the window's first show.
  Controller().CurrentPage = FPages.GetItem(0);
}

TfmMain::~TfmMain() {
  // A window destroyed without being closed still tells its pages to stop background work, and a
  // closed one is not asked twice.
  if (!FClosed) FPages.CloseEvent();
  // Hidden first: the page stack shows the next page as each one goes, and a
  // shown page reads the register.
  pnlSite->hide();
  // Pages (and their background work) go before the driver they use.
  FPages.Clear();
  Controller().CurrentPage = nullptr;
  Controller().SetMainWindow(nullptr);
  SetBusyStatusSink({});
  ReleaseDriver();
}

void TfmMain::AddPages() {
  for (const auto& make : WizardPageFactories()) AddPage(make());
}

// The page joins the list through SetOwner and stays hidden until ShowPage makes it current.
void TfmMain::AddPage(TParamPage* page) {
  page->SetOwner(&FPages);
  page->setParent(pnlSite);
  static_cast<QStackedLayout*>(pnlSite->layout())->addWidget(page);
  page->hide();
  // The page area grows to the largest page.
  pnlSite->setMinimumSize(pnlSite->minimumSize().expandedTo(page->sizeHint()));
}

// The first show enters page 0 with the work-type step as its successor; later shows, such as
// after minimising, do nothing.
void TfmMain::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!FFirstShow) return;
  FFirstShow = false;
  Controller().NextPageClass = &TfmSelectWorkType::staticMetaObject;
  ShowPage(0);
}

// FClosed keeps the destructor from asking the pages to stop a second time.
void TfmMain::closeEvent(QCloseEvent* e) {
  FPages.CloseEvent();
  FClosed = true;
  QWidget::closeEvent(e);
}

void TfmMain::EnableNext(bool e) {
  if (btnNext->isEnabled() != e) btnNext->setEnabled(e);
}
void TfmMain::EnablePrev(bool e) {
  if (btnPrev->isEnabled() != e) btnPrev->setEnabled(e);
}
void TfmMain::EnableHome(bool e) { btnHome->setEnabled(e); }
void TfmMain::EnableSettings(bool e) { btnMenu->setEnabled(e); }

// Acts only through an enabled button, so a page that disabled Next cannot be passed by a call
// from code.
void TfmMain::Next() {
  if (btnNext->isEnabled()) btnNextClick();
}
void TfmMain::Prev() {
  if (btnPrev->isEnabled()) btnPrevClick();
}
// CurrentPage is set again after ShowPage because ShowPage changes it only when page 0 was not
// already shown.
void TfmMain::Home() {
  Controller().NextPageClass = &TfmSelectWorkType::staticMetaObject;
  ShowPage(0);
  Controller().CurrentPage = FPages.GetItem(0);
}

// All four buttons are enabled before the page's show handler runs, so the handler can disable
// what it must. Afterwards Prev is off on the first page, and Next is off when the reads failed.
// Showing the page that is already shown runs no handler and leaves Next enabled.
void TfmMain::ShowPage(int index) {
  bool read = true;
  EnableNext(true);
  EnablePrev(true);
  EnableHome(true);
  EnableSettings(true);
  TParamPage* page = FPages.GetItem(index);
  if (page && index != FShown) {
    TParamPage* old = FPages.GetItem(FShown);
    FShown = index;
    pnlTop->setText(page->Caption());
    Controller().CurrentPage = page;
    // The page is on screen, the previous one gone, before its show handler reads
    // the register: a failure is shown over the page it belongs to.
    page->DeferEnter(true);
    static_cast<QStackedLayout*>(pnlSite->layout())->setCurrentWidget(page);
    page->show();
    if (old && old != page) old->hide();
    page->DeferEnter(false);
    // Every step re-reads the device when entered; a step whose read failed
    // cannot write what it did not read.
    read = page->RunEnter();
  }
  EnablePrev(FShown != 0);
  if (!read) EnableNext(false);
}

// Clearing the successor before Next runs means a page that throws or sets none keeps the operator
// in place. A class with no page falls back to page 0. A page naming itself stays without being
// entered again. PrevPage records the page the operator came from, for the back button.
void TfmMain::btnNextClick() {
  TParamPage* current = Controller().CurrentPage;
  if (!current) return;
  // A page that sets no successor (or is cancelled) keeps the operator where he is.
  Controller().NextPageClass = nullptr;
  if (!RunGuarded(this, [current] { current->Next(); })) return;
  if (!Controller().NextPageClass) return;
  int index = FPages.PageIndexByClass(Controller().NextPageClass);
  if (index < 0) index = 0;
  TParamPage* next = FPages.GetItem(index);
  if (next == current) return;
  next->PrevPage = current;
  ShowPage(index);
}

void TfmMain::btnPrevClick() {
  TParamPage* current = Controller().CurrentPage;
  if (!current) return;
  if (!RunGuarded(this, [current] { current->Prev(); })) return;
  // When IndexOf finds no index for PrevPage, the window goes back to page 0.
  int index = FPages.IndexOf(current->PrevPage);
  if (index < 0) index = 0;
  ShowPage(index);
}

void TfmMain::btnHomeClick() {
  // The page's Home runs first, and the window goes home even when that failed.
  if (TParamPage* current = Controller().CurrentPage) RunGuarded(this, [current] { current->Home(); });
  Home();
}

// The driver is disconnected before its settings dialog opens; errors are shown by RunGuarded.
void TfmMain::btnMenuClick() {
  RunGuarded(this, [] {
    TZelvox& d = EnsureDriver();
    d.Disconnect();
    d.ShowProperties();
  });
}

}  // namespace zel::wiz
