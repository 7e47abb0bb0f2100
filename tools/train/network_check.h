// Checks of a trained evaluation network against the engine: that the
// engine's float path scores positions as the trainer does, and how closely
// each concept readout follows its target.
#pragma once

#include <array>
#include <vector>

#include "tools/train/eval_network.h"
#include "tools/train/eval_samples.h"

namespace quillorn::train {

struct EngineAgreement {
    int positions = 0;
    int maxDifferenceCp = 0;  // trainer's rounded evaluation against quillorn::evaluate
};

// Needs blockFromNetwork(network) installed in the engine's model buffer.
EngineAgreement compareWithEngine(const EvalNetwork& network,
                                  const std::vector<EvalSample>& samples, int maxPositions);

struct ConceptTracking {
    std::array<double, ConceptCount> correlation;   // readout against target
    std::array<double, ConceptCount> meanAbsError;  // in the readout's units (40 or 100 scale)
};

ConceptTracking measureConceptTracking(const EvalNetwork& network,
                                       const std::vector<EvalSample>& samples);

}  // namespace quillorn::train
