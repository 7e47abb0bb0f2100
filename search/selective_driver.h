// The root of the selective search: its time rule and its aspiration loop.
// The iterative-deepening driver calls these in place of its own rules when
// the `Selective Search` option is on.
#pragma once

#include "engine/engine.h"

namespace quillorn {

struct SelectiveClock {
    std::int32_t softMs = 0;  // no new depth once this much time (scaled) is used; 0 = none
    int stableCount = 0;
};

// Turns the budget into a soft and a hard limit: a budget from the clock may
// stretch to three times itself when the search is unsettled, but never past
// a fifth of the clock left after a small reserve; a movetime budget is used
// to the end.
SelectiveClock beginSelectiveSearch(Engine& engine);
// One root search at `depth`, in a window around prevScore that widens until
// the score falls inside it; the widenings are counted in diag.
int selectiveIteration(ThreadState& thread, SearchDiagnostics& diag, int depth, int prevScore);
// Whether the next depth starts, by the time used against the soft limit
// scaled by how steady the best move and the score have been, and by whether
// a mate found is the shortest one. elapsedMs is the time used so far.
bool selectiveNextDepth(const Engine& engine, SelectiveClock& clock, int depth, int score,
                        int prevScore, bool bestMoveKept, std::int64_t elapsedMs);

}  // namespace quillorn
