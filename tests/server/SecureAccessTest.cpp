// Zelserv on every address (a non-loopback configuration) reached over
// 127.0.0.1: only clients with the access key get past FileVersion, the
// driver with the key reaches zelvox-emu through the real zelserv program
// (connection types 1 and 2), and the bytes on the wire carry neither the
// operator password nor the commands in clear.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QJsonObject>

#include "common/Hex.h"
#include "common/tls/PskKey.h"
#include "driver/Zelvox.h"
#include "tests/server/Relay.h"
#include "tests/server/RpcClient.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EmuProcess.h"
#include "tests/support/TempConfig.h"

namespace zel::test {
namespace {

// The same number is given to the emulator's --com, the driver's ComNumber and the OpenPort
// parameters.
constexpr int kCom = 23;
const char kServerKey[] = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff\n";
// A well-formed key that differs from kServerKey, so a driver that holds it is refused.
const char kOtherKey[] = "ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100\n";

class SecureAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The key is written before the server starts, since an empty BindAddress means every address.
    // SecureStartTest shows that such a start fails without a key.
    WriteKey("Veltrona/Zelserv.key", kServerKey);
    FHome.WriteFile("Veltrona/Zelserv.ini",
                    "[Zelvox]\nA4\\Params\\TCPPort=0\nA4\\Params\\TCPEnabled=1\n"
                    "[Zelserv]\nNetwork\\BindAddress=\n");
    FEmu = std::make_unique<TEmuProcess>(std::vector<std::string>{"--com", std::to_string(kCom)});
    FServer = std::make_unique<TChildProcess>(ZELSERV_PATH, std::vector<std::string>{"--headless"},
                                              TChildProcess::EOutput::StdoutAndStderr,
                                              std::vector<std::string>{"DISPLAY", "WAYLAND_DISPLAY"});
    const std::string line = FServer->LineContaining("listening on *:", 10000);
    ASSERT_FALSE(line.empty()) << FServer->Output();
    // atoi stops at the first character that is not a digit. For example, "listening on *:41234
    // (...)" gives 41234.
    FPort = std::atoi(line.c_str() + line.find("*:") + 2);
    ASSERT_GT(FPort, 0);
  }
  void WriteKey(const std::string& relative, const std::string& text) {
    // Mode 0600 is needed because LoadPskFile refuses a key that others can read (see
    // UnsafeKeyFilesAreRefusedNamingPathAndReason).
    FHome.WriteFile(relative, text);
    ::chmod((FHome.Path() + "/" + relative).c_str(), 0600);
  }
  void Link(TZelvox& drv, int type, int port) {
    drv.SetPropertyText("ConnectionType", std::to_string(type));
    // The driver is pointed at the server or at the relay, given as host:port, with the emulator's
    // port number and a 3 s timeout.
    drv.SetPropertyText("ComputerName", "127.0.0.1:" + std::to_string(port));
    drv.SetPropertyText("ComNumber", std::to_string(kCom));
    drv.put_Timeout(3000);
  }

  ScopedConfigHome FHome;
  std::unique_ptr<TEmuProcess> FEmu;
  std::unique_ptr<TChildProcess> FServer;
  int FPort = 0;
};

TEST_F(SecureAccessTest, StrangersGetFileVersionOnlyAndNoRegister) {
  TRpcClient plain(FPort);
  EXPECT_TRUE(plain.Result("FileVersion").isString());
  const std::pair<const char*, std::string> calls[] = {
      {"Connect", R"([1,"x","y"])"}, {"OpenPort", "[" + std::to_string(kCom) + ",2,100]"},
      {"SendData", R"([1000,"111e000000"])"}, {"AdminUnlockPorts", "[]"}, {"GetComputerName", "[]"},
      {"NoSuchMember", "[]"}};
  // Every call other than FileVersion is refused with -32001, and that includes an unknown method
  // name, which gets the same code rather than Method not found.
  for (const auto& [method, params] : calls) {
    const QJsonObject reply = plain.Call(method, params);
    EXPECT_EQ(reply.value("error").toObject().value("code").toInt(), -32001) << method;
  }

  // The driver without a key file, then with another key: its own code and text.
  for (const char* key : {"", kOtherKey}) {
    // The empty key comes first, so in that round no driver key file exists yet. The file written
    // in the second round is never removed.
    if (*key) WriteKey("Veltrona/Zelvox/Zelserv.key", key);
    for (int type : {1, 2}) {
      TZelvox drv;
      Link(drv, type, FPort);
      // The driver's own failure is code -19 with a fixed description text, whichever connection
      // type is in use.
      EXPECT_EQ(drv.GetECRStatus(), -19) << drv.get_ResultCodeDescription();
      EXPECT_NE(drv.get_ResultCodeDescription().find("Нет доступа к серверу ККТ"), std::string::npos)
          << drv.get_ResultCodeDescription();
    }
  }
  // The refused calls must not reach the server's output by name.
  EXPECT_EQ(FServer->Output().find("OpenPort"), std::string::npos);
}

