/*
 * Keeps the FFD labels in tables indexed by code. Lookups return an empty string outside
 * 0..kCount-1, and the X5 list stops at kX5LastCode.
 */
#include "wizard/flow/core/FFDVersions.h"

namespace zel::wiz {
namespace {

constexpr const char* kVersions[] = {"1.0 beta", "1.0", "1.05", "1.1", "1.2"};
constexpr int kCount = static_cast<int>(sizeof kVersions / sizeof kVersions[0]);
constexpr int kX5LastCode = 3;

}  // namespace

std::string FFDVersionText(int code) { return code >= 0 && code < kCount ? kVersions[code] : ""; }

std::string FFDName(int code) {
  // This table must stay parallel to kVersions, because kCount bounds both.
  static constexpr const char* kNames[] = {"ФФД 1.0 beta", "ФФД 1.0 new", "ФФД 1.05", "ФФД 1.1", "ФФД 1.2"};
  return code >= 0 && code < kCount ? kNames[code] : "";
}

std::vector<TFFDChoice> X5FFDChoices() {
  std::vector<TFFDChoice> out;
  for (int c = 0; c <= kX5LastCode; ++c) out.push_back({FFDVersionText(c), c});
  return out;
}

}  // namespace zel::wiz
