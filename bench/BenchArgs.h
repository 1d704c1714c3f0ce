#pragma once
// Command-line lists of the benches: "0,115200,9600" and the like.
#include <sstream>
#include <string>
#include <vector>

namespace zel::bench {

inline std::vector<int> ParseList(const std::string& text) {
  std::vector<int> items;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) items.push_back(std::stoi(item));
  return items;
}

}  // namespace zel::bench