TEST_F(SecureAccessTest, TheDriverWithTheKeyWorksAndTheWireShowsNothingInClear) {
  WriteKey("Veltrona/Zelvox/Zelserv.key", kServerKey);
  // The relay sits between the driver and the server, so Captured shows exactly what crossed the
  // wire.
  TRelay relay(FPort);
  for (int type : {1, 2}) {
    TZelvox drv;
    Link(drv, type, relay.Port());
    ASSERT_EQ(drv.GetECRStatus(), 0) << type << ": " << drv.get_ResultCodeDescription();
    EXPECT_EQ(drv.Beep(), 0) << drv.get_ResultCodeDescription();
    std::string passwordText;
    ASSERT_TRUE(drv.GetPropertyText("Password", passwordText));
    // The password is sent as four bytes, low byte first. For example, 30 would give 1e 00 00 00,
    // and the status command would be 11 1e 00 00 00. Both are searched for as hex text in either
    // letter case.
    const auto password = static_cast<std::uint32_t>(std::stoul(passwordText));
    const std::string wire = relay.Captured();
    // Captured is cumulative, so the check for type 2 also covers the bytes from type 1. More than
    // 200 bytes shows that real traffic passed.
    ASSERT_GT(wire.size(), 200u);
    const Bytes passwordBytes{static_cast<std::uint8_t>(password), static_cast<std::uint8_t>(password >> 8),
                              static_cast<std::uint8_t>(password >> 16), static_cast<std::uint8_t>(password >> 24)};
    for (THexCase letters : {THexCase::Upper, THexCase::Lower}) {
      Bytes status{0x11};
      status.insert(status.end(), passwordBytes.begin(), passwordBytes.end());
      EXPECT_EQ(wire.find(BytesToPackedHex(status, letters)), std::string::npos) << "status command in clear";
      EXPECT_EQ(wire.find(BytesToPackedHex(passwordBytes, letters)), std::string::npos) << "password in clear";
    }
    // None of the JSON-RPC words may appear, so the plain JSON text never crosses the wire.
    for (const char* word : {"SendData", "Connect", "jsonrpc", "OpenPort"})
      EXPECT_EQ(wire.find(word), std::string::npos) << word;
  }
}

