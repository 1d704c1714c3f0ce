#pragma once
// A fiscal document as text from its TLV records (tag and length, two bytes
// each little-endian, then the value): one line per record, a structure's
// records indented under it; with tag numbers each line starts with "(tag) ".
#include <string>
#include <vector>

#include "common/Bytes.h"

namespace zel {

std::string DocumentText(const std::vector<Bytes>& records, bool showTagNumbers);

}  // namespace zel
