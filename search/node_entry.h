// Entry rules both node searches share: the budget test, the node count,
// the draw rules, the ply cap and the principal-variation update.
#pragma once

#include <algorithm>

#include "chess/chess.h"
#include "chess/side_to_move.h"
#include "search/helper_threads.h"
#include "search/node_search.h"
#include "search/search_engine.h"

namespace quillorn {

constexpr int TimeCheckInterval = 128;

// Sets stopFlag and answers true once the stop flag, the thread's node limit
// or (every 128 nodes) the time manager's hard limit says the search must
// end; the time only once the first depth is done, so that there is a
// searched move to play. The time check also publishes the thread's node
// count, and with helpers every thread holds the search's node limit against
// all threads' nodes (each as of its last check), from the first depth on: a
// main thread the machine leaves waiting must not let the helpers run on.
inline bool outOfBudget(ThreadState& thread) {
    SearchEngine& engine = thread.engine;
    SearchCounters& counters = thread.counters;
    if (engine.stopFlag.load(std::memory_order_relaxed) || counters.nodes >= thread.nodeLimit) {
        engine.stopFlag.exchange(true);
        return true;
    }
    if (counters.nodes % TimeCheckInterval == 0) {
        thread.nodesSeen.store(counters.nodes, std::memory_order_relaxed);
        if (!engine.helpers.empty() &&
            engine.control.firstDepthDone.load(std::memory_order_relaxed) &&
            searchedNodesSeenBy(thread) >= engine.limits.nodeLimit) {
            engine.stopFlag.exchange(true);
            return true;
        }
        if (engine.hardLimitMs != 0 &&
            engine.control.firstDepthDone.load(std::memory_order_relaxed) &&
            clockElapsedMs(engine) >= engine.hardLimitMs) {
            engine.stopFlag.exchange(true);
            return true;
        }
    }
    return false;
}

// Whether the position occurred `earlier` times before within the reach of the
// halfmove clock (2 for the threefold rule).
inline bool isRepetitionDraw(const chess::Board& board, int earlier = 2) {
    const int n = static_cast<int>(board.history.size());
    const int reach = n - board.halfmoveClock - 1;
    for (int i = n - 2; i >= 0 && i >= reach; i -= 2) {
        if (board.history[i].key == board.key) return chess::isRepetition(board, earlier, i);
    }
    return false;
}

// What a node knows once it has been entered: whether it is decided already
// (and its score), and whether the side to move is in check.
struct NodeStart {
    bool decided = false;
    int score = 0;
    bool inCheck = false;
};

// The rules every node of both searches applies first: the budget test (0
// once out of it), the node count and the selective depth, and below the
// root the draw rules (a position that occurred `earlier` times before,
// too little material, fifty moves without a mate) and the ply cap, where
// the node takes leafScore(), its static evaluation.
template <typename LeafScore>
NodeStart startNode(ThreadState& thread, int ply, int earlier, LeafScore&& leafScore) {
    thread.pvLength[ply] = ply;
    if (outOfBudget(thread)) return {true, 0, false};
    thread.counters.nodes += 1;
    thread.counters.selDepth = std::max(thread.counters.selDepth, ply);

    const chess::Board& board = thread.board;
    const bool inCheck = quillorn::inCheck(board);
    if (ply == 0) return {false, 0, inCheck};
    if (isRepetitionDraw(board, earlier) || chess::isInsufficientMaterial(board)) {
        return {true, 0, inCheck};
    }
    if (board.halfmoveClock >= 100) {
        return {true, inCheck && !hasLegalMove(board) ? ply - MateScore : 0, inCheck};
    }
    if (ply == MaxPly) return {true, leafScore(), inCheck};
    return {false, 0, inCheck};
}

inline bool hasNonPawnMaterial(const chess::Board& board) {
    const chess::Bitboard own = board.colours[board.sideToMove];
    return (own & ~(board.pieces[chess::Pawn] | board.pieces[chess::King])) != 0;
}

inline bool isListed(const chess::MoveList& list, chess::Move move) {
    return std::find(list.moves, list.moves + list.count, move) != list.moves + list.count;
}

// Keeps the root moves a restricted search may play (thread.rootMoves), in
// their order: the reference search filters its generated list, the
// selective search passes over what its move picker hands out otherwise. A
// restricted root's best is not the position's value, so the searches store
// no table entry for it.
inline void restrictRootMoves(chess::MoveList& list, const chess::MoveList& allowed) {
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < list.count; ++i) {
        const chess::Move move = list.move(i);
        if (isListed(allowed, move)) list.moves[kept++] = move;
    }
    list.count = kept;
}

// Whether a root move may be played: any when the root is not restricted.
inline bool rootMoveAllowed(const ThreadState& thread, chess::Move move) {
    return thread.rootMoves.count == 0 || isListed(thread.rootMoves, move);
}

inline void extendPv(ThreadState& thread, int ply, chess::Move move) {
    auto& row = thread.pvTable[ply];
    const auto& child = thread.pvTable[ply + 1];
    row[ply] = move;
    const int childLength = thread.pvLength[ply + 1];
    for (int j = ply + 1; j < childLength; ++j) row[j] = child[j];
    thread.pvLength[ply] = childLength;
}

}  // namespace quillorn