// The accepted forms are these: '#' comment lines, spaces inside the hex, and optional header
// lines for name, admin and ports. A wrong length, an odd hex digit, a character that is not hex,
// an empty text, a name with path parts, an admin value other than yes, a reversed range and port
// 0 all fail. error must be empty exactly when parsing succeeds.
TEST(PskKeyTest, KeyFilesAreReadStrictly) {
  const struct {
    const char* text;
    bool good;
  } cases[] = {
      {"# key\n0011223344556677 8899aabbccddeeff\n", true},
      {"00112233445566778899aabbccddee", false},        // 15 bytes
      {"00112233445566778899aabbccddeef", false},       // half a byte
      {"00112233445566778899aabbccddeefg", false},      // not hex
      {"", false},
      {"name: till-1\nadmin: yes\nports: 1, 3-5\n00112233445566778899aabbccddeeff", true},
      {"name: ../etc\n00112233445566778899aabbccddeeff", false},
      {"admin: maybe\n00112233445566778899aabbccddeeff", false},
      {"ports: 5-3\n00112233445566778899aabbccddeeff", false},
      {"ports: 0\n00112233445566778899aabbccddeeff", false},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(ParsePskText(c.text, error).has_value(), c.good) << c.text << ": " << error;
    EXPECT_EQ(error.empty(), c.good) << c.text;
  }
  std::string error;
  // 2*(kPskMaxBytes+1) hex digits are one byte over the longest key allowed.
  EXPECT_FALSE(ParsePskText(std::string(2 * (kPskMaxBytes + 1), 'a'), error));
  const std::optional<TPskEntry> named = ParsePskEntry(cases[5].text, error);
  ASSERT_TRUE(named) << error;
  EXPECT_EQ(named->Name, "till-1");
  EXPECT_TRUE(named->Admin);
  // "1, 3-5" allows ports 1, 3, 4 and 5, but not 2 or 6.
  EXPECT_TRUE(named->AllowsPort(1) && named->AllowsPort(4));
  EXPECT_FALSE(named->AllowsPort(2) || named->AllowsPort(6));

  ScopedConfigHome home;
  home.WriteFile("shared.key", kServerKey);
  // The file is written without the chmod that WriteKey applies. The load must fail and point to
  // chmod 600.
  EXPECT_FALSE(LoadPskFile(home.Path() + "/shared.key", error)) << "a key others can read is refused";
  EXPECT_NE(error.find("chmod 600"), std::string::npos) << error;
  ASSERT_TRUE(CreatePskFile(home.Path() + "/new.key", error)) << error;
  EXPECT_TRUE(LoadPskFile(home.Path() + "/new.key", error)) << error;
  // A second create on the same path must fail rather than replace the key.
  EXPECT_FALSE(CreatePskFile(home.Path() + "/new.key", error)) << "an existing key is never overwritten";
}

TEST(SecureStartTest, EveryAddressWithoutAKeyRefusesToListenUnlessInsecure) {
  ScopedConfigHome home;
  // With no BindAddress the server listens on every address. Without a key it must exit with
  // status 1 and name Network\KeyFile, while --insecure listens anyway and prints a warning.
  home.WriteFile("Veltrona/Zelserv.ini", "[Zelvox]\nA4\\Params\\TCPPort=0\nA4\\Params\\TCPEnabled=1\n");
  const std::vector<std::string> env{"DISPLAY", "WAYLAND_DISPLAY"};
  TChildProcess refused(ZELSERV_PATH, {"--headless"}, TChildProcess::EOutput::StdoutAndStderr, env);
  EXPECT_EQ(refused.Wait(10000), 1);
  EXPECT_NE(refused.Output().find("Network\\KeyFile"), std::string::npos) << refused.Output();

  TChildProcess insecure(ZELSERV_PATH, {"--headless", "--insecure"}, TChildProcess::EOutput::StdoutAndStderr, env);
  EXPECT_FALSE(insecure.LineContaining("listening on *:", 10000).empty()) << insecure.Output();
  EXPECT_NE(insecure.Output().find("WARNING: --insecure"), std::string::npos) << insecure.Output();
  EXPECT_EQ(insecure.Terminate(10000), 0);
}

