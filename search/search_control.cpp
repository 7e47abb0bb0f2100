/*
 * Carries stops and ponderhits to the search through atomics, with a wakeup counter to sleep on
 * instead of a lock. prepareSearchControl must come before each search, as it clears what the last
 * one left set.
 */
#include "search/search_control.h"

#include <limits>

#include "search/search_engine.h"

namespace quillorn {
namespace {

// A clock start that no reading of the clock reaches: no time passes on it.
constexpr std::uint64_t NeverNs = std::numeric_limits<std::uint64_t>::max();

void wake(SearchControl& control) {
    control.wakeups.fetch_add(1);
    control.wakeups.notify_all();
}

}  // namespace

void prepareSearchControl(SearchEngine& engine, bool infinite, bool ponder) {
    SearchControl& control = engine.control;
    engine.stopFlag.exchange(false);
    control.stopRequested.store(false);
    control.firstDepthDone.store(false);
    control.infinite.store(infinite);
    control.pondering.store(ponder);
    control.ending.store(false);
    control.clockStartNs.store(NeverNs);
}

void requestStop(SearchEngine& engine) {
    SearchControl& control = engine.control;
    control.stopRequested.store(true);
    // Pairs with markFirstDepthDone: whichever of the two comes second sees
    // the other's flag, so the stop is never lost.
    if (control.firstDepthDone.load()) engine.stopFlag.exchange(true);
    wake(control);
}

void ponderhit(SearchEngine& engine) {
    SearchControl& control = engine.control;
    // The clock starts before pondering is cleared, so a search released by the ponderhit already
    // finds its clock running.
    control.clockStartNs.store(nowNs());
    control.pondering.store(false);
    wake(control);
}

void startSearchClock(SearchEngine& engine, bool ponder) {
    if (!ponder) engine.control.clockStartNs.store(engine.searchStartNs);
}

void markFirstDepthDone(SearchEngine& engine) {
    SearchControl& control = engine.control;
    control.firstDepthDone.store(true);
    // The store above must precede this load; in the other order, both threads could miss each
    // other's flag.
    if (control.stopRequested.load()) engine.stopFlag.exchange(true);
}

void waitForRelease(SearchEngine& engine) {
    SearchControl& control = engine.control;
    while (true) {
        // The counter is read before the flags: a wake arriving after the flag checks has changed
        // it, so the wait returns at once. The loop then checks again, as a ponderhit does not
        // release an infinite search.
        const std::uint32_t seen = control.wakeups.load();
        if (control.stopRequested.load() ||
            (!control.infinite.load() && !control.pondering.load())) {
            return;
        }
        control.wakeups.wait(seen);
    }
}

void markEnding(SearchEngine& engine) {
    engine.control.ending.store(true);
}

// Until a start is stored, NeverNs lies later than any reading, so wholeMsBetween gives 0.
std::int64_t clockElapsedMs(const SearchEngine& engine) {
    return wholeMsBetween(engine.control.clockStartNs.load(std::memory_order_relaxed), nowNs());
}

}  // namespace quillorn
