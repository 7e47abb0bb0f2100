#include "tools/train/eval_samples.h"

#include <bit>
#include <cmath>

#include "eval/evaluate.h"
#include "eval/piece_square.h"
#include "tools/train/concept_targets.h"

namespace quillorn::train {

float sigmoid(float x) {
    return 1.0f / (1.0f + std::exp(-x));
}

EvalSample makeEvalSample(const selfplay::PackedPosition& record, const TargetSettings& settings) {
    EvalSample sample{};
    sample.position = record;
    const float searchPart = sigmoid(static_cast<float>(record.score) / settings.scale);
    sample.target = settings.lambda * searchPart +
                    (1.0f - settings.lambda) * selfplay::resultForSideToMove(record);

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

EvalSampleSplit makeEvalSamples(const std::vector<selfplay::PackedPosition>& records,
                                const TargetSettings& settings) {
    EvalSampleSplit split;
    for (const auto& record : records) {
        if (!selfplay::isQuiet(record)) continue;
        const bool held = (record.game * 2654435761u >> 16) % 20 == 0;
        (held ? split.validation : split.train).push_back(makeEvalSample(record, settings));
    }
    return split;
}

}  // namespace quillorn::train