TEST(PskKeyTest, UnsafeKeyFilesAreRefusedNamingPathAndReason) {
  ScopedConfigHome home;
  const std::string good = home.Path() + "/good.key";
  home.WriteFile("good.key", kServerKey);
  ASSERT_EQ(chmod(good.c_str(), 0600), 0);
  std::string error;
  ASSERT_TRUE(LoadPskFile(good, error)) << error;

  struct Case {
    const char* name;
    std::function<bool(const std::string&)> make;
    const char* reason;
  };
  // WriteFile takes a path relative to home, so the home prefix and its slash are removed first.
  const auto privateFile = [&home](const std::string& name, const std::string& text) {
    home.WriteFile(name.substr(home.Path().size() + 1), text);
    return chmod(name.c_str(), 0600) == 0;
  };
  const std::vector<Case> cases = {
      {"link.key", [&](const std::string& p) { return symlink(good.c_str(), p.c_str()) == 0; }, "symbolic link"},
      {"fifo.key", [](const std::string& p) { return mkfifo(p.c_str(), 0600) == 0; }, "not a regular file"},
      {"folder.key", [](const std::string& p) { return mkdir(p.c_str(), 0700) == 0; }, "not a regular file"},
      {"shared.key",
       [&](const std::string& p) { return privateFile(p, kServerKey) && chmod(p.c_str(), 0640) == 0; },
       "chmod 600"},
      {"large.key",
       [&](const std::string& p) { return privateFile(p, std::string(kPskMaxFileSize, '#') + "\n" + kServerKey); },
       "larger than 4096"},
      {"stranger.key",
       [&](const std::string& p) {
         if (geteuid() != 0) return true;  // only root can give a file away; then it is not read at all
         return privateFile(p, kServerKey) && chown(p.c_str(), 65534, 65534) == 0;
       },
       "another user"},
  };
  for (const Case& c : cases) {
    const std::string path = home.Path() + "/" + c.name;
    ASSERT_TRUE(c.make(path)) << c.name;
    // Without root the stranger case has no file to check, matching the early return in its maker.
    if (geteuid() != 0 && std::string(c.name) == "stranger.key") continue;
    bool missing = true;
    error.clear();
    // missing must stay false, because each of these paths exists. Only none.key below sets it to
    // true.
    EXPECT_FALSE(LoadPskFile(path, error, &missing)) << c.name;
    EXPECT_FALSE(missing) << c.name;
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  bool missing = false;
  EXPECT_FALSE(LoadPskFile(home.Path() + "/none.key", error, &missing));
  EXPECT_TRUE(missing);
}

TEST(SecureStartTest, AnUnsafeKeyFileEndsTheStartAtOnce) {
  const std::vector<std::string> env{"DISPLAY", "WAYLAND_DISPLAY"};
  struct Case {
    const char* name;
    std::function<int(const std::string&, const std::string&)> make;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"fifo", [](const std::string& p, const std::string&) { return mkfifo(p.c_str(), 0600); }, "not a regular file"},
      {"link", [](const std::string& p, const std::string& good) { return symlink(good.c_str(), p.c_str()); },
       "symbolic link"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh home, so the settings and key files from one case cannot affect the
    // next.
    ScopedConfigHome home;
    home.WriteFile("good.key", kServerKey);
    const std::string good = home.Path() + "/good.key";
    ASSERT_EQ(chmod(good.c_str(), 0600), 0);
    const std::string key = home.Path() + "/" + c.name + ".key";
    ASSERT_EQ(c.make(key, good), 0) << c.name;
    home.WriteFile("Veltrona/Zelserv.ini", "[Zelvox]\nA4\\Params\\TCPPort=0\nA4\\Params\\TCPEnabled=1\n"
                                           "[Zelserv]\nNetwork\\KeyFile=" + key + "\n");
    TChildProcess server(ZELSERV_PATH, {"--headless"}, TChildProcess::EOutput::StdoutAndStderr, env);
    // The start must end with status 1 and print the key path followed by ": " and the reason.
    EXPECT_EQ(server.Wait(10000), 1) << c.name << ": " << server.Output();
    EXPECT_NE(server.Output().find(key + ": " ), std::string::npos) << server.Output();
    EXPECT_NE(server.Output().find(c.reason), std::string::npos) << server.Output();
  }
}

TEST(SecureStartTest, NewKeyOnAFreshAccountMakesItsFolder) {
  ScopedConfigHome home;
  TChildProcess newKey(ZELSERV_PATH, {"--new-key"}, TChildProcess::EOutput::StdoutAndStderr,
                       std::vector<std::string>{"DISPLAY", "WAYLAND_DISPLAY"});
  // Run on an empty home, --new-key must create the folder with mode 0700 and a key that loads,
  // and must write no settings file.
  ASSERT_EQ(newKey.Wait(10000), 0) << newKey.Output();
  struct stat folder {};
  ASSERT_EQ(stat((home.Path() + "/Veltrona").c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  std::string error;
  EXPECT_TRUE(LoadPskFile(home.Path() + "/Veltrona/Zelserv.key", error)) << error;
  EXPECT_FALSE(std::filesystem::exists(home.Path() + "/Veltrona/Zelserv.ini")) << "--new-key writes no settings";
}

}  // namespace
}  // namespace zel::test
