// The selective search behind the `Selective Search` option: a fail-soft
// principal-variation search that extends checks and prunes and reduces
// moves by what the static evaluation, the exchange value and the histories
// say about them, with a quiescence search of its own.
#pragma once

#include "search/search_engine.h"

namespace quillorn {

// Scores from the side to move's point of view; 0 when out of budget (callers
// test stopFlag after every child). cutNode marks a null-window node expected
// to fail high.
int selectiveSearch(ThreadState& thread, int depth, int alpha, int beta, int ply, bool cutNode);

}  // namespace quillorn
