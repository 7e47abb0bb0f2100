/*
 * Runs the extra threads of one search. startHelpers gives each helper a thread that copies the
 * engine's position into its own state and deepens until the depth limit or a stop; stopHelpers
 * then raises the shared flag, and joinHelpers waits and restores it, in that order. Node totals
 * add the asking thread's own counter to the atomic counts the other threads publish.
 */
#include "search/helper_threads.h"

#include <system_error>

#include "eval/accumulator.h"
#include "search/node_search.h"
#include "search/search_kind.h"

namespace quillorn {
namespace {

// Odd helpers start one depth ahead, so that half of them are always working
// on the depth after the main thread's and fill the table for it.
void helperSearch(ThreadState& thread, int index, int windowCp, const HelperRoot& root) {
    SearchEngine& engine = thread.engine;
    thread.board = engine.board;
    thread.counters = SearchCounters{};
    const SearchKind& search = *root.search;
    search.prepareThread(thread);
    thread.rootMoves = root.moves;
    buildAccumulator(thread.accumulators[0], thread.board);
    SearchDiagnostics diag;  // the helper's own tallies, never printed
    diag.windowCp = windowCp;
    int prevScore = 0;
    // Helpers 1 and 3 start at depth 2, helper 2 at depth 1; with a depth limit of 1 the odd ones
    // search nothing.
    for (int depth = 1 + index % 2; depth <= engine.limits.depthLimit; ++depth) {
        const int score = search.iteration(thread, diag, depth, prevScore);
        // A stopped iteration's score is dropped, so prevScore comes from a completed depth or is
        // the initial 0.
        if (searchStopped(engine)) break;
        prevScore = score;
    }
    thread.rootMoves.count = 0;
    thread.nodesSeen.store(thread.counters.nodes, std::memory_order_relaxed);
}

}  // namespace

void startHelpers(SearchEngine& engine, HelperThreads& helpers, const HelperRoot& root) {
    const int windowCp = engine.diagnostics.windowCp;
    // All counts are cleared before the first thread starts, including those of helpers that may
    // fail to start, since the totals sum over every helper.
    for (const auto& helper : engine.helpers) {
        helper->nodesSeen.store(0, std::memory_order_relaxed);
        helper->tbHits.store(0, std::memory_order_relaxed);
    }
    for (std::size_t i = 0; i < engine.helpers.size(); ++i) {
        ThreadState& thread = *engine.helpers[i];
        const int index = static_cast<int>(i) + 1;
        try {
            // The root is captured by value, so the thread does not depend on the caller's copy;
            // the ThreadState is captured by reference and must outlive the join.
            helpers.running.emplace_back(
                [&thread, index, windowCp, root] { helperSearch(thread, index, windowCp, root); });
        } catch (const std::system_error&) {
            break;
        }
    }
}

void stopHelpers(SearchEngine& engine, HelperThreads& helpers) {
    // Call this once per start: a second call would record its own true as the earlier state, and
    // joinHelpers would leave the flag set.
    if (!helpers.running.empty()) helpers.stopWasSet = engine.stopFlag.exchange(true);
}

void joinHelpers(SearchEngine& engine, HelperThreads& helpers) {
    if (helpers.running.empty()) return;
    for (std::thread& t : helpers.running) t.join();
    helpers.running.clear();
    if (!helpers.stopWasSet) engine.stopFlag.exchange(false);
}

std::uint64_t searchedNodesSeenBy(const ThreadState& thread) {
    const SearchEngine& engine = thread.engine;
    std::uint64_t nodes = thread.counters.nodes;
    if (&thread != &engine.mainThread) {
        nodes += engine.mainThread.nodesSeen.load(std::memory_order_relaxed);
    }
    for (const auto& helper : engine.helpers) {
        if (helper.get() != &thread) nodes += helper->nodesSeen.load(std::memory_order_relaxed);
    }
    return nodes;
}

// Reads the main thread's plain counter, so it belongs on that thread while a search runs.
std::uint64_t searchedNodes(const SearchEngine& engine) {
    return searchedNodesSeenBy(engine.mainThread);
}

}  // namespace quillorn
