// A hand-built evaluation network in the ModelWeights layout: units measuring
// material, placement, pawn advancement, king danger and endgame king
// activity, and the four concept units.
#pragma once

#include <vector>

namespace quillorn::bootstrap {

std::vector<float> bootstrapModel();

}  // namespace quillorn::bootstrap
