/*
 * Turns the emulator's command-line words into a TEmuOptions through one table of rows, each
 * holding an option name, its value placeholder (or none for a switch), its help text and a
 * setter. ParseEmuOptions looks each word up in that table and lets the row's setter check and
 * store the value. EmuUsage prints the same table in the same order, so adding a row adds both the
 * option and its help line. Options that depend on one another are checked only after every word
 * is read, so the order of the words does not matter.
 */
#include "emulator/app/EmuOptions.h"

#include <functional>
#include <stdexcept>

#include "common/Text.h"
#include "emulator/model/variants/Variant.h"

namespace zel::emu {
namespace {

// Any value ParseInt cannot read, or one outside min..max, throws with the option's name and the
// accepted range. For example, "--com 0" fails because 0 is below 1.
std::int64_t Number(const std::string& option, const std::string& text, std::int64_t min, std::int64_t max) {
  const std::optional<std::int64_t> v = ParseInt(text);
  if (!v || *v < min || *v > max)
    throw std::invalid_argument(option + " takes a number from " + std::to_string(min) + " to " + std::to_string(max) +
                                ", not \"" + text + "\"");
  return *v;
}

// A dotted IPv4 address: four numbers 0..255.
std::string Address(const std::string& option, const std::string& text) {
  // The list starts with one empty part and each dot opens another, so "1.2.3" gives three parts
  // and "1..2.3" gives an empty part.
  std::vector<std::string> parts{""};
  for (char c : text) {
    if (c == '.') parts.emplace_back();
    else parts.back() += c;
  }
  bool good = parts.size() == 4;
  for (const std::string& p : parts) {
    const std::optional<std::int64_t> v = ParseInt(p);
    good = good && !p.empty() && p.size() <= 3 && p.find_first_not_of("0123456789") == std::string::npos && v && *v <= 255;
  }
  if (!good) throw std::invalid_argument(option + " takes an IPv4 address, not \"" + text + "\"");
  return text;
}

// The setter is given the option name as typed before any "=", so error messages quote what the
// user wrote.
struct TOptionRow {
  const char* name;
  // A null arg marks a switch; ParseEmuOptions refuses any "=value" for it.
  const char* arg;   // nullptr: a switch
  const char* help;
  // Setters for repeatable options append to a vector; all the others assign, so the last
  // occurrence wins.
  std::function<void(TEmuOptions&, const std::string& name, const std::string& value)> set;
};

const std::vector<TOptionRow>& Rows() {
  using O = TEmuOptions;
  using S = const std::string&;
  // The static table is built on first use and shared by ParseEmuOptions and EmuUsage.
  static const std::vector<TOptionRow> rows = {
      {"--com", "N", "serve a pty linked as COM N", [](O& o, S n, S v) { o.comNumber = static_cast<int>(Number(n, v, 1, 255)); }},
      {"--scanner-com", "N", "serve the virtual marking scanner on a pty linked as COM N", [](O& o, S n, S v) { o.scannerComNumber = static_cast<int>(Number(n, v, 1, 255)); }},
      {"--km-server-fault", "CODE", "goods-tracking server: 0 answers, 255 silent, 32 refuses", [](O& o, S n, S v) { o.markingServerFault = static_cast<int>(Number(n, v, 0, 255)); }},
      {"--km-server-reason", "N", "the reason the goods-tracking server gives with 32", [](O& o, S n, S v) { o.markingServerReason = static_cast<int>(Number(n, v, 0, 255)); }},
      {"--pty", nullptr, "serve a pty without a COM link (its path is printed)", [](O& o, S, S) { o.pty = true; }},
      {"--tcp", "PORT", "serve TCP on PORT (0 = any free port; printed)", [](O& o, S n, S v) { o.tcpPort = static_cast<int>(Number(n, v, 0, 65535)); }},
      {"--listen", "ADDR", "TCP listen address (default 127.0.0.1)", [](O& o, S, S v) { o.listenAddress = v; }},
      {"--protocol", "N", "0 ENQ framing (default), 1 numbered frames, 2 multichannel", [](O& o, S n, S v) { o.protocolType = static_cast<int>(Number(n, v, 0, 2)); }},
      {"--baud", "RATE", "pace the bytes at RATE bit/s (0 = no pacing)", [](O& o, S n, S v) { o.baudRate = static_cast<int>(Number(n, v, 0, 4000000)); }},
      {"--strict-baud", nullptr, "answer on the pty only while the host's line speed is the --baud rate", [](O& o, S, S) { o.strictBaud = true; }},
      {"--announce", "IFACE", "UDP announcements on port 16327: \"lo\" to 127.0.0.1, else broadcast on IFACE", [](O& o, S, S v) { o.announce = true; o.announceInterface = v; }},
      {"--announce-interval", "MS", "time between announcements (default 1000)", [](O& o, S n, S v) { o.announceIntervalMs = static_cast<int>(Number(n, v, 10, 3600000)); }},
      {"--announce-port", "PORT", "UDP port the announcements go to (default 16327)", [](O& o, S n, S v) { o.announcePort = static_cast<int>(Number(n, v, 1, 65535)); }},
      {"--serial", "DIGITS", "serial number of a register that has none yet (default 0012345678, \"none\" for none)", [](O& o, S, S v) { o.serial = v; }},
      {"--model-id", "N", "model id (default 17; a saved state keeps its own)", [](O& o, S n, S v) { o.modelId = static_cast<int>(Number(n, v, 0, 255)); }},
      {"--firmware-date", "YYYY-MM-DD", "date of the register's firmware", [](O& o, S n, S v) {
         // The date must be ten characters of digits and dashes, with dashes at positions 4 and 7.
         // The month is then checked as 1..12 and the day as 1..31.
         const bool shape = v.size() == 10 && v[4] == '-' && v[7] == '-' &&
                            v.find_first_not_of("0123456789-") == std::string::npos;
         if (!shape) throw std::invalid_argument(n + " takes a date as YYYY-MM-DD, not \"" + v + "\"");
         // Number is called here only for its check, and its result is discarded; the date is
         // stored as the text given.
         Number(n + " (month)", v.substr(5, 2), 1, 12);
         Number(n + " (day)", v.substr(8, 2), 1, 31);
         o.firmwareDate = v;
       }},
      {"--variant", "NAME", "the model: fn (default), pre-fn, belarus, tajikistan or fn-table25; a saved state keeps its own (see docs/emulator-variants.md)", [](O& o, S n, S v) {
         // An unknown name lists every accepted name. The variant's enum value is stored as an
         // int.
         const auto variant = VariantByName(v);
         if (!variant) throw std::invalid_argument(n + " takes one of " + VariantNames() + ", not \"" + v + "\"");
         o.variant = static_cast<int>(*variant);
       }},
      {"--cash-core", nullptr, "behave as a cash-core model (model parameter 28)", [](O& o, S, S) { o.cashCore = true; }},
      {"--state", "FILE", "load the state from FILE and keep it there", [](O& o, S, S v) { o.stateFile = v; }},
      {"--tape", "FILE", "append the paper tape to FILE as text", [](O& o, S, S v) { o.tapeFile = v; }},
      {"--capture", "FILE", "record every frame both ways on every line into FILE (pcapng; see docs/captures.md)", [](O& o, S, S v) { o.captureFile = v; }},
      {"--tape-png", "FILE", "draw the receipt tape into FILE (PNG) after every cut and at exit; paper FILE already holds stays at its top", [](O& o, S, S v) { o.tapePng = v; }},
      {"--ofd-pace", "N", "documents the OFD confirms per second (default 1, 0 = none)", [](O& o, S n, S v) { o.ofdPace = static_cast<double>(Number(n, v, 0, 1000)); }},
      {"--ofd-hold", nullptr, "hold the OFD exchange: nothing is sent until SIGUSR2", [](O& o, S, S) { o.ofdHold = true; }},
      {"--ofd-error", "CODE", "the OFD refuses every document with CODE 1..6 (table 20 shows it)", [](O& o, S n, S v) { o.ofdError = static_cast<int>(Number(n, v, 0, 6)); }},
      {"--dhcp-state", "N", "DHCP state table 16 reports (default 10 = address obtained)", [](O& o, S n, S v) { o.dhcpState = static_cast<int>(Number(n, v, 0, 255)); }},
      {"--wifi-lease", "A.B.C.D", "address the Wi-Fi interface gets by DHCP, e.g. 127.0.0.1 (same state and delay as table 16; default: the listening address, 127.0.0.1 when listening on all)", [](O& o, S n, S v) { o.wifiLease = Address(n, v); }},
      {"--dhcp-delay", "MS", "time after a restart until the DHCP state is reached (default 0)", [](O& o, S n, S v) { o.dhcpDelayMs = static_cast<int>(Number(n, v, 0, 3600000)); }},
      {"--restart-required", nullptr, "network settings written take effect only at a restart (SIGUSR1 restarts)", [](O& o, S, S) { o.restartRequired = true; }},
      {"--drop-byte", "N", "lose the host's byte N (0 = the first; repeatable)", [](O& o, S n, S v) { o.dropBytes.push_back(static_cast<std::uint64_t>(Number(n, v, 0, INT64_MAX))); }},
      {"--corrupt-byte", "N", "corrupt the register's byte N (0 = the first; repeatable)", [](O& o, S n, S v) { o.corruptBytes.push_back(static_cast<std::uint64_t>(Number(n, v, 0, INT64_MAX))); }},
      {"--nak", "N", "answer the first N command frames with NAK (ENQ framing)", [](O& o, S n, S v) { o.nakCount = static_cast<int>(Number(n, v, 0, 1000000)); }},
      {"--silence", "N", "give no reaction at all to the first N commands", [](O& o, S n, S v) { o.silentCommands = static_cast<int>(Number(n, v, 0, 1000000)); }},
      {"--mute-command", "METHOD", "never answer the device command of METHOD, e.g. ReadSerialNumber (repeatable)", [](O& o, S, S v) { o.mutedCommands.push_back(v); }},
      {"--unplug-after", "N", "unplug (close every line) after N commands", [](O& o, S n, S v) { o.unplugAfter = static_cast<int>(Number(n, v, 1, 1000000)); }},
      {"--busy", "N", "answer the first N commands (status reads excepted) busy", [](O& o, S n, S v) { o.busyCount = static_cast<int>(Number(n, v, 0, 1000000)); }},
      {"--busy-code", "CODE", "80 still printing (default) or 75 print buffer full", [](O& o, S n, S v) {
         // The range check runs from kPrintBufferFull to kPrinting, and IsBusy then refuses any
         // value in between that it does not count as a busy code.
         o.busyCode = static_cast<int>(Number(n, v, result::kPrintBufferFull, result::kPrinting));
         if (!result::IsBusy(o.busyCode)) throw std::invalid_argument(n + " takes 80 or 75");
       }},
      {"--busy-command", "METHOD", "give the --busy answers only to METHOD, e.g. FNBuildRegistrationReport (repeatable)", [](O& o, S, S v) { o.busyCommands.push_back(v); }},
      {"--replace-fn", "SERIAL", "put a fresh fiscal storage with SERIAL (up to 16 digits) in at start; the tables stay", [](O& o, S n, S v) {
         // The serial is kept as text, so leading zeros stay.
         if (!IsDigits(v) || v.size() > 16)
           throw std::invalid_argument(n + " takes up to 16 digits, not \"" + v + "\"");
         o.replaceFn = v;
       }},
      {"--help", nullptr, "show this text", [](O& o, S, S) { o.help = true; }},
      {"--version", nullptr, "show the version", [](O& o, S, S) { o.version = true; }},
  };
  return rows;
}

}  // namespace

// "--name=value" and "--name value" are the same: "--com=5" and "--com 5" both set comNumber to 5.
// The name is split at the first '=', so the value may contain further '=' characters.
TEmuOptions ParseEmuOptions(const std::vector<std::string>& args) {
  TEmuOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    const bool inlineValue = name.find('=') != std::string::npos;
    if (inlineValue) {
      value = name.substr(name.find('=') + 1);
      name.resize(name.find('='));
    }
    const TOptionRow* row = nullptr;
    // Names are matched exactly, with no abbreviations; an unmatched name, or a stray non-option
    // word, throws.
    for (const auto& r : Rows())
      if (name == r.name) row = &r;
    if (!row) throw std::invalid_argument("unknown option " + name + " (see --help)");
    // The next word is taken as the value whatever it looks like, so "--state --pty" sets
    // stateFile to "--pty".
    if (row->arg && !inlineValue) {
      if (i + 1 >= args.size()) throw std::invalid_argument(name + " needs " + row->arg);
      value = args[++i];
    } else if (!row->arg && inlineValue) {
      throw std::invalid_argument(name + " takes no value");
    }
    row->set(o, name, value);
  }
  // tcpPort is optional, so "--tcp 0" counts as serving even though the port number is zero. Only
  // --help or --version lets a run serve nothing.
  if (!o.help && !o.version && o.comNumber == 0 && !o.pty && !o.tcpPort)
    throw std::invalid_argument("nothing to serve: give --com N, --pty or --tcp PORT");
  // Strict speed checking compares the host's setting against the --baud rate, so it needs one
  // above zero.
  if (o.strictBaud && o.baudRate <= 0) throw std::invalid_argument("--strict-baud needs --baud RATE");
  // The announcements carry the TCP port, so they need --tcp.
  if (o.announce && !o.tcpPort) throw std::invalid_argument("--announce names the TCP port: give --tcp PORT too");
  return o;
}

// Each row's name and placeholder are padded to 28 columns before one space and the help text. For
// example, "  --announce-interval MS" is 24 characters and gets four spaces of padding. Longer
// entries get just the single space.
std::string EmuUsage() {
  std::string text =
      "Usage: zelvox-emu [options]\n"
      "A virtual fiscal register on a pty (as a COM number) and/or a TCP port.\n"
      "Stops cleanly on SIGTERM or SIGINT; SIGUSR1 restarts the register; SIGUSR2 lets\n"
      "the OFD exchange held by --ofd-hold go on.\n\n";
  for (const auto& r : Rows()) {
    std::string left = std::string("  ") + r.name + (r.arg ? std::string(" ") + r.arg : "");
    if (left.size() < 28) left.resize(28, ' ');
    text += left + " " + r.help + "\n";
  }
  return text;
}

}  // namespace zel::emu
