/*
 * Tells whether a model identifier belongs to the second model family by a linear search of a
 * fixed list of twenty identifiers.
 */
#include "testbench/core/util/ModelParams.h"

#include <algorithm>
#include <array>

namespace zel {

namespace {
constexpr std::array kModelType2Ids{16, 19, 20, 21, 27, 28, 29, 30, 32, 33,
                                    34, 35, 36, 38, 39, 40, 41, 42, 45, 46};
}

bool IsModelType2(int modelId) {
  return std::find(kModelType2Ids.begin(), kModelType2Ids.end(), modelId) != kModelType2Ids.end();
}

}  // namespace zel
