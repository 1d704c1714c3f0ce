/*
 * Builds the main window: a numbered list of groups beside a site that shows one TfmTabbedPage at
 * a time, with a read-only result line below. The constructor keeps a fixed order: language before
 * any QTr caption, the shared TPages before the groups and pages that take it as owner, the
 * PageNotifier hook before pages initialize, saved values last. PageNotifier calls PagesChanged
 * with false when a driver call starts and true when it ends, clearing and then refilling the
 * result line. Control values, the shown group and tab, and the window geometry live under
 * ParamsGroup, read by LoadParams and written by the destructor.
 */
#include "testbench/core/MainWindow.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "driver/dialogs/DriverDialogsQt.h"
#include "qtkit/Dialogs.h"
#include "qtkit/ReasonCodes.h"
#include "qtkit/QtText.h"
#include "testbench/core/Caption.h"
#include "testbench/core/ControlValues.h"
#include "testbench/core/Driver.h"
#include "testbench/core/DriverLink.h"
#include "testbench/core/Language.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/PasswordEdit.h"
#include "testbench/core/TabbedPage.h"

namespace zel::tb {

namespace {
// Pixel bounds for the group list, used as its first limits in BuildWindow and as the clamp in
// UpdateListWidth.
constexpr int kListMinWidth = 14;
constexpr int kListMaxWidth = 200;

// A saved position from a screen no longer there (or a smaller desktop)
// would open the window out of reach: its top left corner must lie on a
// screen with room for a bit of the title bar, else it opens at the top left
// of the primary screen.
QPoint OnAScreen(QPoint pos, QSize size) {
  constexpr int kGrip = 40;
  // The grip is the window's top left 40x40 square, or less for a smaller window; with one
  // 1920-wide screen, pos (1900, 10) gives a grip reaching x 1940, which no screen contains, so
  // the window moves to the primary screen's top left.
  const QRect grip(pos, QSize(std::min(kGrip, size.width()), std::min(kGrip, size.height())));
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->availableGeometry().contains(grip)) return pos;
  const QScreen* primary = QGuiApplication::primaryScreen();
  // With no primary screen at all the window goes to (0, 0).
  return primary ? primary->availableGeometry().topLeft() : QPoint(0, 0);
}

// The read-only boxes of the result panel; the grid they are added to takes ownership.
QLineEdit* ResultField(const char* name) {
  auto* e = new QLineEdit;
  e->setObjectName(name);
  e->setReadOnly(true);
  return e;
}
}  // namespace

const char* const TfmMain::ParamsGroup = "Tests/Zelvox/A4/Param";

// The per-user config location, not the data folder that holds the language file.
QString TfmMain::ParamsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/Veltrona/ZelvoxTst.ini";
}

TfmMain::TfmMain(QWidget* parent) : QMainWindow(parent) {
  // "Настройка свойств" and the pages' table editor buttons open these.
  InstallDriverDialogs();
  // Comes before BuildWindow and BuildMenus so their QTr captions use the chosen language.
  ApplyLanguage();
  setObjectName("fmMain");
  BuildWindow();
  BuildMenus();

  FPages = std::make_unique<TPages>();
  // Hooked before InitializePages, so driver calls made while pages initialize already reach the
  // result line.
  PageNotifier().OnChange = [this](bool value) { PagesChanged(value); };
  CreatePages();
  // Runs only once every group and page exists, one RunGuarded call per page.
  InitializePages();
  // Runs after Initialize, so values saved in the INI file replace those the pages' Initialize put
  // in their controls; it also picks the group to show.
  LoadParams();
  CreateSharedDialogs();

  dialogs::SetApplicationTitle(ProgramTitle());
  UpdateCaption();
  UpdateLanguage();
  // Driver() can throw when no driver exists, hence the guard around filling the password field.
  RunGuarded(this, [this] { ShowPassword(); });
}

