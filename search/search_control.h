// The hand-over between the command thread and a running search: the command
// side asks for a stop or reports a ponderhit; the search side says when its
// first depth is done, waits to be released when it may not end on its own
// (infinite and ponder searches), and measures its time limits from the clock
// start, which a ponder search only gets at the ponderhit.
#pragma once

#include <atomic>
#include <cstdint>

namespace quillorn {

struct SearchEngine;

struct SearchControl {
    std::atomic<bool> stopRequested{false};   // stop, quit or end of input for this search
    std::atomic<bool> firstDepthDone{false};  // the search has a searched move to give
    std::atomic<bool> infinite{false};        // bestmove only after a stop
    std::atomic<bool> pondering{false};       // bestmove only after a stop or a ponderhit
    std::atomic<bool> ending{false};          // bestmove is being written
    std::atomic<std::uint64_t> clockStartNs{0};
    std::atomic<std::uint32_t> wakeups{0};  // bumped at every stop and ponderhit
};

// Command thread, before the search thread starts: clears stopFlag and sets
// the control up for a search of the given kind.
void prepareSearchControl(SearchEngine& engine, bool infinite, bool ponder);
// Command thread, at any time. A stop that comes before the first depth is
// done takes effect as soon as it is, so that bestmove is always searched.
void requestStop(SearchEngine& engine);
// Command thread: the ponder search becomes a timed search from now on.
void ponderhit(SearchEngine& engine);

// Search thread, at entry: time limits count from the search start, except in
// a ponder search, whose clock the ponderhit starts.
void startSearchClock(SearchEngine& engine, bool ponder);
void markFirstDepthDone(SearchEngine& engine);
// Search thread, before bestmove: returns once the search may end.
void waitForRelease(SearchEngine& engine);
// Search thread, just before it writes bestmove: from now on the lines that
// wait for the search need not let isready overtake them, so that isready
// after bestmove is answered after them, as when no search runs.
void markEnding(SearchEngine& engine);
// Whole milliseconds on the clock of the time limits; 0 while pondering.
std::int64_t clockElapsedMs(const SearchEngine& engine);

}  // namespace quillorn
