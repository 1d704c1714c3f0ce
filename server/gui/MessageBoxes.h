#pragma once
// The server window's three kinds of message box, under the program title.
// They go through the dialog seam (qtkit/Dialogs.h), so a test answers them
// in advance: a question as Yes or No, an error with the Critical icon, the
// about box with the About one.
#include <QString>

class QWidget;

namespace zel::srv {

enum class TMessageKind { Error, Question, About };

// Shows the box; true when the user chose Yes (error and about boxes always
// give true). A question defaults to No.
bool ShowMessage(QWidget* parent, TMessageKind kind, const QString& text);

}  // namespace zel::srv
