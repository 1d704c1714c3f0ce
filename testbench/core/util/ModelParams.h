#pragma once
// Decisions the test bench makes from the model parameters (their numbers are
// in catalogue/RegisterFacts.h).
#include "catalogue/RegisterFacts.h"

namespace zel {

// Model identifiers of the second model family.
bool IsModelType2(int modelId);

}  // namespace zel
