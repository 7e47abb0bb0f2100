// Training samples for the evaluation network, made from self-play records:
// the blended target, the fixed piece-square term and the concept targets.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/selfplay/training_record.h"

namespace quillorn::train {

struct TargetSettings {
    float scale = 400.0f;  // centipawns of the sigmoid
    float lambda = 0.75f;  // weight of the search score against the game result
};

struct EvalSample {
    selfplay::PackedPosition position;
    float target;                 // expected score in [0, 1], side to move's view
    std::int16_t pst;             // the evaluation's piece-square term, side to move's view
    std::uint8_t concepts[2][4];  // concept targets x 255, by colour
};

float sigmoid(float x);

// The games held out for validation: about one in twenty, by game id.
constexpr bool isHeldOutGame(std::uint32_t game) {
    return (game * 2654435761u >> 16) % 20 == 0;
}

// The blend of the search score's expected result and the game's result.
float blendedTarget(const selfplay::PackedPosition& record, const TargetSettings& settings);

EvalSample makeEvalSample(const selfplay::PackedPosition& record, const TargetSettings& settings);

// keep[i] is false for a quiet record whose position (pieces and side to
// move) came earlier; other records are kept.
std::vector<bool> firstOccurrences(const std::vector<selfplay::PackedPosition>& records);

struct EvalSampleSplit {
    std::vector<EvalSample> train;
    std::vector<EvalSample> validation;  // whole games, about one in twenty
    std::size_t duplicates = 0;          // quiet records dropped as repeats
};

// Keeps the quiet records only, each position (pieces and side to move) once:
// its first record. Games go to one side of the split or the other.
EvalSampleSplit makeEvalSamples(const std::vector<selfplay::PackedPosition>& records,
                                const TargetSettings& settings);

}  // namespace quillorn::train
