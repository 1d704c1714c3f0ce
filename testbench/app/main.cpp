// zelvoxtst: the driver test bench. Options set the driver's link before the
// window shows, e.g. through a device server:
//   zelvoxtst --connection-type 1 --computer 127.0.0.1:211 --com 5
#include <QApplication>
#include <QCommandLineParser>
#include <QMenuBar>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "qtkit/Application.h"
#include "testbench/core/Driver.h"
#include "testbench/core/Language.h"
#include "testbench/core/MainWindow.h"

namespace {
// One option that sets a driver link property. Name is the long option without dashes, Property is
// the driver property that SetPropertyText writes, and Help is the text both the hand-made usage
// and QCommandLineParser show.
struct TLinkOption {
  const char* Name;
  const char* Property;
  const char* Help;
};
// This one table feeds Usage, the parser and the loop that applies values, so a row added here
// shows up in all three.
constexpr TLinkOption kLinkOptions[] = {
    {"connection-type", "ConnectionType", "0 serial port, 1 device server, 6 TCP socket."},
    {"computer", "ComputerName", "Device server host, optionally with :port."},
    {"com", "ComNumber", "Serial port number."},
    {"baud", "BaudRate", "Speed index (0 = 2400 ... 6 = 115200)."},
    {"ip", "IPAddress", "Register address for a TCP socket."},
    {"tcp-port", "TCPPort", "Register TCP port for a TCP socket."},
};

constexpr char kTextsOption[] = "list-texts";
constexpr char kTextsHelp[] = "Print the window's caption and menus in the chosen language, and quit.";

// --help and --version answer before QApplication exists, so they work without a display.
std::string Usage() {
  std::string text =
      "Usage: zelvoxtst [options]\n"
      "ZelvoxTst, the fiscal register driver test bench.\n\n"
      "Options:\n"
      "  -h, --help              Displays help on commandline options.\n"
      "  -v, --version           Displays version information.\n";
  // Pads the left cell to 26 columns, or to one space past its length when it is longer, so the
  // help texts line up; "  --com <value>" is 15 characters and gets 11 spaces.
  auto row = [&text](const std::string& left, const char* help) {
    std::string cell = "  " + left;
    cell.resize(std::max<std::size_t>(cell.size() + 1, 26), ' ');
    text += cell + help + "\n";
  };
  for (const TLinkOption& o : kLinkOptions) row(std::string("--") + o.Name + " <value>", o.Help);
  row(std::string("--") + kTextsOption, kTextsHelp);
  return text;
}

void PrintTexts(zel::tb::TfmMain& window) {
  std::printf("%s\n", window.windowTitle().toStdString().c_str());
  for (const QAction* menu : window.menuBar()->actions()) std::printf("%s\n", menu->text().toStdString().c_str());
}
}  // namespace

int main(int argc, char** argv) {
  // Any position counts, and the first help or version switch found wins; "--com 5 -v" prints only
  // the version.
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(Usage().c_str(), stdout);
      return 0;
    }
    if (!std::strcmp(argv[i], "--version") || !std::strcmp(argv[i], "-v")) {
      std::printf("ZelvoxTst %s\n", ZEL_VERSION);
      return 0;
    }
  }
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Veltrona");
  QApplication::setApplicationName("ZelvoxTst");
  QApplication::setApplicationVersion(ZEL_VERSION);

  zel::SetUpApplication(zel::tb::ChosenLanguage());

  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addVersionOption();
  for (const TLinkOption& o : kLinkOptions) parser.addOption({o.Name, o.Help, "value"});
  parser.addOption({kTextsOption, kTextsHelp});
  // Unknown options and parse errors end the program here, as QCommandLineParser::process does.
  parser.process(app);

  zel::tb::TfmMain window;
  for (const TLinkOption& o : kLinkOptions) {
    if (!parser.isSet(o.Name)) continue;
    // Driver() loads the saved link when it first creates the instance, so each option given here
    // overrides the saved value. A refused value ends the program with code 2 before the window
    // shows.
    if (!zel::tb::Driver().SetPropertyText(o.Property, parser.value(o.Name).toStdString())) {
      std::fprintf(stderr, "zelvoxtst: bad value for --%s\n", o.Name);
      return 2;
    }
  }
  // Rebuilt after the options are applied so the caption shows the link given on the command line.
  window.UpdateCaption();
  if (parser.isSet(kTextsOption)) {
    PrintTexts(window);
    return 0;
  }
  window.show();
  return QApplication::exec();
}
