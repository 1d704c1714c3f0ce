#include "server/core/Settings.h"

#include <QSettings>
#include <QString>
#include <arpa/inet.h>

#include <climits>
#include <cstdlib>
#include <mutex>

#include "common/ConfigDir.h"
#include "common/Text.h"
#include "server/core/NetFilter.h"

namespace zel {

namespace {

std::mutex gMutex;
TServerSettings gSettings;
bool gInsecure = false;
std::string gCaptureFolder;

const char* const kClassicGroup = "Zelvox/A4/Params";
const char* const kNetworkGroup = "Zelserv/Network";
const char* const kCaptureGroup = "Zelserv/Capture";

QString SettingsFile() { return QString::fromLocal8Bit(UserConfigDir().c_str()) + QStringLiteral("/Veltrona/Zelserv.ini"); }

}  // namespace

std::string SettingsFilePath() { return SettingsFile().toStdString(); }

std::string DefaultKeyFilePath() {
  std::string path = SettingsFilePath();
  return path.substr(0, path.rfind('/') + 1) + "Zelserv.key";
}

std::string EffectiveKeyFile(const TServerSettings& s) {
  return s.KeyFile.empty() ? DefaultKeyFilePath() : s.KeyFile;
}

bool IsLoopbackAddress(const std::string& address) {
  in_addr v4{};
  if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, address.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

std::string CheckNetworkSettings(const TServerSettings& s) {
  if (!s.BindAddress.empty()) {
    in6_addr any{};
    if (inet_pton(AF_INET, s.BindAddress.c_str(), &any) != 1 && inet_pton(AF_INET6, s.BindAddress.c_str(), &any) != 1)
      return "BindAddress: not a numeric IPv4 or IPv6 address: " + s.BindAddress;
  }
  try {
    TNetFilter::Parse(s.AllowedNetworks);
  } catch (const std::exception& e) {
    return std::string("AllowedNetworks: ") + e.what();
  }
  return {};
}

TServerSettings ServerSettings() {
  std::lock_guard lock(gMutex);
  return gSettings;
}

void SetServerSettings(const TServerSettings& value) {
  std::lock_guard lock(gMutex);
  gSettings = value;
}

TServerSettings LoadSettings() {
  TServerSettings s;
  QSettings file(SettingsFile(), QSettings::IniFormat);
  file.beginGroup(kClassicGroup);
  struct Field {
    const char* name;
    int* number;
    bool* flag;
  };
  const Field fields[] = {{"TCPPort", &s.TCPPort, nullptr},
                          {"TCPEnabled", nullptr, &s.TCPEnabled},
                          {"AutoPortClose", nullptr, &s.AutoPortClose},
                          {"AutoRecCancel", nullptr, &s.AutoRecCancel},
                          {"CloseTimeout", &s.CloseTimeout, nullptr}};
  for (const Field& f : fields) {
    if (!file.contains(f.name)) continue;
    bool ok = false;
    const int value = file.value(f.name).toInt(&ok);
    if (!ok) break;  // a value that does not read ends the loading
    if (f.number)
      *f.number = value;
    else
      *f.flag = value != 0;
  }
  file.endGroup();

  file.beginGroup(kNetworkGroup);
  s.BindAddress = file.value("BindAddress", QString()).toString().trimmed().toStdString();
  s.AllowedNetworks = file.value("AllowedNetworks", QString()).toString().trimmed().toStdString();
  s.KeyFile = file.value("KeyFile", QString()).toString().trimmed().toStdString();
  for (auto [name, target] : {std::pair{"MaxConnections", &s.MaxConnections},
                              std::pair{"MaxConnectionsPerAddress", &s.MaxConnectionsPerAddress},
                              std::pair{"MaxLineLength", &s.MaxLineLength}}) {
    bool ok = false;
    const int value = file.value(name).toInt(&ok);
    if (ok && value > 0) *target = value;
  }
  file.endGroup();

  file.beginGroup(kCaptureGroup);
  s.CaptureFolder = file.value("Folder", QString()).toString().trimmed().toStdString();
  s.CapturePorts = file.value("Ports", QString()).toString().trimmed().toStdString();
  for (auto [name, target] : {std::pair{"MaxSizeMB", &s.CaptureMaxSizeMB}, std::pair{"Files", &s.CaptureFiles}}) {
    bool ok = false;
    const int value = file.value(name).toInt(&ok);
    if (ok && value > 0) *target = value;
  }
  file.endGroup();
  return s;
}

void SaveSettings(const TServerSettings& s) {
  QSettings file(SettingsFile(), QSettings::IniFormat);
  file.beginGroup(kClassicGroup);
  file.setValue("TCPPort", s.TCPPort);
  file.setValue("TCPEnabled", s.TCPEnabled ? 1 : 0);
  file.setValue("AutoPortClose", s.AutoPortClose ? 1 : 0);
  file.setValue("AutoRecCancel", s.AutoRecCancel ? 1 : 0);
  file.setValue("CloseTimeout", s.CloseTimeout);
  file.endGroup();
  file.beginGroup(kNetworkGroup);
  file.setValue("BindAddress", QString::fromStdString(s.BindAddress));
  file.setValue("AllowedNetworks", QString::fromStdString(s.AllowedNetworks));
  file.setValue("KeyFile", QString::fromStdString(s.KeyFile));
  file.setValue("MaxConnections", s.MaxConnections);
  file.setValue("MaxConnectionsPerAddress", s.MaxConnectionsPerAddress);
  file.setValue("MaxLineLength", s.MaxLineLength);
  file.endGroup();
  file.sync();
}

TServerSettings SettingsFromCommandLine(const std::vector<std::string>& args) {
  TServerSettings s;
  for (const std::string& arg : args) {
    if (arg.size() < 2) continue;
    const std::string_view rest = std::string_view(arg).substr(2);
    std::optional<std::int64_t> n;
    switch (arg[1]) {
      case 'a':
        s.AutoPortClose = true;
        break;
      case 'r':
        s.AutoRecCancel = true;
        break;
      case 'p':
        // Seconds; a value that would not fit in ms is taken as "not a number".
        n = ParseInt(rest);
        if (!n || *n < 0 || *n > INT_MAX / 1000) n = 10;
        s.CloseTimeout = static_cast<int>(*n * 1000);
        break;
      case 't':
        n = ParseInt(rest);
        if (!n || *n < INT_MIN || *n > INT_MAX) n = 211;
        s.TCPPort = static_cast<int>(*n);
        s.TCPEnabled = s.TCPPort != 0;
        break;
      default:
        break;
    }
  }
  return s;
}

void SetInsecureSwitch(bool value) {
  std::lock_guard lock(gMutex);
  gInsecure = value;
}

void SetCaptureSwitch(const std::string& folder) {
  std::lock_guard lock(gMutex);
  gCaptureFolder = folder;
}

TServerSettings StartupSettings(const std::vector<std::string>& switches) {
  TServerSettings stored = LoadSettings();
  {
    std::lock_guard lock(gMutex);
    stored.Insecure = gInsecure;
    if (!gCaptureFolder.empty()) stored.CaptureFolder = gCaptureFolder;
  }
  if (switches.empty()) return stored;
  TServerSettings s = SettingsFromCommandLine(switches);
  s.Insecure = stored.Insecure;
  s.BindAddress = stored.BindAddress;
  s.AllowedNetworks = stored.AllowedNetworks;
  s.MaxConnections = stored.MaxConnections;
  s.MaxConnectionsPerAddress = stored.MaxConnectionsPerAddress;
  s.KeyFile = stored.KeyFile;
  s.MaxLineLength = stored.MaxLineLength;
  s.CaptureFolder = stored.CaptureFolder;
  s.CapturePorts = stored.CapturePorts;
  s.CaptureMaxSizeMB = stored.CaptureMaxSizeMB;
  s.CaptureFiles = stored.CaptureFiles;
  return s;
}

}  // namespace zel
