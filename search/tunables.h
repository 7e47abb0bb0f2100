// Every number of the selective search a tuner may move, once, with its
// default, range and step (the perturbation a tuning run starts with). The
// shipped engine compiles the defaults in; a build configured with
// -DQUILLORN_TUNE=ON reads the current values instead and offers each as a
// UCI spin option of the same name.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quillorn {

struct Tunable {
    int id;  // its TunableId, which is also its place in Tunables
    std::string_view name;
    int value;  // the default
    int min;
    int max;
    int step;
};

enum TunableId : int {
    LmrBase,
    LmrDivisor,
    LmrHistoryDivisor,
    IirDepth,
    SingularDepth,
    SingularMarginPerPly,
    SingularDoubleMargin,
    SingularDoubleLimit,
    RfpDepth,
    RfpMargin,
    NmpDepth,
    NmpEvalBase,
    NmpEvalPerPly,
    NmpBase,
    NmpDepthDivisor,
    NmpEvalDivisor,
    NmpEvalCap,
    LmpDepth,
    LmpBase,
    FutilityDepth,
    FutilityBase,
    FutilityPerPly,
    HistoryPruneDepth,
    HistoryPrunePerPly,
    QuietSeeDepth,
    QuietSeePerPly,
    CaptureSeeDepth,
    CaptureSeePerPly,
    DeltaMargin,
    HistoryBonusPerPly,
    HistoryBonusMax,
    CaptureHistoryDivisor,
    CorrectionWeightPerPly,
    CorrectionWeightMax,
    CorrectionLimit,
    CorrectionPawnShare,
    CorrectionNonPawnShare,
    AspirationGrowth,
    AspirationLimit,
    TimeHardBudgets,
    TimeClockDivisor,
    TimeReserveMs,
    TimeSoftBase,
    TimeStablePerIteration,
    TimeStableIterations,
    TimeScoreDrop,
    TimeScoreDropBonus,
    SingleReplyDepth,
    TimeNodeShareBase,
    TimeNodeShareSlope,
    TunableCount
};

// A row names its id once: the macro writes it as the id and as the name.
// clang-format off
#define TUNABLE(id, value, min, max, step) Tunable{id, #id, value, min, max, step}
// clang-format on

