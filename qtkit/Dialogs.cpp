/*
 * Routes message boxes, file dialogs and modal windows either to Qt or, when scripted mode is on,
 * to file-scope queues that tests fill. Scripted messages take answers from the front of gAnswers
 * and are appended to gShown. Scripted file dialogs take names from the front of gFileNames. Every
 * file dialog call stores its proposed name in gProposed. All of this state is shared by every
 * caller and lasts until it is cleared, so a test queues answers before the call that consumes
 * them.
 */
#include "qtkit/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QMessageBox>
#include <algorithm>
#include <deque>

namespace zel::dialogs {

namespace {
// When true, no window opens, either for messages or for file dialogs.
bool gScripted = false;
QString gTitle;
// An answer queued by PushEnter(): the box's preselected button.
constexpr int kEnterAnswer = -1;
// First in, first out; each Message() call takes at most one entry.
std::deque<int> gAnswers;
std::deque<QString> gFileNames;
std::vector<TShownMessage> gShown;
// Overwritten by every file dialog call, scripted or not.
QString gProposed;
std::function<int(QDialog&)> gDialogRunner;

QMessageBox::Icon BoxIcon(TIcon icon) {
  switch (icon) {
    case TIcon::Information: return QMessageBox::Information;
    case TIcon::Warning: return QMessageBox::Warning;
    case TIcon::Critical: return QMessageBox::Critical;
    case TIcon::Question: return QMessageBox::Question;
    case TIcon::None:
    case TIcon::About: break;
  }
  return QMessageBox::NoIcon;
}

// The button Enter presses: the one asked for, else the box's refusal.
int Preselected(int buttons, int defaultButton) {
  // For example, buttons Yes|No with no default preselects No. A box offering only Ok gives 0,
  // which leaves the choice to QMessageBox.
  if (defaultButton) return defaultButton;
  for (const int safe : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort})
    if (buttons & safe) return safe;
  return 0;
}

QString NextFileName() {
  if (gFileNames.empty()) return {};
  QString name = gFileNames.front();
  gFileNames.pop_front();
  return name;
}
}  // namespace

int Message(QWidget* parent, const QString& caption, const QString& text, TIcon icon, int buttons,
            int defaultButton) {
  // Done before Preselected, so a call with no buttons still offers exactly Ok.
  if (buttons == 0) buttons = QMessageBox::Ok;
  const int preselected = Preselected(buttons, defaultButton);
  if (gScripted) {
    gShown.push_back({caption, text, icon, buttons, preselected});
    // An empty queue answers Ok whatever buttons were offered; the message is still recorded.
    if (gAnswers.empty()) return QMessageBox::Ok;
    int answer = gAnswers.front();
    gAnswers.pop_front();
    // For example, a lone Yes button has no preselection, so the Enter answer becomes Ok.
    if (answer == kEnterAnswer) return preselected ? preselected : QMessageBox::Ok;
    return answer;
  }
  // An About box ignores buttons and defaultButton; only the scripted branch above records them.
  if (icon == TIcon::About) {
    QMessageBox::about(parent, caption, text);
    return QMessageBox::Ok;
  }
  QMessageBox box(BoxIcon(icon), caption, text, QMessageBox::StandardButtons(buttons), parent);
  // With 0, no default is set and QMessageBox keeps its own.
  if (preselected) box.setDefaultButton(QMessageBox::StandardButton(preselected));
  return box.exec();
}

void ShowError(QWidget* parent, const QString& text) {
  Message(parent, gTitle.isEmpty() ? QApplication::applicationName() : gTitle, text, TIcon::Critical);
}

void SetApplicationTitle(const QString& title) { gTitle = title; }

QString OpenFileName(QWidget* parent, const QString& caption, const QString& filter, const QString& dir) {
  // Stored before the scripted branch, so LastProposedName sees it either way.
  gProposed = dir;
  if (gScripted) return NextFileName();
  return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString SaveFileName(QWidget* parent, const QString& caption, const QString& filter, const QString& defaultName) {
  gProposed = defaultName;
  if (gScripted) return NextFileName();
  return QFileDialog::getSaveFileName(parent, caption, defaultName, filter);
}

QString SaveFileName(QWidget* parent, const QString& caption, const QString& filter, const QString& defaultName,
                     int* filterIndex) {
  gProposed = defaultName;
  const QStringList filters = filter.split(";;");
  QString selected;
  QString name = gScripted ? NextFileName()
                           : QFileDialog::getSaveFileName(parent, caption, defaultName, filter, &selected);
  // Takes the first filter that one of its wildcard patterns matches, comparing against the name's
  // file part case-insensitively. The patterns are the text inside the parentheses, or the whole
  // filter when it has none. For example, with "Text (*.txt);;All (*)", the name /tmp/a.txt
  // selects Text and a.csv selects All.
  if (gScripted)
    for (const QString& f : filters) {
      const QRegularExpression patterns(R"(\(([^)]*)\))");
      const auto m = patterns.match(f);
      for (const QString& p : (m.hasMatch() ? m.captured(1) : f).split(' ', Qt::SkipEmptyParts))
        if (QRegularExpression::fromWildcard(p, Qt::CaseInsensitive).match(QFileInfo(name).fileName()).hasMatch()) {
          selected = f;
          break;
        }
      if (!selected.isEmpty()) break;
    }
  // When nothing was selected (a cancel, or no pattern matched), indexOf of an empty string gives
  // -1, which is raised to 0.
  if (filterIndex) *filterIndex = std::max<int>(0, static_cast<int>(filters.indexOf(selected)));
  return name;
}

// An empty runner falls back to the dialog's own exec().
int ExecDialog(QDialog& dialog) { return gDialogRunner ? gDialogRunner(dialog) : dialog.exec(); }

void SetScripted(bool on) { gScripted = on; }
void PushAnswer(int button) { gAnswers.push_back(button); }
// Stored as kEnterAnswer, which Message() resolves against that box's preselected button.
void PushEnter() { gAnswers.push_back(kEnterAnswer); }
void ClearAnswers() { gAnswers.clear(); }
void PushFileName(const QString& name) { gFileNames.push_back(name); }
void ClearFileNames() { gFileNames.clear(); }
const std::vector<TShownMessage>& Shown() { return gShown; }
void ClearShown() { gShown.clear(); }
QString LastProposedName() { return gProposed; }
void SetDialogRunner(std::function<int(QDialog&)> runner) { gDialogRunner = std::move(runner); }

}  // namespace zel::dialogs
