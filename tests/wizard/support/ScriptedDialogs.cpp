// The wizard's GUI tests answer its dialogs from their script.
#include "tests/support/qt/GuiTestMain.h"
#include "wizard/flow/ui/WizDialogs.h"

namespace zel::test {

void PrepareGuiTest() { wizdlg::SetScripted(true); }

}  // namespace zel::test
