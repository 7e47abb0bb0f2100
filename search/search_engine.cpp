/*
 * Reads the steady clock, so changes to the system time do not disturb measured intervals.
 */
#include "search/search_engine.h"

#include <chrono>

namespace quillorn {

std::uint64_t nowNs() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

// Includes time spent pondering, unlike clockElapsedMs.
std::int64_t elapsedMs(const SearchEngine& engine) {
    return wholeMsBetween(engine.searchStartNs, nowNs());
}

}  // namespace quillorn
