#include "tools/analyse/judgement.h"

#include <algorithm>
#include <cmath>

namespace analyse {

double expectedScore(int evalCp) {
    return 1.0 / (1.0 + std::pow(10.0, -evalCp / 400.0));
}

double expectedScoreLoss(int beforeCp, int afterCp, bool whiteMoved) {
    const double loss = expectedScore(beforeCp) - expectedScore(afterCp);
    return std::max(whiteMoved ? loss : -loss, 0.0);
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

double moveAccuracy(double expectedLoss) {
    const double kept = 1.0 - std::clamp(expectedLoss, 0.0, 1.0);
    return 100.0 * kept * kept * kept * kept;
}

}  // namespace analyse
