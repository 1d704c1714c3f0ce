// zel-dissector-gen TEMPLATE OUTPUT: writes the Wireshark dissector of the
// register's lines, the template filled with the command catalogue.
#include <fstream>
#include <iostream>
#include <sstream>

#include "capture/DissectorTables.h"
#include "common/Translate.h"

// Returns 2 for wrong usage and 1 for any read, fill or write failure.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zel-dissector-gen TEMPLATE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream luaTemplate;
  luaTemplate << in.rdbuf();
  // A template that cannot be opened fails here; an empty one passes and then fails in
  // FillDissectorTemplate because its markers are missing.
  if (!in) {
    std::cerr << "zel-dissector-gen: cannot read " << argv[1] << "\n";
    return 1;
  }
  // DissectorTables needs English for the text LibTr returns.
  zel::SetLanguage("en");
  try {
    const std::string text = zel::FillDissectorTemplate(luaTemplate.str(), zel::DissectorTables());
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text;
    // The check covers a failure to open OUTPUT as well as a failed write.
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "zel-dissector-gen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
