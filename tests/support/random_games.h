// Positions of random games from the start, for tests that need many
// different positions fast.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/selfplay/training_record.h"

namespace quillorn::testing {

// Every position quiet-flagged, game by game, each with its game id.
std::vector<selfplay::PackedPosition> randomGamePositions(int games, int plies, std::uint64_t seed);

}  // namespace quillorn::testing
