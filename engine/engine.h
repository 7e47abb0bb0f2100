// The one engine-state object shared by the command thread and the search
// threads, the state each search thread owns, and the small records they are
// made of.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "chess/board.h"
#include "eval/accumulator.h"
#include "latent/diagnostics.h"
#include "search/options.h"
#include "search/search_control.h"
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

struct SearchCounters {
    std::uint64_t nodes = 0;
    std::uint64_t ttProbes = 0;
    std::uint64_t ttHits = 0;
    std::int32_t selDepth = 0;
};

using HistoryTable = std::array<std::array<std::array<std::int32_t, 64>, 64>, 2>;  // side, from, to
using KillerTable = std::array<std::array<std::int32_t, 2>, MaxPly>;  // slot 0: the newer killer
using AccumulatorStack = std::array<Accumulator, StackSlots>;
using PvTable = std::array<std::array<std::int32_t, StackSlots>, StackSlots>;

struct Engine;
struct SelectiveTables;

// Everything one search thread writes while it searches: its own copy of the
// root position and its own tables. What all threads share (stopFlag, the
// transposition table, the limits and the start time) stays in the Engine,
// reached through `engine`.
struct ThreadState {
    Engine& engine;
    chess::Board board;
    // The main thread stops at the limits' node count; helpers only when
    // told to.
    std::uint64_t nodeLimit = std::numeric_limits<std::uint64_t>::max();
    SearchCounters counters;
    // counters.nodes as of the last time check, for other threads to read.
    std::atomic<std::uint64_t> nodesSeen{0};
    // Successful tablebase probes of this search, read by the main thread's
    // info lines while the thread searches.
    std::atomic<std::uint64_t> tbHits{0};
    HistoryTable history = {};
    KillerTable killers = {};
    AccumulatorStack accumulators = {};
    PvTable pvTable = {};
    std::array<std::int32_t, StackSlots> pvLength = {};
    // What the `Selective Search` option's search learns (its own header
    // says what; held here by pointer so that the engine needs none of it).
    std::unique_ptr<SelectiveTables> selective;
    // The root moves the search may play when it is restricted (go
    // searchmoves, the later lines of MultiPV); any when empty.
    chess::MoveList rootMoves{};

    explicit ThreadState(Engine& owner);
    ~ThreadState();
    ThreadState(const ThreadState&) = delete;
    ThreadState& operator=(const ThreadState&) = delete;
};

struct Engine {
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
    // The UCI_Chess960 option: the castling rules and notation the next
    // position command reads its board with.
    bool chess960 = false;
    // The `Selective Search` option: which node search the next go runs.
    bool selectiveSearch = false;
    SearchControl control;
    EngineOptions options;
    // The generator state of a weakened level's random choices, seeded from
    // the clock when UCI_LimitStrength is turned on.
    std::uint64_t strengthRandom = 0;

    Engine() = default;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
};

constexpr int MaxThreads = 256;

// Keeps `count` search threads in all (1..MaxThreads): the main thread and
// count - 1 helpers. Helpers that stay keep their tables.
void setThreadCount(Engine& engine, int count);

// Forgets what every search thread has learned: the reference search's
// history and killers and every table of the selective search.
void clearLearnedTables(Engine& engine);

// Monotonic clock in nanoseconds.
std::uint64_t nowNs();
// Whole milliseconds from one clock reading to a later one (0 if it is not
// later), in 64 bits: a week-long analysis passes 2^31 ms after 25 days.
constexpr std::int64_t wholeMsBetween(std::uint64_t fromNs, std::uint64_t toNs) {
    return toNs < fromNs ? 0 : static_cast<std::int64_t>((toNs - fromNs) / 1'000'000);
}
// Whole milliseconds since the search started.
std::int64_t elapsedMs(const Engine& engine);

}  // namespace quillorn
