#include "search/search_kind.h"

#include "search/aspiration.h"
#include "search/node_search.h"
#include "search/ordering.h"
#include "search/selective_driver.h"
#include "search/selective_tables.h"

namespace quillorn {
namespace {

// The reference search's later lines are searched with the full window.
int referenceLine(ThreadState& thread, SearchDiagnostics&, int depth, int) {
    return searchNode(thread, depth, -ScoreInfinity, ScoreInfinity, 0, true);
}

int noNodeShare(const ThreadState&, chess::Move, std::uint64_t) {
    return 0;
}

// Also builds the root's network sums from the thread's board, the root.
// Without loaded weights the driver reports that and searches nothing.
void prepareSelective(ThreadState& thread) {
    ageSelectiveTables(*thread.selective);
    if (selectiveBuffer != nullptr) {
        buildSelectiveAccumulator(thread.selective->accumulators[0], thread.board,
                                  selectiveWeights());
    }
}

}  // namespace

const SearchKind ReferenceSearch{ageHistory, searchIteration, referenceLine, noNodeShare,
                                 &ReferenceTimeRule};
const SearchKind SelectiveSearch{prepareSelective, selectiveIteration, selectiveIteration,
                                 rootNodeShare, &SelectiveTimeRule};

const SearchKind& chooseSearch(const SearchEngine& engine, const StrengthPlan& plan) {
    const bool selective = plan.active ? plan.selective : engine.selectiveSearch;
    return selective ? SelectiveSearch : ReferenceSearch;
}

}  // namespace quillorn
