#pragma once
// What the reference generators share: the text goes to the file named by
// argv[1], or to standard output when none is named.
#include <fstream>
#include <iostream>
#include <string>

namespace zel {

inline int WriteDocument(const std::string& text, int argc, char** argv) {
  if (argc < 2) {
    std::cout << text;
    return 0;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) {
    std::cerr << "cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}

}  // namespace zel
