// The state each search thread owns, and the small records it is made of.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>

#include "chess/board.h"
#include "eval/accumulator.h"

namespace quillorn {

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

struct SearchEngine;
struct SelectiveTables;

// Everything one search thread writes while it searches: its own copy of the
// root position and its own tables. What all threads share (stopFlag, the
// transposition table, the limits and the start time) stays in the
// SearchEngine, reached through `engine`.
struct ThreadState {
    SearchEngine& engine;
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
    // says what; held here by pointer so that the thread needs none of it).
    std::unique_ptr<SelectiveTables> selective;
    // The root moves the search may play when it is restricted (go
    // searchmoves, the later lines of MultiPV); any when empty.
    chess::MoveList rootMoves{};

    explicit ThreadState(SearchEngine& owner);
    ~ThreadState();
    ThreadState(const ThreadState&) = delete;
    ThreadState& operator=(const ThreadState&) = delete;
};

}  // namespace quillorn
