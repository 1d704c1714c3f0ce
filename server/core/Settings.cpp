/*
 * Moves the server settings between process-wide state guarded by one mutex, an INI file in the
 * user's configuration folder, and the command line. LoadSettings reads the file and throws
 * ESettingsError on a number that does not read or lies out of range. SaveSettings writes through
 * a temporary copy and returns an error text instead of throwing. StartupSettings joins the file
 * with the switches set earlier by SetInsecureSwitch and SetCaptureSwitch and with command-line
 * switches; those switches replace only the classic values and keep the network and capture values
 * from the file.
 */
#include "server/core/Settings.h"

#include <QSettings>
#include <QString>
#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <mutex>

#include "common/ConfigDir.h"
#include "common/Text.h"
#include "server/core/NetFilter.h"

namespace zel {

namespace {

// Guards gSettings and the two switch values; every accessor copies them under it.
std::mutex gMutex;
TServerSettings gSettings;
// Set by the switch setters and read only by StartupSettings, so those setters must run before it.
bool gInsecure = false;
std::string gCaptureFolder;

const char* const kClassicGroup = "Zelvox/A4/Params";
const char* const kNetworkGroup = "Zelserv/Network";
const char* const kCaptureGroup = "Zelserv/Capture";

QString SettingsFile() { return QString::fromLocal8Bit(UserConfigDir().c_str()) + QStringLiteral("/Veltrona/Zelserv.ini"); }

}  // namespace

std::string SettingsFilePath() { return SettingsFile().toStdString(); }

// rfind('/') + 1 keeps the trailing slash, so the key file sits beside Zelserv.ini. A path with no
// slash gives npos + 1 = 0 and plain "Zelserv.key".
std::string DefaultKeyFilePath() {
  std::string path = SettingsFilePath();
  return path.substr(0, path.rfind('/') + 1) + "Zelserv.key";
}

std::string EffectiveKeyFile(const TServerSettings& s) {
  // An empty KeyFile in the settings means the default path.
  return s.KeyFile.empty() ? DefaultKeyFilePath() : s.KeyFile;
}

bool IsLoopbackAddress(const std::string& address) {
  in_addr v4{};
  if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, address.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

// Returns the first problem as text, or empty when both values pass. An empty BindAddress passes.
std::string CheckNetworkSettings(const TServerSettings& s) {
  if (!s.BindAddress.empty()) {
    // Large enough for either family's result, which is only tested and then dropped.
    in6_addr any{};
    if (inet_pton(AF_INET, s.BindAddress.c_str(), &any) != 1 && inet_pton(AF_INET6, s.BindAddress.c_str(), &any) != 1)
      return "BindAddress: not a numeric IPv4 or IPv6 address: " + s.BindAddress;
  }
  try {
    // Parsed only as a check; the parser's exception text becomes the message.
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

namespace {

// Reads one whole number in [low, high]; a value that does not read or lies
// outside refuses the file, naming the setting as the file spells it.
void ReadNumber(QSettings& file, const char* group, const char* key, long long low, long long high, int& target) {
  // A missing key returns at once and leaves target as it was, so the default in TServerSettings
  // stands.
  const QString name = QString::fromLatin1(group) + QLatin1Char('/') + QString::fromLatin1(key);
  if (!file.contains(name)) return;
  const QString text = file.value(name).toString().trimmed();
  const std::optional<std::int64_t> value = ParseInt(text.toStdString());
  // Messages spell the key with backslashes, such as Zelvox\A4\Params\TCPPort.
  std::string where = std::string(group) + "/" + key;
  std::replace(where.begin(), where.end(), '/', '\\');
  if (!value)
    throw ESettingsError("setting " + where + ": \"" + text.toStdString() + "\" is not a whole number");
  if (*value < low || *value > high)
    throw ESettingsError("setting " + where + ": " + text.toStdString() + " is out of range " +
                         std::to_string(low) + ".." + std::to_string(high));
  // Every caller's bounds lie within int, so the cast keeps the value.
  target = static_cast<int>(*value);
}

void ReadFlag(QSettings& file, const char* group, const char* key, bool& target) {
  // Any whole number is accepted and any nonzero value is true, so 2 reads as true. A missing key
  // keeps target.
  int value = target ? 1 : 0;
  ReadNumber(file, group, key, INT_MIN, INT_MAX, value);
  target = value != 0;
}

// A limit: a whole number; zero or less keeps the default.
void ReadLimit(QSettings& file, const char* group, const char* key, int& target) {
  // A missing key leaves 0, which keeps the default just as -5 does.
  int value = 0;
  ReadNumber(file, group, key, INT_MIN, INT_MAX, value);
  if (value > 0) target = value;
}

}  // namespace

TServerSettings LoadSettings() {
  TServerSettings s;
  QSettings file(SettingsFile(), QSettings::IniFormat);
  // Only a read error stops the load. For a file that does not exist, QSettings reports NoError
  // and every value keeps its default.
  if (file.status() != QSettings::NoError)
    throw ESettingsError("settings file " + SettingsFilePath() + " cannot be read");
  // TCPPort is bounded to 0..65535 and CloseTimeout to 0..INT_MAX; the flags accept any whole
  // number.
  ReadNumber(file, kClassicGroup, "TCPPort", 0, 65535, s.TCPPort);
  ReadFlag(file, kClassicGroup, "TCPEnabled", s.TCPEnabled);
  ReadFlag(file, kClassicGroup, "AutoPortClose", s.AutoPortClose);
  ReadFlag(file, kClassicGroup, "AutoRecCancel", s.AutoRecCancel);
  ReadNumber(file, kClassicGroup, "CloseTimeout", 0, INT_MAX, s.CloseTimeout);

  // Text values are read inside their group and trimmed, and missing keys give empty text. The
  // numbers are read after endGroup because ReadNumber builds the full key itself.
  file.beginGroup(kNetworkGroup);
  s.BindAddress = file.value("BindAddress", QString()).toString().trimmed().toStdString();
  s.AllowedNetworks = file.value("AllowedNetworks", QString()).toString().trimmed().toStdString();
  s.KeyFile = file.value("KeyFile", QString()).toString().trimmed().toStdString();
  file.endGroup();
  ReadLimit(file, kNetworkGroup, "MaxConnections", s.MaxConnections);
  ReadLimit(file, kNetworkGroup, "MaxConnectionsPerAddress", s.MaxConnectionsPerAddress);
  ReadLimit(file, kNetworkGroup, "MaxLineLength", s.MaxLineLength);

  file.beginGroup(kCaptureGroup);
  s.CaptureFolder = file.value("Folder", QString()).toString().trimmed().toStdString();
  s.CapturePorts = file.value("Ports", QString()).toString().trimmed().toStdString();
  file.endGroup();
  ReadLimit(file, kCaptureGroup, "MaxSizeMB", s.CaptureMaxSizeMB);
  ReadLimit(file, kCaptureGroup, "Files", s.CaptureFiles);
  return s;
}

std::string SaveSettings(const TServerSettings& s) {
  const std::string path = SettingsFilePath();
  // Errors from create_directories are ignored here; a folder that is still missing makes mkstemp
  // fail below, and that reason is reported.
  const std::string folder = path.substr(0, path.rfind('/'));
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The values go into a copy beside the file, which then replaces it in one
  // rename: a failed write leaves the old file as it was.
  std::string temp = path + ".XXXXXX";
  // mkstemp replaces the six X characters with a unique name and creates that file. temp then
  // holds the name that rename and unlink use.
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return "cannot save the settings to " + path + ": " + std::strerror(errno);
  struct stat old {};
  // The copy takes the old file's permission bits, or 0644 for a new file, so the rename does not
  // change who may read the settings.
  const bool existed = ::stat(path.c_str(), &old) == 0;
  std::string reason;
  bool ok = ::fchmod(fd, existed ? (old.st_mode & 07777) : 0644) == 0;
  // The old contents go into the copy first, so QSettings below keeps every key this function does
  // not set, such as those of the capture group.
  if (ok && existed) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ok = !in.bad() && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  if (!ok) reason = std::strerror(errno);
  ::close(fd);
  if (ok) {
    QSettings file(QString::fromLocal8Bit(temp.c_str()), QSettings::IniFormat);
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
    // sync writes the copy now; its status is the only sign that the write failed.
    file.sync();
    ok = file.status() == QSettings::NoError;
    if (!ok) reason = "the values cannot be written";
  }
  if (ok) {
    // fsync through a fresh descriptor puts the new contents on disk before the rename, so a crash
    // cannot leave the file renamed but empty.
    const int sync = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    ok = sync >= 0 && ::fsync(sync) == 0;
    if (!ok) reason = std::strerror(errno);
    if (sync >= 0) ::close(sync);
  }
  if (ok) {
    // rename replaces the file in one step; on success an empty text reports no error.
    if (::rename(temp.c_str(), path.c_str()) == 0) return {};
    reason = std::strerror(errno);
  }
  ::unlink(temp.c_str());
  // Reached after any failure that follows mkstemp, once the copy has been removed.
  return "cannot save the settings to " + path + ": " + reason;
}

// Reads each switch by its second character, so "/a" and "-a" act alike, and takes the value
// directly after it, as in "-t4000". Unknown switches and one-character arguments are skipped.
// Values no switch sets keep the TServerSettings defaults, not the file's.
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
        // -p30 gives 30000 ms. A value that does not read, or is negative, or is over INT_MAX/1000
        // (2147483), falls back to 10 s.
        if (!n || *n < 0 || *n > INT_MAX / 1000) n = 10;
        s.CloseTimeout = static_cast<int>(*n * 1000);
        break;
      case 't':
        n = ParseInt(rest);
        // A value that does not read, or does not fit in int, gives port 211. -t0 turns TCP off.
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
  // An ESettingsError from LoadSettings propagates, even when switches would replace the values it
  // read.
  TServerSettings stored = LoadSettings();
  {
    std::lock_guard lock(gMutex);
    stored.Insecure = gInsecure;
    // A capture folder from the switch overrides the file's; an empty one leaves the file's in
    // place.
    if (!gCaptureFolder.empty()) stored.CaptureFolder = gCaptureFolder;
  }
  if (switches.empty()) return stored;
  // With switches present, the classic values come only from the switches and their defaults;
  // everything else is copied from the file and the switches set earlier.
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