// The dialogs pages open, made once at start: the change-reason dialog keeps
// its boxes under the settings key with the form's name.
void TfmMain::CreateSharedDialogs() {
  // Builds a loader (false) or a saver (true) that opens the INI file afresh on every call and
  // works inside ParamsGroup.
  const auto store = [](bool save) {
    return [save](QWidget* dialog) {
      QSettings settings(ParamsFile(), QSettings::IniFormat);
      settings.beginGroup(ParamsGroup);
      if (save) {
        SaveControls(dialog, settings);
        settings.sync();
      } else {
        LoadControls(dialog, settings);
      }
    };
  };
  // KeepControls takes the loader first, then the saver.
  CreateReasonCodesDialog(this).KeepControls(store(false), store(true));
}

TfmMain::~TfmMain() {
  // Saves while every widget still exists, then unhooks the notifier so nothing reaches this
  // window while pages are cleared, and frees the driver only after the pages are gone.
  SaveParams();
  PageNotifier().OnChange = nullptr;
  FPage = nullptr;
  FPages->Clear();
  FreeDriver();
}

void TfmMain::BuildWindow() {
  auto* central = new QWidget;
  // Like the builder's row holders, kept out of the names under which control values are saved.
  MarkPathless(central);
  setCentralWidget(central);
  auto* layout = new QVBoxLayout(central);

  auto* splitter = new QSplitter(Qt::Horizontal);
  splitter->setObjectName("pnlMain");
  // Neither side can be dragged to zero width, which would hide the group list or the site.
  splitter->setChildrenCollapsible(false);
  FList = new QListWidget;
  FList->setObjectName("lbPages");
  FList->setMinimumWidth(kListMinWidth);
  FList->setMaximumWidth(kListMaxWidth);
  FSite = new QWidget;
  FSite->setObjectName("pnlSite");
  auto* siteLayout = new QVBoxLayout(FSite);
  siteLayout->setContentsMargins(0, 0, 0, 0);
  splitter->addWidget(FList);
  splitter->addWidget(FSite);
  splitter->setStretchFactor(1, 1);
  // Only the site grows on resize (stretch 1); the list starts at its maximum width.
  splitter->setSizes({kListMaxWidth, 800});
  layout->addWidget(splitter, 1);

  auto* result = new QWidget;
  result->setObjectName("pnlResult");
  auto* grid = new QGridLayout(result);
  grid->setContentsMargins(0, 0, 0, 0);
  FResult = ResultField("edtResult");
  FTxData = ResultField("edtTxData");
  FRxData = ResultField("edtRxData");
  FTime = ResultField("edtTime");
  FOperator = ResultField("edtOperator");
  FPassword = new TPasswordEdit;
  FPassword->setObjectName("edtPassword");
  // The tool tip holds the driver property name, as TPageBuilder::Bind sets it for page controls;
  // FieldCaption falls back to it.
  FPassword->setToolTip("Password");
  auto* properties = new QPushButton(QTr("Настройка свойств"));
  properties->setObjectName("btnProperties");
  // Marked as a driver control so TOtherPagesOff turns it off while a page runs a loop.
  properties->setProperty(kDriverControl, true);
  auto* close = new QPushButton(QTr("Закрыть"));
  close->setObjectName("btnClose");

  grid->addWidget(new QLabel(QTr("Результат:")), 0, 0);
  grid->addWidget(FResult, 0, 1, 1, 7);
  grid->addWidget(new QLabel(QTr("Отправлено:")), 1, 0);
  grid->addWidget(FTxData, 1, 1, 1, 7);
  grid->addWidget(new QLabel(QTr("Принято:")), 2, 0);
  grid->addWidget(FRxData, 2, 1, 1, 7);
  grid->addWidget(new QLabel(QTr("Время:")), 3, 0);
  grid->addWidget(FTime, 3, 1);
  grid->addWidget(new QLabel(QTr("Оператор:")), 3, 2);
  grid->addWidget(FOperator, 3, 3);
  auto* passwordLabel = new QLabel(QTr("Пароль:"));
  // The buddy lets field messages name the password box by this label.
  passwordLabel->setBuddy(FPassword);
  grid->addWidget(passwordLabel, 3, 4);
  grid->addWidget(FPassword, 3, 5);
  grid->addWidget(properties, 3, 6);
  grid->addWidget(close, 3, 7);
  layout->addWidget(result);

  connect(FList, &QListWidget::currentRowChanged, this, [this](int row) {
    // Group returns null for row -1, which currentRowChanged reports when no row is current, so
    // nothing is shown then.
    if (TfmTabbedPage* group = Group(row)) ShowPage(group);
  });
  connect(FPassword, &QLineEdit::textChanged, this, [this] { PasswordChanged(); });
  // On leaving the box it shows the driver's password again, so the box always ends up showing the
  // value the driver holds.
  FPassword->OnLeave = [this] { RunGuarded(this, [this] { ShowPassword(); }); };
  // The button asks for a refresh afterwards; the menu item (BuildMenus) does not.
  connect(properties, &QPushButton::clicked, this, [this] { ShowProperties(true); });
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  // A default size only; LoadParams may replace it with the saved one.
  resize(1000, 700);
}

