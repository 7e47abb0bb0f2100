// The two node searches as one table of their differences, chosen once as a
// search starts: how a thread readies its tables, the root iteration the
// driver and the helpers run, the later lines of MultiPV and the time rule.
#pragma once

#include <cstdint>

#include "search/search_engine.h"
#include "search/strength.h"
#include "search/time_manager.h"

namespace quillorn {

struct SearchKind {
    // Readies a thread's learned tables for the next search of the game,
    // and whatever else it derives from its board, the root.
    void (*prepareThread)(ThreadState& thread);
    // One root search at `depth` among thread.rootMoves (any when empty), in
    // the search's aspiration window around prevScore, counted in diag.
    int (*iteration)(ThreadState& thread, SearchDiagnostics& diag, int depth, int prevScore);
    // A later line of MultiPV, among thread.rootMoves: prevScore is the
    // guess its window may start from.
    int (*laterLine)(ThreadState& thread, SearchDiagnostics& diag, int depth, int prevScore);
    // For the time rule: the permille of `depthNodes` the last iteration
    // spent below the root move `move` (0 when the search does not count).
    int (*nodeShare)(const ThreadState& thread, chess::Move move, std::uint64_t depthNodes);
    const TimeRule* timeRule;
};

extern const SearchKind ReferenceSearch;
extern const SearchKind SelectiveSearch;

// The search a go runs: a weakened level's (UCI_LimitStrength), else the one
// the `Selective Search` option names.
const SearchKind& chooseSearch(const SearchEngine& engine, const StrengthPlan& plan);

}  // namespace quillorn
