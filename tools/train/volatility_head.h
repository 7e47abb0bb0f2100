// The training-time volatility head: a linear readout of the 384 clipped
// latent values (side to move's half first, as the engine builds its
// latent) fit to how much a position's searched score moves from one
// iteration to the next. It shapes the network's first layer while the
// evaluation trains, and is saved for diagnostics only: no block holds it.
#pragma once

#include <cstdint>
#include <vector>

#include "eval/accumulator.h"
#include "tools/train/volatility_file.h"

namespace quillorn::train {

// The aspiration window starts at this depth: the moves from here on are
// the ones a window has to hold.
constexpr int FirstWindowedDepth = 4;
// Scores beyond this (mates among them) count as this.
constexpr int VolatilityScoreClip = 1000;
constexpr float VolatilityUnitCp = 16.0f;

// log(1 + m / 16), m the mean over depths 4..depth of |s_d - s_(d-1)| with
// every score clipped to +-1000 cp (0 below depth 4). Every score up to
// `depth` must be finished.
float volatilityTarget(const VolatilityRecord& record, int depth);

struct VolatilitySample {
    selfplay::PackedPosition position;
    float target;
};

struct VolatilitySplit {
    std::vector<VolatilitySample> train;
    std::vector<VolatilitySample> validation;  // whole games, one in twenty, as the eval's
};

// Records with an unfinished score up to `depth` are left out.
void addVolatilitySamples(const std::vector<VolatilityRecord>& records, int depth,
                          VolatilitySplit& split);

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