void TfmMain::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QTr("Файл"));
  QAction* properties = file->addAction(QTr("Свойства драйвера..."));
  properties->setObjectName("actProperties");
  properties->setProperty(kDriverControl, true);
  connect(properties, &QAction::triggered, this, [this] { ShowProperties(false); });
  file->addSeparator();
  connect(file->addAction(QTr("В&ыход")), &QAction::triggered, this, &QWidget::close);

  QMenu* language = menuBar()->addMenu(QTr("Язык"));
  FLanguages = new QActionGroup(this);
  for (const auto& [caption, code] : {std::pair{"Русский", "RU"}, std::pair{"English", "EN"}}) {
    QAction* action = language->addAction(QTr(caption));
    action->setCheckable(true);
    // The code in the action's data is what UpdateLanguage and ChooseLanguage compare to decide
    // which item is checked.
    action->setData(QString(code));
    FLanguages->addAction(action);
    connect(action, &QAction::triggered, this, [this, lang = QString(code)] { ChooseLanguage(lang); });
  }

  QMenu* help = menuBar()->addMenu(QTr("Справка"));
  connect(help->addAction(QTr("О программе...")), &QAction::triggered, this, [this] { ShowAbout(); });
  connect(help->addAction(QTr("Написать разработчикам...")), &QAction::triggered, this,
          [this] { WriteToDevelopers(); });
}

void TfmMain::CreatePages() {
  int number = 0;
  for (const TGroupDef& groupDef : PageGroups()) {
    auto* group = new TfmTabbedPage(FSite);
    // Object names run fmTabbedPage, fmTabbedPage_1, fmTabbedPage_2 and on, and list captions run
    // "  01. ", "  02. " because number is raised first.
    group->setObjectName(number == 0 ? QString("fmTabbedPage") : QString("fmTabbedPage_%1").arg(number));
    group->SetOwner(FPages.get());
    group->hide();
    FSite->layout()->addWidget(group);
    ++number;
    auto* item = new QListWidgetItem(QString::asprintf("  %.2d. ", number) + QTr(groupDef.Caption));
    FList->addItem(item);
    for (const TPageDef& pageDef : GroupPages(groupDef.Group)) {
      // If the factory or any step here throws, that page never reaches AddPage and the remaining
      // pages are still created.
      RunGuarded(this, [&] {
        TPage* page = pageDef.Factory();
        // Drops the first character of the class name, so a class named "TfmSample" gives the
        // object name "fmSample".
        page->setObjectName(QString(pageDef.ClassName).mid(1));
        page->setWindowTitle(QTr(pageDef.Caption));
        page->SetOwner(FPages.get());
        group->AddPage(page);
      });
    }
  }
}

void TfmMain::InitializePages() {
  for (int i = 0; i < FPages->Count(); ++i) {
    TPage* page = FPages->GetItem(i);
    RunGuarded(this, [page] { page->Initialize(); });
  }
}

int TfmMain::GroupCount() const { return FList->count(); }

// Counts only the TfmTabbedPage entries of FPages, which also holds the plain pages; with items
// group, page, page, group, index 1 gives the second group.
TfmTabbedPage* TfmMain::Group(int index) const {
  if (index < 0) return nullptr;
  for (int i = 0; i < FPages->Count(); ++i)
    if (auto* group = dynamic_cast<TfmTabbedPage*>(FPages->GetItem(i)); group && index-- == 0) return group;
  return nullptr;
}

