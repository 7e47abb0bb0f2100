// Labelling positions with how their searched score moves: the search of
// one of them, by iterative deepening with the full window at every depth
// so that each iteration's score is the search's own, not an aspiration
// bound, and the label made of those scores.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "experiments/forecast/volatility_file.h"
#include "tools/train/position_selection.h"
#include "tools/train/volatility_head.h"

namespace quillorn::train {

// The aspiration window starts at this depth: the moves from here on are
// the ones a window has to hold.
constexpr int FirstWindowedDepth = 4;

// log(1 + m / 16), m the mean over depths 4..depth of |s_d - s_(d-1)| with
// every score clipped to +-1000 cp (0 below depth 4). Every score up to
// `depth` must be finished.
float volatilityTarget(const VolatilityRecord& record, int depth);

// Records with an unfinished score up to `depth` are left out.
void addVolatilitySamples(const std::vector<VolatilityRecord>& records, int depth,
                          VolatilitySplit& split);

// Searches the position from cleared tables with the reference search,
// depth 1 to `depth` (at most MaxLabelDepth), each with the full window;
// returns the record and the nodes searched.
std::uint64_t labelPosition(Engine& engine, const selfplay::PackedPosition& p, int depth,
                            VolatilityRecord& out);

}  // namespace quillorn::train
