// The root of the selective search: its aspiration loop, for the first line
// and the later ones of MultiPV alike. The iterative-deepening driver and the
// helper threads reach it through the search chosen as a search starts
// (search_kind.h; its time rule is in time_manager.h).
#pragma once

#include "search/search_engine.h"

namespace quillorn {

// One root search at `depth`, in a window around prevScore that widens until
// the score falls inside it; the widenings are counted in diag.
int selectiveIteration(ThreadState& thread, SearchDiagnostics& diag, int depth, int prevScore);
// The permille of a depth's `depthNodes` that the last selectiveIteration
// spent below the root move `move` (its re-searches included).
int rootNodeShare(const ThreadState& thread, chess::Move move, std::uint64_t depthNodes);

}  // namespace quillorn
