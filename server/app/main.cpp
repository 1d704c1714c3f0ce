// zelserv: shares the registers on this machine's serial ports with clients
// over TCP.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/Translate.h"
#include "common/tls/PskKey.h"
#include "server/app/Headless.h"
#include "server/core/KeyRing.h"
#include "server/core/Settings.h"
#ifdef ZEL_SERVER_WINDOW
#include "server/gui/WindowApp.h"
#endif

namespace {

// Only printed, by --help. None of the parsing below reads this text, so any change to the
// switches must be repeated here by hand.
const char kUsage[] =
    "Usage: zelserv [--headless] [--insecure] [--capture DIR] [/t<port>] [/a] [/p<seconds>] [/r]\n"
    "       zelserv --new-key [NAME [--admin] [--ports LIST]]\n"
    "Shares fiscal registers on serial ports with clients over TCP (JSON-RPC 2.0).\n"
    "\n"
    "  --headless   serve without a window (also the default without a display)\n"
    "  --new-key    write a fresh access key to the key file and end; with NAME,\n"
    "               a key of its own for one client, in the key folder beside\n"
    "               the key file (NAME.key); --admin allows it the administrator\n"
    "               members, --ports 1,3-5 only these COM numbers. Removing the\n"
    "               file revokes the key at once\n"
    "  --insecure   serve a non-loopback address without an access key (warns on\n"
    "               every start: anyone who reaches the port uses the registers)\n"
    "  --capture DIR  record every frame of each port into DIR/COM<N>.pcapng\n"
    "               (group [Zelserv] Capture\\Folder; see Capture\\Ports, MaxSizeMB, Files)\n"
    "  --help       show this text\n"
    "  --version    show the version\n"
    "  /t<port>     listen on TCP port <port> (211 when omitted; /t0 turns TCP off)\n"
    "  /a           unlock a port after its inactivity timeout\n"
    "  /p<seconds>  inactivity timeout (10 when omitted)\n"
    "  /r           cancel a receipt left open when the timeout expires\n"
    "\n"
    "With any of the /-switches (or -Embedding) the settings are those switches;\n"
    "without, they come from $XDG_CONFIG_HOME/Veltrona/Zelserv.ini. Either way they\n"
    "are saved there. Stop with SIGTERM or SIGINT.\n"
    "\n"
    "What is exposed: with TCP on, every client that reaches the port can open\n"
    "the serial ports and send any command to the registers. Restrict it in the\n"
    "settings file, group [Zelserv]:\n"
    "  Network\\BindAddress      the address to listen on; 127.0.0.1 (this machine\n"
    "                           only) needs no key; empty means every address\n"
    "  Network\\AllowedNetworks  client networks let in, e.g. 192.168.10.0/24\n"
    "  Network\\KeyFile          the access key (default Zelserv.key beside the\n"
    "                           settings file); required on any other address:\n"
    "                           clients then connect over TLS with the same key\n";

// Makes the missing folders above the key file, each readable by this user
// only (a fresh account has no settings folder yet).
bool MakeKeyFolder(const std::string& keyFile, std::string& error) {
  // A bare file name, or a file in the root such as "/Zelserv.key", needs no folder.
  const std::size_t slash = keyFile.rfind('/');
  if (slash == std::string::npos || slash == 0) return true;
  const std::string folder = keyFile.substr(0, slash);
  // Makes each prefix up to a slash, starting the search at 1 so the root's own slash is not a
  // prefix. "/a/b/k.key" makes "/a", then "/a/b"; "a/b/k.key" makes "a", then "a/b". EEXIST is
  // accepted, so folders that already exist pass. The 0700 mode applies only to folders made here,
  // and is further limited by the umask.
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = part + ": " + std::strerror(errno);
      return false;
    }
    // The last pass, with end at npos, made the whole folder.
    if (end == std::string::npos) return true;
  }
}

}  // namespace

