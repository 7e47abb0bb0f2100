/*
 * Converts centipawn scores into white's expected score and grades moves by how much of it the
 * mover gave away, with the names, suffixes, weights and accuracies built on that loss.
 */
#include "tools/analyse/judgement.h"

#include <algorithm>
#include <cmath>

#include "search/win_draw_loss.h"

namespace analyse {

// Win and draw are in thousandths: 400 and 500 give 0.65.
double expectedScore(int evalCp, int material) {
    const quillorn::WinDrawLoss wdl = quillorn::winDrawLoss(evalCp, material);
    return (wdl.win + wdl.draw / 2.0) / 1000.0;
}

// Using one material count for both scores keeps a capture from shifting the scale. Gains become
// 0.
double expectedScoreLoss(int beforeCp, int afterCp, bool whiteMoved, int material) {
    const double loss = expectedScore(beforeCp, material) - expectedScore(afterCp, material);
    return std::max(whiteMoved ? loss : -loss, 0.0);
}

// An even position weighs 1, an expected score of 0.9 only 0.36; a large loss from a decided
// position still counts by its size.
double moveWeight(double whiteExpectedBefore, double expectedLoss) {
    return std::max(4 * whiteExpectedBefore * (1 - whiteExpectedBefore), expectedLoss);
}

Judgement judge(double expectedLoss) {
    if (expectedLoss >= BlunderLoss) return Judgement::Blunder;
    if (expectedLoss >= MistakeLoss) return Judgement::Mistake;
    if (expectedLoss >= InaccuracyLoss) return Judgement::Inaccuracy;
    return Judgement::None;
}

const char* judgementName(Judgement j) {
    switch (j) {
        case Judgement::Inaccuracy:
            return "inaccuracy";
        case Judgement::Mistake:
            return "mistake";
        case Judgement::Blunder:
            return "blunder";
        case Judgement::None:
            break;
    }
    return nullptr;
}

const char* judgementSuffix(Judgement j) {
    switch (j) {
        case Judgement::Inaccuracy:
            return "?!";
        case Judgement::Mistake:
            return "?";
        case Judgement::Blunder:
            return "??";
        case Judgement::None:
            break;
    }
    return "";
}

// The fourth power punishes losses steeply: losing 0.1 leaves 65.61.
double moveAccuracy(double expectedLoss) {
    const double kept = 1.0 - std::clamp(expectedLoss, 0.0, 1.0);
    return 100.0 * kept * kept * kept * kept;
}

}  // namespace analyse
