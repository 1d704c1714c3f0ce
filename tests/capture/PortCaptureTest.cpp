// Which of zelserv's ports are captured and where: the settings file's
// group, the --capture switch, the list of COM numbers.
#include <gtest/gtest.h>

#include "server/core/PortCapture.h"
#include "server/core/Settings.h"
#include "tests/support/TempConfig.h"

namespace zel {
namespace {

TEST(PortCapture, FolderAndPortListChooseThePorts) {
  struct TCase {
    const char* folder;
    const char* ports;
    int port;
    bool captured;
  };
  // An empty folder captures nothing. With a folder, an empty list or one without a usable number
  // captures every port; entries are trimmed and non-numbers skipped, as " , x, 6 " for port 6
  // shows.
  const TCase cases[] = {
      {"", "", 5, false},        {"/tmp/c", "", 5, true},      {"/tmp/c", "5, 7", 7, true},
      {"/tmp/c", "5,7", 6, false}, {"/tmp/c", " , x, 6 ", 6, true}, {"/tmp/c", " , ", 3, true},
  };
  for (const auto& c : cases) {
    TServerSettings s;
    s.CaptureFolder = c.folder;
    s.CapturePorts = c.ports;
    EXPECT_EQ(CapturesPort(s, c.port), c.captured) << c.folder << " [" << c.ports << "] " << c.port;
  }
  TServerSettings s;
  s.CaptureFolder = "/var/log/zelserv";
  // The folder joined with COM, the port number and .pcapng.
  EXPECT_EQ(PortCaptureFile(s, 33), "/var/log/zelserv/COM33.pcapng");
}

TEST(PortCapture, TheFileSetsCapturesAndTheSwitchSetsTheFolderForOneRun) {
  test::ScopedConfigHome home;
  home.WriteFile("Veltrona/Zelserv.ini",
                 "[Zelserv]\nCapture\\Folder=/srv/captures\nCapture\\Ports=5\nCapture\\MaxSizeMB=0\nCapture\\Files=3\n");
  const TServerSettings stored = LoadSettings();
  EXPECT_EQ(stored.CaptureFolder, "/srv/captures");
  EXPECT_EQ(stored.CapturePorts, "5");
  EXPECT_EQ(stored.CaptureMaxSizeMB, 16) << "no size is no size limit: the default stays";
  EXPECT_EQ(stored.CaptureFiles, 3);

  // The switch folder replaces the file's folder in every StartupSettings call, whatever the other
  // arguments, until it is set back to empty; the port list and file count still come from the
  // file.
  SetCaptureSwitch("/tmp/this-run");
  const TServerSettings withSwitches = StartupSettings({"/t2002"});
  const TServerSettings fromFile = StartupSettings({});
  SetCaptureSwitch("");
  for (const auto& s : {withSwitches, fromFile}) {
    EXPECT_EQ(s.CaptureFolder, "/tmp/this-run");
    EXPECT_EQ(s.CapturePorts, "5") << "the file's port list stays";
    EXPECT_EQ(s.CaptureFiles, 3);
  }
  // Once the switch is cleared, the file's folder returns, so the switch did not change the stored
  // setting.
  EXPECT_EQ(StartupSettings({}).CaptureFolder, "/srv/captures");
}

}  // namespace
}  // namespace zel
