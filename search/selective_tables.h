// What the selective search learns while it searches: history scores for
// quiet moves, captures and two-move continuations, counter moves, killers,
// corrections of the static evaluation, and the per-ply stack of static
// evaluations, moves played and network sums. Every table and its rule
// between searches is listed once, in forEachLearnedTable.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "chess/board.h"
#include "chess/types.h"
#include "eval/accumulator.h"
#include "eval/selective_accumulator.h"

namespace quillorn {

// History scores stay within +-HistoryLimit: every update moves a score part
// of the way toward the limit of its sign.
constexpr int HistoryLimit = 16384;
constexpr int NoEval = -32000;
constexpr int NoPieceTo = -1;
// The victim index of a promotion onto an empty square.
constexpr int NoVictim = 6;

// By side to move, whether the move leaves a square the opponent attacks and
// whether it enters one, then from and to square.
using ButterflyHistory =
    std::array<std::array<std::array<std::array<std::array<std::int16_t, 64>, 64>, 2>, 2>, 2>;
// By moving piece, target and victim type (NoVictim included).
using CaptureHistory = std::array<std::array<std::array<std::int16_t, 7>, 64>, 12>;
// Indexed by the earlier move's piece and target, then this move's.
using PieceToHistory = std::array<std::array<std::int16_t, 64>, 12>;
using ContinuationHistory = std::array<std::array<PieceToHistory, 64>, 12>;
// The quiet move that last refuted a move, by that move's piece and target.
using CounterMoves = std::array<std::array<chess::Move, 64>, 12>;

// Corrections of the static evaluation in 1/CorrectionGrain centipawns, by
// side to move and a hash of part of the position: what searches below
// positions sharing that part found the evaluation to miss.
constexpr int CorrectionGrain = 256;
constexpr int CorrectionEntries = 16384;
using CorrectionHistory = std::array<std::array<std::int16_t, CorrectionEntries>, 2>;

struct PlyState {
    int staticEval = NoEval;
    int pieceTo = NoPieceTo;  // piece code * 64 + target of the move played here
    chess::Move killers[2] = {chess::NoMove, chess::NoMove};
    // The move a singular test leaves out of this ply's search.
    chess::Move excluded = chess::NoMove;
    // Double singular extensions on the line from the root to this ply.
    int doubleExtensions = 0;
    // How this ply's accumulator follows from the one above, and whether it
    // has been derived yet (the root's is built before the search).
    AccumulatorChange accumulatorChange;
    bool accumulatorReady = true;
};

// Nodes searched below each root move, by from and to square.
using RootMoveNodes = std::array<std::uint64_t, 64 * 64>;

struct SelectiveTables {
    ButterflyHistory quiet;
    CaptureHistory capture;
    ContinuationHistory continuation;
    CounterMoves counter;
    // By the pawns of both sides, and by each side's other pieces.
    CorrectionHistory pawnCorrection;
    std::array<CorrectionHistory, 2> pieceCorrection;
    // Two sentinel plies in front of ply 0 let a node look two moves back.
    std::array<PlyState, StackSlots + 3> stack;
    // The network's sums of each ply of the current line (the root's built
    // before the search).
    std::array<SelectiveAccumulator, StackSlots> accumulators;
    // Where a perspective whose king changes its view is rebuilt from.
    SelectiveRefreshCache refreshCache;
    // Not learned: the current depth's nodes below each root move, for the
    // time rule; every depth starts it afresh.
    RootMoveNodes rootNodes;

    PlyState& at(int ply) { return stack[ply + 2]; }
    const PlyState& at(int ply) const { return stack[ply + 2]; }

    // The continuation history that follows the move played `back` plies
    // above this node, or none after a null move or above the root.
    const PieceToHistory* continuationAt(int ply, int back) const {
        const int pieceTo = at(ply - back).pieceTo;
        return pieceTo == NoPieceTo ? nullptr : &continuation[pieceTo / 64][pieceTo % 64];
    }
    PieceToHistory* continuationAt(int ply, int back) {
        return const_cast<PieceToHistory*>(std::as_const(*this).continuationAt(ply, back));
    }
    // The move that last refuted the opponent's previous move.
    chess::Move counterMove(int ply) const {
        const int pieceTo = at(ply - 1).pieceTo;
        return pieceTo == NoPieceTo ? chess::NoMove : counter[pieceTo / 64][pieceTo % 64];
    }
};

// What a table keeps from one search of a game to the next (a new game
// clears every table).
enum class BetweenSearches { Halve, Keep };

// Every learned table with its rule; a new table is one line here. The ply
// stack is not learned: every search starts it afresh.
template <typename Tables, typename Visit>
void forEachLearnedTable(Tables& tables, Visit&& visit) {
    visit(tables.quiet, BetweenSearches::Halve);
    visit(tables.capture, BetweenSearches::Keep);
    visit(tables.continuation, BetweenSearches::Halve);
    visit(tables.counter, BetweenSearches::Keep);
    // An evaluation's error belongs to the position, not to one search.
    visit(tables.pawnCorrection, BetweenSearches::Keep);
    visit(tables.pieceCorrection, BetweenSearches::Keep);
}

void clearSelectiveTables(SelectiveTables& tables);
// Per-search set-up: each table by its rule, the ply stack reset.
void ageSelectiveTables(SelectiveTables& tables);

inline void updateHistory(std::int16_t& entry, int bonus) {
    const int value = entry + bonus - entry * (bonus < 0 ? -bonus : bonus) / HistoryLimit;
    entry = static_cast<std::int16_t>(value);
}

// The moves of a node searched before its best one, by kind.
struct TriedMoves {
    chess::Move quiets[256];
    chess::Move captures[256];
    int quietCount = 0;
    int captureCount = 0;
};
// A cutoff found before any move was tried (the table's move).
inline constexpr TriedMoves NothingTried{};

// After a beta cutoff by `best`: it gains, as killer, counter move and in its
// histories; the moves of its kind tried before it lose, and so do the
// captures tried before a quiet refutation.
void rewardCutoff(SelectiveTables& tables, const chess::Board& board, int ply, int depth,
                  chess::Move best, bool tactical, const TriedMoves& tried);

// What the corrections add to the static evaluation of `board`, in
// centipawns.
int evalCorrection(const SelectiveTables& tables, const chess::Board& board);
// After a search of `board` to `depth` found `difference` centipawns more
// than the raw static evaluation.
void updateCorrection(SelectiveTables& tables, const chess::Board& board, int depth,
                      int difference);

// The quiet-history entry of a move from `from` to `to`, with `threatened`
// the squares the opponent attacks.
template <typename Tables>
auto& quietEntry(Tables& tables, int side, chess::Bitboard threatened, chess::Square from,
                 chess::Square to) {
    return tables.quiet[side][(threatened >> from) & 1][(threatened >> to) & 1][from][to];
}

// The capture-history entry of a capture or promotion, by moving piece,
// target and victim type.
template <typename Tables>
auto& captureHistory(Tables& tables, const chess::Board& board, chess::Move move) {
    const chess::Square to = chess::moveTo(move);
    const int victim = chess::moveType(move) == chess::EnPassant ? chess::Pawn
                       : board.mailbox[to] == chess::NoPiece     ? NoVictim
                                                                 : chess::typeOf(board.mailbox[to]);
    return tables.capture[board.mailbox[chess::moveFrom(move)]][to][victim];
}

}  // namespace quillorn
