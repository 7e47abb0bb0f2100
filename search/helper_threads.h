// Lazy SMP: helper threads search the same root on their own depth schedules
// and share only the transposition table with the main thread, which alone
// decides the move and prints.
#pragma once

#include <thread>
#include <vector>

#include "search/search_engine.h"

namespace quillorn {

struct SearchKind;

// The search the main thread runs, which the helpers run too: which node
// search, and the root moves it may play (any when empty).
struct HelperRoot {
    const SearchKind* search = nullptr;
    chess::MoveList moves{};
};

struct HelperThreads {
    std::vector<std::thread> running;
    bool stopWasSet = false;  // stopFlag before stopHelpers set it
};

// Starts one thread helper of the engine, each from its root position
// with the main thread's search and root moves. The main thread's
// start-of-search state (limits, start time, windowCp) must be set before. A
// helper that cannot be started is left out.
void startHelpers(SearchEngine& engine, HelperThreads& helpers, const HelperRoot& root);
// Tells the helpers to stop (sets stopFlag) without waiting for them, so that
// the main thread can write its move at once.
void stopHelpers(SearchEngine& engine, HelperThreads& helpers);
// Waits for the helpers to end, then puts stopFlag back as stopHelpers found it.
void joinHelpers(SearchEngine& engine, HelperThreads& helpers);
// Nodes of all threads: exact for the main thread, and for the helpers as of
// their last time check while they run, exact once they are joined.
std::uint64_t searchedNodes(const SearchEngine& engine);
// The same as one search thread sees it while it searches: its own count
// exactly, every other thread's as of that thread's last check.
std::uint64_t searchedNodesSeenBy(const ThreadState& thread);

}  // namespace quillorn
