#pragma once
// The GUI test main (zelguitestmain) calls this once its QApplication exists.
// Each GUI program's test support defines it: that program's dialogs are
// answered from the test's script, so no test blocks on a modal window.

namespace zel::test {

void PrepareGuiTest();

}  // namespace zel::test
