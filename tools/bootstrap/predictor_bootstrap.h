// A hand-built latent predictor in the PredictorWeights layout: a few hidden
// units that read material imbalance, king danger and the endgame from the
// latent and push those units further, plus small random units.
#pragma once

#include <vector>

namespace quillorn::bootstrap {

std::vector<float> bootstrapPredictor();

}  // namespace quillorn::bootstrap