void TfmMain::ShowPage(TfmTabbedPage* group) {
  // Null or the group already shown is a no-op.
  if (!group || group == FPage) return;
  TfmTabbedPage* old = FPage;
  // Set before the guarded calls, so the new group stays current even if either call throws.
  FPage = group;
  RunGuarded(this, [&] {
    // The old group's UpdateObject runs before the new group's UpdatePage.
    if (old) old->UpdateObject();
  });
  group->show();
  RunGuarded(this, [&] { group->UpdatePage(); });
  if (old) old->hide();
  UpdateListWidth();
}

void TfmMain::UpdateListWidth() {
  // However wide the shown group, the list keeps its captions readable.
  const int readable = std::min(kListMaxWidth, std::max(kListMinWidth, FList->sizeHintForColumn(0) +
                                                                           2 * FList->frameWidth() +
                                                                           FList->verticalScrollBar()->sizeHint().width()));
  FList->setMinimumWidth(readable);
  const int groupWidth = FPage ? FPage->minimumSizeHint().width() : 0;
  // Room left beside the shown group less 20 pixels, never below the readable width: a 1000-wide
  // window with a group needing 900 gives 80, so 169 wins.
  const int width = std::max(readable, this->width() - groupWidth - 20);
  FList->setMaximumWidth(std::min(width, kListMaxWidth));
}

void TfmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  UpdateListWidth();
}

void TfmMain::LoadParams() {
  ResetCombos(this);
  QSettings settings(ParamsFile(), QSettings::IniFormat);
  settings.beginGroup(ParamsGroup);
  int pageIndex = 0;
  int tabIndex = -1;
  // A first run with no saved keys keeps the default size and position and shows the first group.
  if (!settings.childKeys().isEmpty()) {
    LoadControls(this, settings);
    bool ok = false;
    if (settings.contains("PageIndex")) pageIndex = settings.value("PageIndex").toInt(&ok);
    // A value that is missing, not a number or outside the group count falls back to the first
    // group.
    if (!ok || pageIndex < 0 || pageIndex >= GroupCount()) pageIndex = 0;
    if (settings.contains("TabIndex")) tabIndex = settings.value("TabIndex").toInt();
    QSize size = this->size();
    if (settings.contains("MPWidth")) size.setWidth(settings.value("MPWidth").toInt());
    // "MPHeigth" matches the key SaveParams writes; either both change or saved heights are lost.
    if (settings.contains("MPHeigth")) size.setHeight(settings.value("MPHeigth").toInt());
    // A saved size smaller than the window's minimum size hint is enlarged to it.
    resize(size.expandedTo(minimumSizeHint()));
    QPoint pos = this->pos();
    if (settings.contains("MPTop")) pos.setY(settings.value("MPTop").toInt());
    if (settings.contains("MPLeft")) pos.setX(settings.value("MPLeft").toInt());
    // Checked against the size after resize, so the grip fits the window as it now is.
    move(OnAScreen(pos, this->size()));
  }
  FList->setCurrentRow(pageIndex);
  // If the row change has already shown this group, ShowPage returns at once.
  ShowPage(Group(pageIndex));
  // A saved tab index the group no longer has is ignored.
  if (FPage && tabIndex >= 0 && tabIndex < FPage->PageControl()->count())
    FPage->PageControl()->setCurrentIndex(tabIndex);
}

void TfmMain::SaveParams() {
  QSettings settings(ParamsFile(), QSettings::IniFormat);
  settings.beginGroup(ParamsGroup);
  SaveControls(this, settings);
  const int row = FList->currentRow();
  TfmTabbedPage* group = Group(row);
  settings.setValue("PageIndex", row);
  // currentIndex is -1 for a group without tabs; 0 is stored then.
  settings.setValue("TabIndex", group ? std::max(0, group->PageControl()->currentIndex()) : 0);
  settings.setValue("MPWidth", width());
  settings.setValue("MPHeigth", height());
  settings.setValue("MPTop", y());
  settings.setValue("MPLeft", x());
  settings.sync();
}

