// Iterative deepening with aspiration windows, the soft time rule and the
// final report.
#pragma once

#include "search/search_engine.h"

namespace quillorn {

struct SearchOutcome {
    chess::Move bestMove = chess::NoMove;
    int score = 0;
    int depth = 0;  // last completed depth, 0 if none
    // Clock reading once the move was final (and written, when printing);
    // helper threads may still be winding down then.
    std::uint64_t decidedNs = 0;
};

struct SearchKind;

// Readies the engine and its main thread for a search under `limits` by
// `search`: the clock, the counters, the node limit of depth 1 and the
// tables' aging.
void resetForSearch(SearchEngine& engine, const SearchLimits& limits, const SearchKind& search);
// The body of the search thread: prints progress, the report and bestmove.
void runSearch(SearchEngine& engine, SearchLimits limits);
// The same search; with print false nothing is written (self-play, benchmarks).
SearchOutcome searchPosition(SearchEngine& engine, const SearchLimits& limits, bool print);

}  // namespace quillorn
