#pragma once
// A marking-code memo that never holds the GS character itself: typing GS
// (as a scanner does) inserts "<0x1D>" at the caret, and GS characters that
// arrive by pasting or dropping are rewritten the same way.
class QPlainTextEdit;

namespace zel::tb {

void InstallGsMarks(QPlainTextEdit* memo);

}  // namespace zel::tb
