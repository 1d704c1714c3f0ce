#pragma once
// Process-wide server settings, stored per user in an INI file
// ($XDG_CONFIG_HOME/Veltrona/Zelserv.ini, group "Zelvox/A4/Params").
#include <stdexcept>
#include <string>
#include <vector>

namespace zel {

struct TServerSettings {
  // The five classic settings (group "Zelvox/A4/Params").
  int TCPPort = 211;
  bool TCPEnabled = false;
  bool AutoPortClose = false;
  bool AutoRecCancel = false;
  int CloseTimeout = 10000;  // ms
  // Network hardening (group "Zelserv/Network"); always read from the file.
  std::string BindAddress;       // empty: every local address
  std::string AllowedNetworks;   // comma-separated CIDR list; empty: everyone
  int MaxConnections = 64;
  int MaxConnectionsPerAddress = 16;  // live connections from one client address
  int MaxLineLength = 65536;     // bytes of one request line
  // Access key file of the TCP service (PskKey.h); empty: KeyFile beside the
  // settings file. Needed when BindAddress is not a loopback address.
  std::string KeyFile;
  // --insecure: serve a non-loopback address without a key (never stored).
  bool Insecure = false;
  // Captures (group "Zelserv/Capture", read from the file only; --capture DIR
  // sets the folder for one run): each port's frames go to
  // <CaptureFolder>/COM<N>.pcapng, which at CaptureMaxSizeMB becomes
  // COM<N>.1.pcapng (the older ones move up, CaptureFiles of them are kept).
  std::string CaptureFolder;  // empty: no captures
  std::string CapturePorts;   // COM numbers, comma-separated; empty: every port
  int CaptureMaxSizeMB = 16;
  int CaptureFiles = 5;

  bool operator==(const TServerSettings&) const = default;
};

// The settings file and the key file used when KeyFile is empty.
std::string SettingsFilePath();
std::string DefaultKeyFilePath();
// The key file the server uses: KeyFile, or the default beside the settings.
std::string EffectiveKeyFile(const TServerSettings& s);
// True for an address that only this machine can reach (127.0.0.0/8, ::1);
// false for an empty one (every address).
bool IsLoopbackAddress(const std::string& address);
// The network group checked as the settings file and the window accept it:
// empty when good, else the message naming the bad setting.
std::string CheckNetworkSettings(const TServerSettings& s);

// The current process-wide settings (thread-safe copy in and out).
TServerSettings ServerSettings();
void SetServerSettings(const TServerSettings& value);

// A settings file that cannot be used: the message names the setting
// (group\key) and its bad value.
class ESettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Defaults, then the stored values; a value that does not read as a number or
// lies outside its range throws ESettingsError (a limit of the network and
// capture groups that is zero or less keeps its default).
TServerSettings LoadSettings();
// Writes the five classic values and the network group through a temporary
// file in the same folder and a rename; "" when saved, else the reason.
std::string SaveSettings(const TServerSettings& value);
// Defaults changed by the switches /a, /r, /p<sec>, /t<port> (second
// character decides, case-sensitive; anything else is ignored).
TServerSettings SettingsFromCommandLine(const std::vector<std::string>& args);
// The --insecure switch of this run; StartupSettings copies it into Insecure.
void SetInsecureSwitch(bool value);
// The --capture folder of this run ("" for none); StartupSettings puts it in CaptureFolder.
void SetCaptureSwitch(const std::string& folder);
// Start-up settings of the program and its window: the switches when there is
// any, else the stored ones; the network group always comes from the file.
TServerSettings StartupSettings(const std::vector<std::string>& switches);

}  // namespace zel
