/*
 * Keeps a list of numbered device connection entries plus the number of the active one, stored in
 * a text file. The file has an "Active=N" line and one tab-separated line per device: number, baud
 * rate, port number, timeout, name, computer name. The constructor loads the file at once. Add,
 * Update, Remove and SetActive change only memory, and nothing reaches the file until Save is
 * called. An active number of 0 means none, because loading keeps only entries numbered 1 or more.
 */
#include "driver/LogicalDevices.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/ConfigDir.h"

namespace zel {

namespace {

// std::getline drops an empty field after a final tab, so one is added back: "1\t2\t" gives {"1",
// "2", ""}.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(line);
  while (std::getline(in, part, '\t')) parts.push_back(part);
  if (!line.empty() && line.back() == '\t') parts.emplace_back();
  return parts;
}

// Replacing tab and line breaks with blanks keeps each entry on one line with six fields.
std::string Clean(std::string s) {  // names cannot carry the separators
  std::replace_if(s.begin(), s.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return s;
}

}  // namespace

std::string TLogicalDevices::DefaultPath() { return UserConfigDir() + "/Veltrona/Zelvox/LogicalDevices.txt"; }

TLogicalDevices::TLogicalDevices() : TLogicalDevices(DefaultPath()) {}

TLogicalDevices::TLogicalDevices(std::string path) : FPath(std::move(path)) { Load(); }

void TLogicalDevices::Load() {
  std::ifstream in(FPath);
  std::string line;
  while (std::getline(in, line)) {
    // A line starting with "Active=" sets the active number; text that is not a number gives 0.
    if (line.rfind("Active=", 0) == 0) {
      FActive = std::atoi(line.c_str() + 7);
      continue;
    }
    const auto p = Split(line);
    if (p.size() < 6) continue;  // a damaged line is skipped, not fatal
    TLogicalDevice d;
    // A non-numeric number field gives 0, which the check below rejects.
    d.Number = std::atoi(p[0].c_str());
    d.BaudRate = std::atoi(p[1].c_str());
    d.ComNumber = std::atoi(p[2].c_str());
    d.Timeout = std::atoi(p[3].c_str());
    d.Name = p[4];
    d.ComputerName = p[5];
    // For a repeated number, the first line wins.
    if (d.Number > 0 && !Find(d.Number)) FItems.push_back(d);
  }
  // An active number that names no loaded entry, or a missing file, leaves no active entry.
  if (!Find(FActive)) FActive = 0;
}

void TLogicalDevices::Save() const {
  const std::filesystem::path path(FPath);
  std::filesystem::create_directories(path.parent_path());
  // The list is written to a temporary file and then renamed over the real one, so a write that
  // fails leaves the old file in place. A failed rename throws std::filesystem::filesystem_error.
  const std::string tmp = FPath + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << "Active=" << FActive << "\n";
    for (const auto& d : FItems)
      out << d.Number << '\t' << d.BaudRate << '\t' << d.ComNumber << '\t' << d.Timeout << '\t' << Clean(d.Name)
          << '\t' << Clean(d.ComputerName) << "\n";
    if (!out) throw std::runtime_error("cannot write " + tmp);
  }
  std::filesystem::rename(tmp, path);
}

const TLogicalDevice* TLogicalDevices::Find(int number) const {
  for (const auto& d : FItems)
    if (d.Number == number) return &d;
  return nullptr;
}

// Takes the smallest unused number from 1 up and overwrites whatever number the caller gave. With
// entries 1, 2 and 4, the new one gets 3.
int TLogicalDevices::Add(TLogicalDevice device) {
  int number = 1;
  while (Find(number)) ++number;
  device.Number = number;
  FItems.push_back(std::move(device));
  return number;
}

// Matches by number, so Update cannot renumber an entry; it returns false when none matches.
bool TLogicalDevices::Update(const TLogicalDevice& device) {
  for (auto& d : FItems)
    if (d.Number == device.Number) {
      d = device;
      return true;
    }
  return false;
}

bool TLogicalDevices::Remove(int number) {
  const auto it = std::find_if(FItems.begin(), FItems.end(), [&](const auto& d) { return d.Number == number; });
  if (it == FItems.end()) return false;
  FItems.erase(it);
  // Removing the active entry leaves no active entry.
  if (FActive == number) FActive = 0;
  return true;
}

bool TLogicalDevices::SetActive(int number) {
  if (!Find(number)) return false;
  FActive = number;
  return true;
}

}  // namespace zel