void TfmMain::UpdateCaption() {
  try {
    // Driver() throws while no driver exists; the title then has no driver part.
    setWindowTitle(WindowCaption(Driver()));
  } catch (const std::exception&) {
    setWindowTitle(ProgramTitle() + " " + FileVersion() + WordSizeText());
  }
}

void TfmMain::UpdateLanguage() {
  const QString lang = ChosenLanguage() == "EN" ? "EN" : "RU";
  for (QAction* action : FLanguages->actions()) action->setChecked(action->data().toString() == lang);
}

void TfmMain::PagesChanged(bool value) {
  try {
    if (!value) {
      // Starts the stopwatch whose reading the true call shows in the time box.
      FStarted.start();
      for (QLineEdit* e : {FResult, FTxData, FRxData, FTime, FOperator}) e->clear();
      // Lets the cleared line repaint before the driver call runs.
      QCoreApplication::processEvents();
      return;
    }
    const TDriver& d = Driver();
    // Gives text such as "(-1) " followed by the driver's description of that code.
    FResult->setText(QString("(%1) %2")
                         .arg(d.get_ResultCode())
                         .arg(QString::fromStdString(d.get_ResultCodeDescription())));
    FTxData->setText(QString::fromStdString(d.get_ECRInput()));
    FRxData->setText(QString::fromStdString(d.get_ECROutput()));
    // A true call with no false call before it shows 0 ms.
    const qint64 ms = FStarted.isValid() ? FStarted.elapsed() : 0;
    FTime->setText(QString::number(ms) + " " + QTr("мс"));
    FOperator->setText(QString::number(d.get_OperatorNumber()));
    UpdateCaption();
  } catch (...) {
    // The result line never interrupts the page that called the driver.
  }
}

void TfmMain::PasswordChanged() {
  // Only an integer text reaches the driver: an empty or "." text (while
  // typing, or restored at start) leaves the password as it was.
  qint64 value = 0;
  // Value reports false for text that is not an integer.
  if (!FPassword->Value(value)) return;
  try {
    Driver().put_Password(value);
  } catch (const std::exception&) {
    // No driver yet: start-up shows the creation failure once.
  }
}

void TfmMain::ShowPassword() { FPassword->setText(QString::number(Driver().get_Password())); }

void TfmMain::ShowProperties(bool refresh) {
  RunGuarded(this, [&] {
    // Through the result line, so a driver without its settings dialog says so.
    PagesChanged(false);
    TDriver& d = Driver();
    // Only a return of 0 counts as shown, and only then is the driver link saved.
    const bool shown = d.ShowProperties() == 0;
    PagesChanged(true);
    if (shown) SaveDriverLink(d);
    // The menu item stops here; the button also re-reads the password and refreshes the shown
    // group.
    if (!refresh) return;
    ShowPassword();
    if (FPage) FPage->UpdatePage();
  });
}

void TfmMain::ChooseLanguage(const QString& lang) {
  WriteLanguage(lang);
  for (QAction* action : FLanguages->actions()) action->setChecked(action->data().toString() == lang);
  // The choice is only written: ChosenLanguage keeps the value it read at start for the whole run.
  dialogs::Message(this, QTr("Внимание"), QTr("Для измения языка необходимо перезапустить приложение"),
                   dialogs::TIcon::Information);
}

void TfmMain::ShowAbout() {
  const QString text = QString("<b>%1</b><br>%2%3%4<br><br>%5<br><a href=\"%6\">%6</a><br>"
                               "<a href=\"mailto:%7\">%7</a>")
                           .arg(ProgramTitle().toHtmlEscaped(), QTr("Версия теста: ").toHtmlEscaped(),
                                FileVersion(), WordSizeText(), kMakerName, kMakerSite, kSupportMail);
  dialogs::Message(this, QTr("О программе"), text, dialogs::TIcon::Information);
}

void TfmMain::WriteToDevelopers() {
  QString subject = QTr("Тест драйвера") + "  " + FileVersion();
  // Spaces become %20 in the mailto subject; TolerantMode keeps QUrl from rejecting the text as it
  // stands.
  subject.replace(" ", "%20");
  QDesktopServices::openUrl(
      QUrl(QString("mailto:%1?subject=%2").arg(kSupportMail, subject), QUrl::TolerantMode));
}

}  // namespace zel::tb
