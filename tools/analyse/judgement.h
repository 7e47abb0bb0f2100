// What a move cost its player: evaluations turned into white's expected
// score by the engine's win/draw/loss model (the one UCI_ShowWDL reports),
// the judgement of a move by the expected score it gave away, and a
// player's accuracy and average centipawn loss over a game.
#pragma once

#include <optional>

namespace analyse {

// The expected-score loss from which a move is judged an inaccuracy, a
// mistake or a blunder.
constexpr double InaccuracyLoss = 0.08;
constexpr double MistakeLoss = 0.15;
constexpr double BlunderLoss = 0.25;

enum class Judgement { None, Inaccuracy, Mistake, Blunder };

// White's expected score (0..1), win + draw / 2, at `evalCp` from white's
// point of view with `material` on the board (quillorn::materialCount); a
// mate or table-win score gives 1 or 0, and the same evaluation is worth
// less with less material, where more games are drawn.
double expectedScore(int evalCp, int material);

// The expected score the mover gave away from `beforeCp` to `afterCp`
// (white's point of view, both scores of one root position), never negative.
double expectedScoreLoss(int beforeCp, int afterCp, bool whiteMoved, int material);

Judgement judge(double expectedLoss);

// "inaccuracy", "mistake", "blunder"; nullptr for Judgement::None.
const char* judgementName(Judgement j);
// The move-suffix annotation: "?!", "?", "??", or "" for Judgement::None.
const char* judgementSuffix(Judgement j);

// One move's accuracy, 100 * (1 - expectedLoss)^4: 100 for a move that kept
// the expected score, about 71 for an inaccuracy's loss of 0.08, 0 for a move
// that turned a sure win into a sure loss.
double moveAccuracy(double expectedLoss);

// How much a move's accuracy counts in its player's: what was at stake,
// 4 · E · (1 − E) of the position's expected score E (1 when level, near 0
// when decided), but never less than the expected score the move gave away,
// so that a won game thrown away counts in full while the moves of a long
// decided phase hardly count.
double moveWeight(double whiteExpectedBefore, double expectedLoss);

struct PlayerSummary {
    // The mean of the player's move accuracies weighted by moveWeight (the
    // plain mean when nothing was at stake in any of them).
    std::optional<double> accuracy;
    std::optional<double> acpl;  // the mean centipawn loss of the player's moves
    int inaccuracies = 0;
    int mistakes = 0;
    int blunders = 0;
};

}  // namespace analyse
