// Settings file and command-line switches.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "server/core/Settings.h"
#include "tests/server/TestEnv.h"
#include "tests/support/Files.h"

namespace zel {
namespace {

// A fresh config home with no file gives these defaults: port 211, TCP off, both auto options off,
// a 10000 ms close timeout, and an empty bind address and allow list.
TEST(SettingsTest, DefaultsWithoutAFile) {
  test::TConfigHome home;
  const TServerSettings s = LoadSettings();
  EXPECT_EQ(s.TCPPort, 211);
  EXPECT_FALSE(s.TCPEnabled);
  EXPECT_FALSE(s.AutoPortClose);
  EXPECT_FALSE(s.AutoRecCancel);
  EXPECT_EQ(s.CloseTimeout, 10000);
  EXPECT_EQ(s.BindAddress, "");
  EXPECT_EQ(s.AllowedNetworks, "");
}

TEST(SettingsTest, SaveAndLoadRoundTripInTheUsersFile) {
  test::TConfigHome home;
  TServerSettings s;
  s.TCPPort = 2002;
  s.TCPEnabled = true;
  s.AutoPortClose = true;
  s.AutoRecCancel = true;
  s.CloseTimeout = 30000;
  s.BindAddress = "127.0.0.1";
  s.AllowedNetworks = "10.0.0.0/8, ::1";
  s.MaxConnections = 5;
  s.MaxLineLength = 1000;
  SaveSettings(s);
  // Every field set above must come back equal after a save and a load.
  EXPECT_EQ(LoadSettings(), s);
  // The file is Veltrona/Zelserv.ini under the config home, with keys in a [Zelvox] section. The
  // doubled backslashes are C++ escapes, so the file holds A4\Params\TCPPort=2002.
  const std::string text = test::ReadFile(home.Path() + "/Veltrona/Zelserv.ini");
  EXPECT_NE(text.find("[Zelvox]"), std::string::npos) << text;
  EXPECT_NE(text.find("A4\\Params\\TCPPort=2002"), std::string::npos) << text;
}

// Any nonzero integer reads as true, and 0 as false.
TEST(SettingsTest, NonZeroIsTrue) {
  test::TConfigHome home;
  home.WriteFile("Veltrona/Zelserv.ini", "[Zelvox]\nA4\\Params\\TCPEnabled=7\nA4\\Params\\AutoPortClose=0\n");
  const TServerSettings s = LoadSettings();
  EXPECT_TRUE(s.TCPEnabled);
  EXPECT_FALSE(s.AutoPortClose);
}

TEST(SettingsTest, ABadValueIsRefusedNamingItsSetting) {
  struct Case {
    const char* file;
    const char* named;
  };
  // Each file holds one bad value. The message must name the section and key, with the value
  // quoted when it is not a number and bare when it is a number out of range (65536, -1, -5).
  const Case cases[] = {
      {"[Zelvox]\nA4\\Params\\TCPPort=2l1\n", "Zelvox\\A4\\Params\\TCPPort: \"2l1\""},
      {"[Zelvox]\nA4\\Params\\TCPPort=65536\n", "Zelvox\\A4\\Params\\TCPPort: 65536"},
      {"[Zelvox]\nA4\\Params\\TCPPort=-1\n", "Zelvox\\A4\\Params\\TCPPort: -1"},
      {"[Zelvox]\nA4\\Params\\CloseTimeout=10s\n", "Zelvox\\A4\\Params\\CloseTimeout: \"10s\""},
      {"[Zelvox]\nA4\\Params\\CloseTimeout=-5\n", "Zelvox\\A4\\Params\\CloseTimeout: -5"},
      {"[Zelvox]\nA4\\Params\\AutoPortClose=yes\n", "Zelvox\\A4\\Params\\AutoPortClose: \"yes\""},
      {"[Zelvox]\nA4\\Params\\TCPEnabled=\n", "Zelvox\\A4\\Params\\TCPEnabled: \"\""},
      {"[Zelserv]\nNetwork\\MaxConnections=lots\n", "Zelserv\\Network\\MaxConnections: \"lots\""},
      {"[Zelserv]\nCapture\\Files=many\n", "Zelserv\\Capture\\Files: \"many\""},
  };
  for (const Case& c : cases) {
    // A fresh config home for each case keeps one case's file from leaking into the next.
    test::TConfigHome home;
    home.WriteFile("Veltrona/Zelserv.ini", c.file);
    try {
      LoadSettings();
      ADD_FAILURE() << "accepted: " << c.file;
    } catch (const ESettingsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
}

TEST(SettingsTest, SaveKeepsOtherKeysAndReportsAFolderItCannotWrite) {
  test::TConfigHome home;
  // A section that the settings do not own ([Other] Kept=1) must survive a save.
  home.WriteFile("Veltrona/Zelserv.ini", "[Other]\nKept=1\n");
  TServerSettings s;
  s.TCPPort = 2003;
  ASSERT_EQ(SaveSettings(s), "");
  const std::string path = home.Path() + "/Veltrona/Zelserv.ini";
  EXPECT_NE(test::ReadFile(path).find("Kept=1"), std::string::npos);
  EXPECT_EQ(LoadSettings().TCPPort, 2003);
  {
    test::TConfigHome blocked;
    // A plain file where the Veltrona folder should be makes the save fail, and the returned text
    // must name the settings path.
    blocked.WriteFile("Veltrona", "a file where the folder should be");
    EXPECT_NE(SaveSettings(s).find("Veltrona/Zelserv.ini"), std::string::npos);
  }
  // Root ignores folder write permission, so the read-only case could not fail for root.
  if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
  const std::string before = test::ReadFile(path);
  ASSERT_EQ(chmod((home.Path() + "/Veltrona").c_str(), 0500), 0);
  s.TCPPort = 2004;
  const std::string error = SaveSettings(s);
  // Permissions are restored before the checks, so the folder stays removable even when an
  // expectation fails.
  chmod((home.Path() + "/Veltrona").c_str(), 0700);
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_EQ(test::ReadFile(path), before) << "the old file stays as it was";
  // The folder must hold only Zelserv.ini, unchanged: a failed save leaves neither a half-written
  // file nor a temporary one.
  EXPECT_EQ(std::filesystem::directory_iterator(home.Path() + "/Veltrona")->path().filename(), "Zelserv.ini")
      << "no temporary file left";
}

TEST(SettingsTest, CommandLineSwitches) {
  struct Case {
    std::vector<std::string> args;
    int port;
    bool tcp, autoClose, autoCancel;
    int timeout;
  };
  // Traced from these cases: /tN sets the port and turns TCP on, /a and /r turn on the two auto
  // options, and /pN gives the close timeout in seconds (30 becomes 30000 ms). A bare /p, an
  // upper-case /P30, a non-number, an overflow and stray words are ignored, and -t0 sets port 0
  // but leaves TCP off.
  const Case cases[] = {
      {{"/t2002", "/a", "/p30"}, 2002, true, true, false, 30000},
      {{"/p"}, 211, false, false, false, 10000},
      {{"/P30"}, 211, false, false, false, 10000},
      {{"-Embedding"}, 211, false, false, false, 10000},
      {{"/t"}, 211, true, false, false, 10000},
      {{"-t0"}, 0, false, false, false, 10000},
      {{"/r", "x", "/"}, 211, false, false, true, 10000},
      {{"/pabc"}, 211, false, false, false, 10000},
      {{"/p99999999999"}, 211, false, false, false, 10000},
      {{"/p0"}, 211, false, false, false, 0},
  };
  for (const Case& c : cases) {
    const TServerSettings s = SettingsFromCommandLine(c.args);
    const std::string label = ::testing::PrintToString(c.args);
    EXPECT_EQ(s.TCPPort, c.port) << label;
    EXPECT_EQ(s.TCPEnabled, c.tcp) << label;
    EXPECT_EQ(s.AutoPortClose, c.autoClose) << label;
    EXPECT_EQ(s.AutoRecCancel, c.autoCancel) << label;
    EXPECT_EQ(s.CloseTimeout, c.timeout) << label;
  }
}

}  // namespace
}  // namespace zel
