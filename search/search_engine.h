// What all search threads share: the root position, the table, the limits,
// the stop flag, the threads and the options a search reads.
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "chess/board.h"
#include "latent/diagnostics.h"
#include "search/options.h"
#include "search/search_control.h"
#include "search/thread_state.h"
#include "search/tt.h"

namespace quillorn {

struct SearchLimits {
    std::uint64_t nodeLimit = std::numeric_limits<std::uint64_t>::max();
    std::int32_t depthLimit = 64;
    std::int32_t timeBudgetMs = 0;
    // The clock left when the budget comes from wtime/btime, else 0.
    std::int32_t clockMs = 0;
    std::int32_t mateMoves = 0;     // go mate N: end once a mate in at most N is proved; 0 = none
    bool infinite = false;          // go infinite: bestmove only after stop
    bool ponder = false;            // go ponder: bestmove only after stop or ponderhit
    chess::MoveList searchMoves{};  // go searchmoves: the root moves searched; none = all
};

// What is certain about a search's root before it is searched: the tables'
// result, or a draw when neither side has the material to mate.
enum class RootResult : std::uint8_t { Unknown, Win, Draw, Loss };

struct SearchEngine {
    chess::Board board;
    std::atomic<bool> stopFlag{false};
    TranspositionTable table;
    SearchLimits limits;
    // The running search's root, as its info lines report it.
    RootResult rootResult = RootResult::Unknown;
    // The time at which the node searches' budget test ends the search, set
    // from the limits by the time manager as the search starts; 0 = none.
    std::int32_t hardLimitMs = 0;
    std::uint64_t searchStartNs = 0;
    ThreadState mainThread{*this};
    // Threads - 1 helper searches beside the main thread (Lazy SMP).
    std::vector<std::unique_ptr<ThreadState>> helpers;
    SearchDiagnostics diagnostics;
    // The `Selective Search` option: which node search the next go runs.
    bool selectiveSearch = false;
    SearchControl control;
    EngineOptions options;
    // The generator state of a weakened level's random choices, seeded from
    // the clock when UCI_LimitStrength is turned on.
    std::uint64_t strengthRandom = 0;

    SearchEngine() = default;
    SearchEngine(const SearchEngine&) = delete;
    SearchEngine& operator=(const SearchEngine&) = delete;
};

// Monotonic clock in nanoseconds.
std::uint64_t nowNs();
// Whole milliseconds from one clock reading to a later one (0 if it is not
// later), in 64 bits: a week-long analysis passes 2^31 ms after 25 days.
constexpr std::int64_t wholeMsBetween(std::uint64_t fromNs, std::uint64_t toNs) {
    return toNs < fromNs ? 0 : static_cast<std::int64_t>((toNs - fromNs) / 1'000'000);
}
// Whole milliseconds since the search started.
std::int64_t elapsedMs(const SearchEngine& engine);

}  // namespace quillorn