inline constexpr std::array<Tunable, TunableCount> Tunables = {{
    // Late-move reductions: (LmrBase + 100 ln(depth) ln(move number) /
    // (LmrDivisor / 100)) / 100 plies, one ply less per LmrHistoryDivisor of history.
    TUNABLE(LmrBase, 75, 0, 200, 10),
    TUNABLE(LmrDivisor, 189, 100, 400, 15),
    TUNABLE(LmrHistoryDivisor, 6551, 2000, 20000, 800),
    // Internal iterative reduction from this depth on.
    TUNABLE(IirDepth, 3, 2, 10, 1),
    // Singular extension: from SingularDepth, the table move is searched a
    // ply deeper when every other move, searched to half the depth, fails
    // below its table score minus SingularMarginPerPly per ply; two plies
    // outside principal-variation nodes when they fail SingularDoubleMargin
    // further below, at most SingularDoubleLimit times along a line.
    TUNABLE(SingularDepth, 8, 5, 12, 1),
    TUNABLE(SingularMarginPerPly, 2, 1, 8, 1),
    TUNABLE(SingularDoubleMargin, 22, 0, 80, 4),
    TUNABLE(SingularDoubleLimit, 5, 0, 16, 1),
    // Reverse futility: depth at most RfpDepth, RfpMargin per ply.
    TUNABLE(RfpDepth, 8, 3, 12, 1),
    TUNABLE(RfpMargin, 84, 30, 160, 6),
    // Null move: from NmpDepth, when the static evaluation is at least
    // beta - NmpEvalPerPly * depth + NmpEvalBase; reduction NmpBase + depth /
    // NmpDepthDivisor + min((eval - beta) / NmpEvalDivisor, NmpEvalCap).
    TUNABLE(NmpDepth, 3, 2, 6, 1),
    TUNABLE(NmpEvalBase, 139, 0, 400, 20),
    TUNABLE(NmpEvalPerPly, 23, 0, 60, 3),
    TUNABLE(NmpBase, 3, 1, 6, 1),
    TUNABLE(NmpDepthDivisor, 3, 2, 6, 1),
    TUNABLE(NmpEvalDivisor, 217, 80, 400, 20),
    TUNABLE(NmpEvalCap, 3, 1, 6, 1),
    // Late-move pruning: depth at most LmpDepth, after (LmpBase + depth²)
    // moves, half of that when not improving.
    TUNABLE(LmpDepth, 8, 3, 12, 1),
    TUNABLE(LmpBase, 5, 0, 10, 1),
    // Futility: reduced depth at most FutilityDepth, evaluation +
    // FutilityBase + FutilityPerPly per reduced ply below alpha.
    TUNABLE(FutilityDepth, 7, 2, 12, 1),
    TUNABLE(FutilityBase, 99, 20, 250, 10),
    TUNABLE(FutilityPerPly, 86, 30, 180, 8),
    // History pruning: depth at most HistoryPruneDepth, history below
    // -HistoryPrunePerPly per ply.
    TUNABLE(HistoryPruneDepth, 3, 1, 6, 1),
    TUNABLE(HistoryPrunePerPly, 3670, 1000, 10000, 400),
    // Exchange pruning of quiet moves and of captures: depth limits and
    // centipawns per ply.
    TUNABLE(QuietSeeDepth, 8, 3, 12, 1),
    TUNABLE(QuietSeePerPly, 56, 20, 150, 8),
    TUNABLE(CaptureSeeDepth, 6, 2, 10, 1),
    TUNABLE(CaptureSeePerPly, 82, 40, 200, 10),
    // Quiescence: a capture whose victim and this margin stay below alpha is passed over.
    TUNABLE(DeltaMargin, 288, 50, 400, 20),
    // History bonus: min(HistoryBonusPerPly * depth², HistoryBonusMax);
    // captures rank by victim plus capture history / CaptureHistoryDivisor.
    TUNABLE(HistoryBonusPerPly, 28, 8, 64, 3),
    TUNABLE(HistoryBonusMax, 1922, 500, 4000, 200),
    TUNABLE(CaptureHistoryDivisor, 11, 2, 32, 2),
    // Evaluation correction: after a search, an entry moves
    // min(CorrectionWeightPerPly * depth, CorrectionWeightMax) / 256 of the
    // way toward the searched score minus the static evaluation, that
    // difference held within +-CorrectionLimit centipawns. The evaluation
    // gains CorrectionPawnShare / 256 of the pawn entry and
    // CorrectionNonPawnShare / 256 of each side's piece entry. The shares
    // may sum past 256 (by a few percent with the defaults): the corrected
    // evaluation is held within the evaluation's range where it is used.
    TUNABLE(CorrectionWeightPerPly, 6, 1, 32, 1),
    TUNABLE(CorrectionWeightMax, 94, 16, 256, 8),
    TUNABLE(CorrectionLimit, 99, 16, 127, 8),
    TUNABLE(CorrectionPawnShare, 138, 0, 256, 16),
    TUNABLE(CorrectionNonPawnShare, 67, 0, 128, 8),
    // Aspiration: the window widens by AspirationGrowth percent per failure,
    // the full window past AspirationLimit centipawns.
    TUNABLE(AspirationGrowth, 57, 20, 150, 10),
    TUNABLE(AspirationLimit, 600, 200, 1500, 50),
    // Time rule: a hard limit of TimeHardBudgets / 100 budgets, at most the
    // usable clock / TimeClockDivisor after a reserve of min(TimeReserveMs,
    // clock / 10); no new depth after TimeSoftBase percent of the soft limit,
    // TimeStablePerIteration less per iteration (up to TimeStableIterations)
    // the best move stayed, TimeScoreDropBonus more after a drop of more than
    // TimeScoreDrop centipawns.
    TUNABLE(TimeHardBudgets, 300, 100, 600, 25),
    TUNABLE(TimeClockDivisor, 5, 2, 12, 1),
    TUNABLE(TimeReserveMs, 50, 0, 200, 10),
    TUNABLE(TimeSoftBase, 120, 60, 200, 8),
    TUNABLE(TimeStablePerIteration, 15, 0, 30, 2),
    TUNABLE(TimeStableIterations, 4, 1, 8, 1),
    TUNABLE(TimeScoreDrop, 25, 5, 100, 5),
    TUNABLE(TimeScoreDropBonus, 25, 0, 100, 5),
    // With one legal move and a clock, the reply comes after this depth: a
    // few milliseconds, enough for a score and a move to ponder on.
    TUNABLE(SingleReplyDepth, 8, 2, 16, 1),
    // The soft limit is scaled to TimeNodeShareBase - TimeNodeShareSlope *
    // share percent, share being the part of the last depth's nodes spent on
    // its best move: about 100% at the median share (0.62 in middlegames at
    // 8+0.08), 70% when the best move took every node.
    TUNABLE(TimeNodeShareBase, 150, 100, 250, 10),
    TUNABLE(TimeNodeShareSlope, 80, 0, 200, 10),
}};

#undef TUNABLE

// One row per id, in the enum's order (a missing row is zero-filled and
// fails here too), each default inside its range.
static_assert([] {
    for (int i = 0; i < TunableCount; ++i) {
        const Tunable& t = Tunables[i];
        if (t.id != i || t.value < t.min || t.value > t.max || t.step <= 0) return false;
    }
    return true;
}());

#ifdef QUILLORN_TUNE
// The tuning build's current values: set between searches by setoption,
// read by every search thread.
extern std::array<int, TunableCount> tunedValues;
inline int tuned(TunableId id) {
    return tunedValues[id];
}
// The UCI lines of the tunables: a spin option each, then one "info string
// tunable NAME DEFAULT MIN MAX STEP" line each for a tuner to read.
std::string tunableOptionLines();
// The id of the tunable called `name`, or -1.
int findTunable(std::string_view name);
// Clamped to the tunable's range.
void setTunable(int id, int value);
#else
constexpr int tuned(TunableId id) {
    return Tunables[id].value;
}
#endif

}  // namespace quillorn
