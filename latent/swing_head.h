// The swing head: a linear readout of the evaluation network's latent (the
// 384 clipped first-layer values, side to move's half first) that forecasts
// how far the score is about to move: the largest change of the searched
// score over the next SwingPlies plies. The analysis marks the moments where
// the game may turn with it.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "chess/board.h"
#include "eval/accumulator.h"

namespace quillorn::swing {

constexpr int SwingPlies = 4;
// Scores beyond this (mates among them) count as this.
constexpr int SwingScoreClip = 1000;
// The head forecasts log(1 + swing / SwingUnitCp): a few large swings would
// dominate a fit in centipawns.
constexpr float SwingUnitCp = 16.0f;
// weights, then the bias
constexpr std::size_t SwingHeadFloats = LatentSize + 1;

struct SwingHead {
    std::array<float, LatentSize> weights{};
    float bias = 0.0f;
};

// Throws std::runtime_error unless the block holds SwingHeadFloats finite floats.
SwingHead swingHeadFromBlock(std::span<const float> block);
std::vector<float> blockFromSwingHead(const SwingHead& head);

// The head built into the program (nets/swing.bin, or the file
// QUILLORN_SWING_BLOCK names), read on first use.
const SwingHead& builtInSwingHead();

// The forecast in the head's own unit, log(1 + swing / SwingUnitCp).
float swingLogForecast(const SwingHead& head, const float latent[LatentSize]);
// The forecast swing in centipawns, never negative.
int swingCpFromLatent(const SwingHead& head, const float latent[LatentSize]);
// The same from the evaluation network's accumulator of a position.
int swingCpFromAccumulator(const SwingHead& head, const Accumulator& slot, int sideToMove);
// The same for a position, through the loaded evaluation network's latent.
int forecastSwingCp(const SwingHead& head, const chess::Board& board);

}  // namespace quillorn::swing
