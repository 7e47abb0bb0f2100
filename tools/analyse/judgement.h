// What a move cost its player: evaluations turned into white's expected
// score, the judgement of a move by the expected score it gave away, and a
// player's accuracy and average centipawn loss over a game.
#pragma once

#include <optional>

namespace analyse {

// The expected-score loss from which a move is judged an inaccuracy, a
// mistake or a blunder. From a level position: about 55, 105 and 190 cp.
constexpr double InaccuracyLoss = 0.08;
constexpr double MistakeLoss = 0.15;
constexpr double BlunderLoss = 0.25;

enum class Judgement { None, Inaccuracy, Mistake, Blunder };

// White's expected score (0..1) at `evalCp` from white's point of view:
// 1 / (1 + 10^(-evalCp / 400)); a mate score (±30000) gives 1 or 0.
double expectedScore(int evalCp);

// The expected score the mover gave away from `beforeCp` to `afterCp`
// (white's point of view), never negative.
double expectedScoreLoss(int beforeCp, int afterCp, bool whiteMoved);

Judgement judge(double expectedLoss);

// "inaccuracy", "mistake", "blunder"; nullptr for Judgement::None.
const char* judgementName(Judgement j);
// The move-suffix annotation: "?!", "?", "??", or "" for Judgement::None.
const char* judgementSuffix(Judgement j);

// One move's accuracy, 100 * (1 - expectedLoss)^4: 100 for a move that kept
// the expected score, about 71 for an inaccuracy's loss of 0.08, 0 for a move
// that turned a sure win into a sure loss.
double moveAccuracy(double expectedLoss);

struct PlayerSummary {
    std::optional<double> accuracy;  // the mean of the player's move accuracies
    std::optional<double> acpl;      // the mean centipawn loss of the player's moves
    int inaccuracies = 0;
    int mistakes = 0;
    int blunders = 0;
};

}  // namespace analyse
