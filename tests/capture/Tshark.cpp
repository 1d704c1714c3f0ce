/*
 * Finds tshark on PATH and runs it on a capture with this build's Lua dissector, returning either
 * everything it prints or its field output split into rows. TsharkFields builds the field-mode
 * arguments and hands them to TsharkText. TsharkText finds the program through TsharkProgram,
 * starts it with one empty temporary directory as plugin, config and home folder, waits for it and
 * throws on a nonzero status.
 */
#include "tests/capture/Tshark.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempConfig.h"

namespace zel::test {

std::string TsharkProgram() {
  const char* path = std::getenv("PATH");
  // When PATH is unset the search falls back to "/usr/bin:/bin"; entries are taken one at a time
  // between ':' separators.
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    // An empty PATH entry stands for the current directory, so "a::b" also tries "./tshark".
    const std::string candidate = (dir.empty() ? "." : dir) + "/tshark";
    // The first executable candidate in PATH order wins.
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

std::string TsharkText(const std::string& capture, const std::vector<std::string>& args) {
  const std::string program = TsharkProgram();
  if (program.empty()) throw std::runtime_error("tshark is not installed");
  // An empty plugin folder and home keep out a dissector installed with the
  // tools package, which would clash with this build's.
  const TempDir empty;
  // The dissector script is loaded through -X before the caller's arguments are appended; -r names
  // the capture file.
  std::vector<std::string> all{"-X", std::string("lua_script:") + ZEL_DISSECTOR_LUA, "-r", capture};
  all.insert(all.end(), args.begin(), args.end());
  TChildProcess tshark(program, all, TChildProcess::EOutput::Stdout,
                       {"WIRESHARK_PLUGIN_DIR=" + empty.Path(), "HOME=" + empty.Path(),
                        "WIRESHARK_CONFIG_DIR=" + empty.Path(), "XDG_CONFIG_HOME=" + empty.Path(), "LC_ALL=C.UTF-8"});
  const int status = tshark.Wait(120000);
  // A nonzero status becomes a runtime_error that carries tshark's output, so the test failure
  // shows why it ended.
  if (status != 0) throw std::runtime_error("tshark ended with " + std::to_string(status) + ": " + tshark.Output());
  return tshark.Output();
}

std::vector<std::vector<std::string>> TsharkFields(const std::string& capture, const std::vector<std::string>& fields,
                                                   const std::string& filter) {
  // occurrence=a prints every occurrence of a field, joined by the ',' aggregator, and fields are
  // separated by tabs.
  std::vector<std::string> args{"-T", "fields", "-E", "separator=\t", "-E", "occurrence=a", "-E", "aggregator=,"};
  if (!filter.empty()) args.insert(args.end(), {"-Y", filter});
  for (const auto& f : fields) args.insert(args.end(), {"-e", f});
  std::vector<std::vector<std::string>> rows;
  std::stringstream lines(TsharkText(capture, args));
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> row;
    std::size_t from = 0;
    // Cuts the line at each tab, and the text after the last tab is pushed afterwards, so n tabs
    // give n+1 cells: "1\t\t2" gives {"1", "", "2"}.
    for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
      row.push_back(line.substr(from, tab - from));
    row.push_back(line.substr(from));
    rows.push_back(row);
  }
  return rows;
}

}  // namespace zel::test
