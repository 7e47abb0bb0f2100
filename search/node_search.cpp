#include "search/node_search.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "chess/chess.h"
#include "engine/rules.h"
#include "eval/evaluate.h"
#include "search/ordering.h"

namespace quillorn {
namespace {

constexpr int TimeCheckInterval = 128;

bool outOfBudget(Engine& engine) {
    SearchCounters& counters = engine.counters;
    if (engine.stopFlag.load(std::memory_order_relaxed) ||
        counters.nodes >= engine.limits.nodeLimit) {
        engine.stopFlag.exchange(true);
        return true;
    }
    if (counters.nodes % TimeCheckInterval == 0 && engine.limits.timeBudgetMs != 0 &&
        elapsedMs(engine) >= engine.limits.timeBudgetMs) {
        engine.stopFlag.exchange(true);
        return true;
    }
    return false;
}

// A third occurrence of the position within the reach of the halfmove clock.
bool isRepetitionDraw(const chess::Board& board) {
    const int n = static_cast<int>(board.history.size());
    const int reach = n - board.halfmoveClock - 1;
    for (int i = n - 2; i >= 0 && i >= reach; i -= 2) {
        if (board.history[i].key == board.key) return chess::isRepetition(board, 2, i);
    }
    return false;
}

bool hasNonPawnMaterial(const chess::Board& board) {
    const chess::Bitboard own = board.colours[board.sideToMove];
    return (own & ~(board.pieces[chess::Pawn] | board.pieces[chess::King])) != 0;
}

void extendPv(Engine& engine, int ply, chess::Move move) {
    auto& row = engine.pvTable[ply];
    const auto& child = engine.pvTable[ply + 1];
    row[ply] = move;
    const int childLength = engine.pvLength[ply + 1];
    for (int j = ply + 1; j < childLength; ++j) row[j] = child[j];
    engine.pvLength[ply] = childLength;
}

}  // namespace

int searchNode(Engine& engine, int depth, int alpha, int beta, int ply, bool allowNull) {
    chess::Board& board = engine.board;
    engine.pvLength[ply] = ply;
    if (outOfBudget(engine)) return 0;
    engine.counters.nodes += 1;
    engine.counters.selDepth = std::max(engine.counters.selDepth, ply);

    if (ply > 0) {
        if (isRepetitionDraw(board) || chess::isInsufficientMaterial(board)) return 0;
    }
    const bool inCheck = quillorn::inCheck(board);
    if (ply > 0) {
        if (board.halfmoveClock >= 100) {
            return inCheck && !hasLegalMove(board) ? ply - MateScore : 0;
        }
        if (ply == MaxPly) return evaluate(engine, MaxPly);
    }
    TTEntry& entry = engine.table.entries[engine.table.slotOf(board.key)];

    const int entryAlpha = alpha;
    int best = -ScoreInfinity;
    bool searchAll = true;
    chess::Move ttMove = chess::NoMove;

    if (depth <= 0) {
        if (!inCheck) {
            const int standPat = evaluate(engine, ply);
            if (standPat >= beta) return hasLegalMove(board) ? standPat : 0;
            best = standPat;
            alpha = std::max(alpha, standPat);
            searchAll = false;
        }
    } else {
        engine.counters.ttProbes += 1;
        if (entry.ttBound != BoundEmpty && entry.ttKey == board.key) {
            engine.counters.ttHits += 1;
            ttMove = entry.ttMove;
            if (ply > 0 && entry.ttDepth >= depth && beta == alpha + 1 &&
                board.halfmoveClock <= 89) {
                const int score = scoreFromTable(entry.ttScore, ply);
                if (entry.ttBound == BoundExact) return score;
                if (entry.ttBound == BoundLower && score >= beta) return score;
                if (entry.ttBound == BoundUpper && score <= alpha) return score;
            }
        }
    }

    chess::MoveList list;
    generateLegalMoves(list, board);
    if (list.count == 0) return inCheck ? ply - MateScore : 0;

    if (depth >= 1 && ply > 0 && !inCheck && beta == alpha + 1 &&
        std::abs(beta) <= MaxOrdinaryScore && hasNonPawnMaterial(board) &&
        board.halfmoveClock <= 84) {
        const int staticScore = evaluate(engine, ply);
        if (depth <= 3 && staticScore >= beta + 115 * depth) return staticScore;
        if (depth >= 3 && allowNull && staticScore >= beta &&
            std::popcount(board.occupied()) >= 9) {
            engine.accumulators[ply + 1] = engine.accumulators[ply];
            chess::makeNullMove(board);
            const int v =
                -searchNode(engine, depth - depth / 5 - 3, -beta, -beta + 1, ply + 1, false);
            chess::unmakeNullMove(board);
            if (searchStopped(engine)) return 0;
            if (v >= beta) return beta;
        }
    }

    scoreMoves(engine, list, ply, ttMove, !searchAll);
    if (list.count == 0) return best;

    chess::Move bestMoveHere = chess::NoMove;
    for (std::uint32_t k = 0; k < list.count; ++k) {
        const chess::Move move = pickMove(list, k);
        const bool tactical = isTactical(board, move);
        updateAccumulator(engine.accumulators[ply + 1], engine.accumulators[ply], board, move);
        chess::makeMove(board, move);

        int reduction = 0;
        if (k >= 4 && depth >= 3 && !inCheck && !tactical && !quillorn::inCheck(board)) {
            reduction = depth >= 6 && k >= 10 ? 2 : 1;
        }
        int v;
        if (k == 0) {
            v = -searchNode(engine, depth - 1, -beta, -alpha, ply + 1, true);
        } else {
            v = -searchNode(engine, depth - 1 - reduction, -alpha - 1, -alpha, ply + 1, true);
            if (!searchStopped(engine) && v > alpha && reduction > 0) {
                v = -searchNode(engine, depth - 1, -alpha - 1, -alpha, ply + 1, true);
            }
            if (!searchStopped(engine) && v > alpha && v < beta) {
                v = -searchNode(engine, depth - 1, -beta, -alpha, ply + 1, true);
            }
        }
        chess::unmakeMove(board, move);
        if (searchStopped(engine)) return 0;

        if (v > best) {
            best = v;
            bestMoveHere = move;
        }
        if (v > alpha) {
            extendPv(engine, ply, move);
            if (v >= beta) {
                if (depth >= 1 && !tactical) recordCutoff(engine, move, ply, depth);
                break;
            }
            alpha = v;
        }
    }

    if (depth <= 0) return best;
    const std::uint8_t bound = best >= beta         ? BoundLower
                               : best <= entryAlpha ? BoundUpper
                                                    : BoundExact;
    entry = TTEntry{board.key, static_cast<std::int16_t>(scoreToTable(best, ply)), bestMoveHere,
                    static_cast<std::uint8_t>(depth), bound};
    return best;
}

}  // namespace quillorn