// Arguments are read in one pass. --help, --version and --new-key end the program at once, so
// anything after them is never treated as a server switch. Arguments not recognised here are
// passed on unchanged in switches.
int main(int argc, char** argv) {
  zel::SetTextDomain("Zelserv");
  zel::SetLanguage("");
  bool headless = false;
  std::vector<std::string> switches;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("zelserv %s\n", ZEL_VERSION);
      return 0;
    }
    // --new-key takes every remaining argument. It returns 2 for a usage error, 1 for a settings
    // or file error, and 0 on success.
    if (arg == "--new-key") {
      std::string name, ports;
      bool admin = false;
      // The first word not starting with "-" is NAME; a second such word is an error. "--ports"
      // with no value after it also falls through to the error branch.
      for (int j = i + 1; j < argc; ++j) {
        const std::string option = argv[j];
        if (option == "--admin")
          admin = true;
        else if (option == "--ports" && j + 1 < argc)
          ports = argv[++j];
        else if (name.empty() && option.rfind("-", 0) != 0)
          name = option;
        else {
          std::fprintf(stderr, "zelserv: --new-key: unknown option %s\n", option.c_str());
          return 2;
        }
      }
      // Without NAME the key goes to the settings key file, which accepts neither flag.
      if (name.empty() && (admin || !ports.empty())) {
        std::fputs("zelserv: --admin and --ports go with a key NAME\n", stderr);
        return 2;
      }
      zel::TServerSettings settings;
      try {
        // The settings are loaded so the key file path follows Network\KeyFile.
        settings = zel::LoadSettings();
      } catch (const zel::ESettingsError& e) {
        std::fprintf(stderr, "zelserv: %s\n", e.what());
        return 1;
      }
      const std::string keyFile = zel::EffectiveKeyFile(settings);
      // Example: key file "/x/Zelserv.key" and NAME "till1" give "/x/Zelserv.keys/till1.key".
      const std::string path = name.empty() ? keyFile : zel::KeyFolderOf(keyFile) + "/" + name + ".key";
      std::string error;
      // The name is checked before any folder is made, so a bad name leaves nothing on disk.
      if (!name.empty() && !zel::ValidKeyName(name)) {
        std::fprintf(stderr, "zelserv: bad key name \"%s\" (letters, digits, . _ -)\n", name.c_str());
        return 2;
      }
      // CreatePskFile runs only once the folders exist; each step reports through error.
      if (!MakeKeyFolder(path, error) || !zel::CreatePskFile(path, error, name, admin, ports)) {
        std::fprintf(stderr, "zelserv: %s\n", error.c_str());
        return 1;
      }
      if (name.empty())
        std::printf("zelserv: new access key in %s; give each client a copy (mode 600)\n", path.c_str());
      else
        std::printf("zelserv: new access key \"%s\" in %s; give that client a copy (mode 600) as its key file\n",
                    name.c_str(), path.c_str());
      return 0;
    }
    // "--capture" as the last argument has no value and is passed on as a plain switch.
    // "--capture=DIR" drops its ten-character prefix.
    if (arg == "--capture" && i + 1 < argc)
      zel::SetCaptureSwitch(argv[++i]);
    else if (arg.rfind("--capture=", 0) == 0)
      zel::SetCaptureSwitch(arg.substr(10));
    else if (arg == "--insecure")
      zel::SetInsecureSwitch(true);
    else if (arg == "--headless")
      headless = true;
    else
      switches.push_back(arg);
  }
#ifdef ZEL_SERVER_WINDOW
  if (!headless && zel::srv::DisplayAvailable()) return zel::srv::RunWindow(argc, argv, switches);
#else
  // The window is a program of its own (zelserv-gui), so that the service
  // needs no GUI libraries; on a desktop this program hands over to it.
  const bool display = (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) ||
                       (std::getenv("WAYLAND_DISPLAY") && *std::getenv("WAYLAND_DISPLAY"));
  if (!headless && display) {
    char self[4096];
    // One byte is kept free, and the result is used by length, since readlink does not end the
    // text with a zero.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string window = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string();
    // If readlink failed, the empty path becomes the bare "zelserv-gui", since rfind's npos plus 1
    // is 0. The test below rejects that, so PATH is never searched.
    window = window.substr(0, window.rfind('/') + 1) + "zelserv-gui";
    if (!window.empty() && window[0] == '/' && access(window.c_str(), X_OK) == 0) {
      // The window program gets its own path as argv[0]. execv returns only on failure, which
      // falls through to the message.
      argv[0] = window.data();
      execv(window.c_str(), argv);
    }
    std::fputs("zelserv: the main window is not installed (package zelserv-gui); serving headless\n", stderr);
  }
#endif
  return zel::srv::RunHeadless(switches);
}
