// The test bench's GUI tests answer its dialogs from their script.
#include "testbench/core/Dialogs.h"
#include "tests/support/qt/GuiTestMain.h"

namespace zel::test {

void PrepareGuiTest() { dialogs::SetScripted(true); }

}  // namespace zel::test
