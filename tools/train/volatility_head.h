// The training-time volatility head: a linear readout of the 384 clipped
// latent values (side to move's half first, as the engine builds its
// latent) fit to how much a position's searched score is about to move
// (game_volatility.h gives such labels). It shapes the network's first layer while the
// evaluation trains, and is saved for diagnostics only: no block holds it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "eval/accumulator.h"
#include "tools/selfplay/training_record.h"

namespace quillorn::train {

// Scores beyond this (mates among them) count as this.
constexpr int VolatilityScoreClip = 1000;
constexpr float VolatilityUnitCp = 16.0f;

struct VolatilitySample {
    selfplay::PackedPosition position;
    float target;
};

struct VolatilitySplit {
    std::vector<VolatilitySample> train;
    std::vector<VolatilitySample> validation;  // whole games, one in twenty, as the eval's
};

struct VolatilityHead {
    std::vector<float> weights = std::vector<float>(LatentSize, 0.0f);
    float bias = 0.0f;
};

float headForecast(const VolatilityHead& head, const float latent[LatentSize]);

// weights then bias, as one block of 385 floats.
std::vector<float> blockFromHead(const VolatilityHead& head);
VolatilityHead headFromBlock(const std::vector<float>& block);
constexpr std::size_t VolatilityHeadFloats = LatentSize + 1;

double meanTarget(const std::vector<VolatilitySample>& samples);

}  // namespace quillorn::train
