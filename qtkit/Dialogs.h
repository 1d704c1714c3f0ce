#pragma once
// Every message box, file dialog and modal window of the Qt programs goes
// through here, so a test can switch to scripted answers: nothing modal opens,
// the next queued answer (or file name) is returned and each message is recorded.
#include <QString>
#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace zel::dialogs {

// About: the program's about box (the application icon, one OK button).
enum class TIcon { None, Information, Warning, Critical, Question, About };

// Shows a message box; buttons, defaultButton and the result are
// QMessageBox::StandardButton values (Ok when not given). defaultButton is
// preselected, so Enter answers it; when not given, a box with Cancel or No
// preselects that one, so Enter never agrees to what a question asks.
int Message(QWidget* parent, const QString& caption, const QString& text, TIcon icon = TIcon::Information,
            int buttons = 0, int defaultButton = 0);
// The application's error box, captioned with the title set here (the
// application name until then).
void ShowError(QWidget* parent, const QString& text);
void SetApplicationTitle(const QString& title);
// Empty when the user cancels. defaultName is the proposed file name (a path
// sets the folder the dialog starts in), dir the open dialog's starting folder;
// a scripted run records either (LastProposedName).
QString OpenFileName(QWidget* parent, const QString& caption, const QString& filter, const QString& dir = {});
QString SaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                     const QString& defaultName = {});
// As above; *filterIndex gets the chosen filter's place in the ";;"-separated
// filter (0 = the first). A scripted run takes the first filter whose pattern
// matches the name, else the first (fndocs).
QString SaveFileName(QWidget* parent, const QString& caption, const QString& filter, const QString& defaultName,
                     int* filterIndex);
// A program's own modal window: exec(), or the runner a test installed.
int ExecDialog(QDialog& dialog);

// Test seam.
struct TShownMessage {
  QString Caption;
  QString Text;
  TIcon Icon;
  int Buttons = 0;        // the buttons offered
  int DefaultButton = 0;  // the one Enter presses
};
void SetScripted(bool on);
void PushAnswer(int button);             // next Message() result (default: Ok)
void PushEnter();                        // next Message() answered with its preselected button
void ClearAnswers();                     // drops answers no message has taken
void PushFileName(const QString& name);  // next file dialog result (default: empty)
void ClearFileNames();                   // drops names no file dialog has taken
const std::vector<TShownMessage>& Shown();
void ClearShown();
QString LastProposedName();
// Receives each ExecDialog() window instead of exec(); empty restores exec().
void SetDialogRunner(std::function<int(QDialog&)> runner);

}  // namespace zel::dialogs
