// Loads the embedded weights once for every evaluation test.
#pragma once

#include "eval/weights.h"

namespace quillorn {

inline void ensureWeightsLoaded() {
    if (modelWeights() == nullptr || predictorWeights() == nullptr) loadWeights();
}

}  // namespace quillorn
