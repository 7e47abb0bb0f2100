#include "tools/train/eval_samples.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "eval/evaluate.h"
#include "eval/piece_square.h"
#include "tools/train/concept_targets.h"

namespace quillorn::train {

float sigmoid(float x) {
    return 1.0f / (1.0f + std::exp(-x));
}

float blendedTarget(const selfplay::PackedPosition& record, const TargetSettings& settings) {
    const float searchPart = sigmoid(static_cast<float>(record.score) / settings.scale);
    return settings.lambda * searchPart +
           (1.0f - settings.lambda) * selfplay::resultForSideToMove(record);
}

EvalSample makeEvalSample(const selfplay::PackedPosition& record, const TargetSettings& settings) {
    EvalSample sample{};
    sample.position = record;
    sample.target = blendedTarget(record, settings);

    const auto mailbox = selfplay::unpackMailbox(record);
    const int phase = std::popcount(record.occupancy) < EndgamePieceCount ? 1 : 0;
    int pst = 0;
    for (int sq = 0; sq < 64; ++sq) {
        if (mailbox[sq] != chess::NoPiece) pst += PieceSquareTables[phase][mailbox[sq]][sq];
    }
    sample.pst = static_cast<std::int16_t>(selfplay::sideToMoveOf(record) == 0 ? pst : -pst);

    for (int colour = 0; colour < 2; ++colour) {
        const auto targets = conceptTargets(mailbox, record.occupancy, colour);
        for (int c = 0; c < 4; ++c) {
            sample.concepts[colour][c] =
                static_cast<std::uint8_t>(std::lround(targets[c] * 255.0f));
        }
    }
    return sample;
}

namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xBF58476D1CE4E5B9ull;
}

// Position identity: occupancy, piece codes and side to move.
std::uint64_t positionHash(const selfplay::PackedPosition& p) {
    std::uint64_t lo;
    std::uint64_t hi;
    std::memcpy(&lo, p.pieces, 8);
    std::memcpy(&hi, p.pieces + 8, 8);
    return mix(mix(mix(p.occupancy, lo), hi),
               static_cast<std::uint64_t>(selfplay::sideToMoveOf(p)));
}

}  // namespace

std::vector<bool> firstOccurrences(const std::vector<selfplay::PackedPosition>& records) {
    std::vector<std::pair<std::uint64_t, std::size_t>> keys;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (selfplay::isQuiet(records[i])) keys.emplace_back(positionHash(records[i]), i);
    }
    std::sort(keys.begin(), keys.end());
    std::vector<bool> keep(records.size(), true);
    for (std::size_t k = 1; k < keys.size(); ++k) {
        if (keys[k].first == keys[k - 1].first) keep[keys[k].second] = false;
    }
    return keep;
}

EvalSampleSplit makeEvalSamples(const std::vector<selfplay::PackedPosition>& records,
                                const TargetSettings& settings) {
    EvalSampleSplit split;
    const std::vector<bool> keep = firstOccurrences(records);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& record = records[i];
        if (!selfplay::isQuiet(record)) continue;
        if (!keep[i]) {
            ++split.duplicates;
            continue;
        }
        (isHeldOutGame(record.game) ? split.validation : split.train)
            .push_back(makeEvalSample(record, settings));
    }
    return split;
}

}  // namespace quillorn::train
