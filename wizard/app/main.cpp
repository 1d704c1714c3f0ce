// tamarex: the registration wizard.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "common/Translate.h"
#include "driver/dialogs/DriverDialogsQt.h"
#include "qtkit/Application.h"
#include "qtkit/ReasonCodes.h"
#include "wizard/flow/ui/MainWindow.h"
#include "wizard/flow/ui/Title.h"

namespace {
// Answered before QApplication exists, so they work without a display.
const char kUsage[] =
    "Usage: tamarex [--help] [--version]\n"
    "Tamarex, the fiscal register registration wizard: finds a register, then\n"
    "registers, re-registers or closes it and prints the report.\n"
    "\n"
    "  --help       show this text\n"
    "  --version    show the version\n";
}  // namespace

int main(int argc, char** argv) {
  // Every argument is scanned, and the first help or version flag prints and exits with 0. Any
  // other argument is left for QApplication.
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!std::strcmp(argv[i], "--version") || !std::strcmp(argv[i], "-v")) {
      std::printf("tamarex %s\n", ZEL_VERSION);
      return 0;
    }
  }
  // QApplication is built only here, after the flags are handled, and it takes its own options
  // from argc and argv.
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Veltrona");
  QApplication::setApplicationName(zel::wiz::ProgramTitle());
  QApplication::setApplicationVersion(ZEL_VERSION);
  zel::SetTextDomain("Tamarex");
  zel::SetUpApplication();
  zel::InstallDriverDialogs();
  // The reason-codes dialog is created after the window because it is given the window.
  zel::wiz::TfmMain window;
  zel::CreateReasonCodesDialog(&window);  // made at start, reused by the pages
  window.show();
  // Runs the event loop, and its result becomes the exit code.
  return QApplication::exec();
}
