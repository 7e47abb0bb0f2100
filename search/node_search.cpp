/*
 * One recursion serves both the main search and quiescence: at depth zero or below a node may
 * stand pat on its static score, deeper it consults the table, and both paths join the same move
 * loop. Every move is made and unmade on the thread's single board, while accumulators, killers
 * and PV rows are kept per ply, so a child works in the slots after its parent's.
 */
#include "search/node_search.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "chess/chess.h"
#include "chess/side_to_move.h"
#include "eval/evaluate.h"
#include "search/node_entry.h"
#include "search/ordering.h"
#include "search/tablebase.h"

namespace quillorn {

int searchNode(ThreadState& thread, int depth, int alpha, int beta, int ply, bool allowNull) {
    chess::Board& board = thread.board;
    // The fallback can read the accumulator at MaxPly because startNode calls it only when ply
    // equals MaxPly. That cap also keeps the ply + 1 accesses below within reach of the last slot.
    const NodeStart start = startNode(
        thread, ply, 2, [&] { return evaluate(thread.accumulators[MaxPly], thread.board); });
    if (start.decided) return start.score;
    const bool inCheck = start.inCheck;
    if (int tableScore = 0; tablebaseCutoff(thread, depth, ply, tableScore)) return tableScore;
    TranspositionTable& table = thread.engine.table;
    const std::size_t slot = table.slotOf(board.key);

    // Alpha rises as moves improve it, so the original is kept to tell an upper bound from an
    // exact score at the end.
    const int entryAlpha = alpha;
    int best = -ScoreInfinity;
    bool searchAll = true;
    chess::Move ttMove = chess::NoMove;

    if (depth <= 0) {
        if (!inCheck) {
            const int standPat = evaluate(thread.accumulators[ply], thread.board);
            // A static score that reaches beta ends quiescence, but a stalemated side must still
            // get 0, hence the search for a legal move first.
            if (standPat >= beta) return hasLegalMove(board) ? standPat : 0;
            best = standPat;
            alpha = std::max(alpha, standPat);
            searchAll = false;
        }
    } else {
        thread.counters.ttProbes += 1;
        const TTEntry entry = loadEntry(table, slot);
        if (entry.ttBound != BoundEmpty && entry.ttKey == board.key) {
            thread.counters.ttHits += 1;
            ttMove = entry.ttMove;
            // The score is used only off the root, in a null window and well short of the
            // fifty-move limit; otherwise the entry still supplies ttMove for ordering.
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
    if (searchAll) {
        generateLegalMoves(list, board);
        // Adding ply makes nearer mates worse for the mated side: mated at ply 3 scores -29997, at
        // ply 5 -29995.
        if (list.count == 0) return inCheck ? ply - MateScore : 0;
    } else {
        // Quiescence outside check searches only tactical moves; without
        // one, a side that cannot move at all is stalemated.
        generateTacticalMoves(list, board);
        if (list.count == 0) return hasLegalMove(board) ? best : 0;
    }
    const bool restrictedRoot = ply == 0 && thread.rootMoves.count != 0;
    if (restrictedRoot) restrictRootMoves(list, thread.rootMoves);

    if (depth >= 1 && ply > 0 && !inCheck && beta == alpha + 1 &&
        std::abs(beta) <= MaxOrdinaryScore && hasNonPawnMaterial(board) &&
        board.halfmoveClock <= 84) {
        const int staticScore = evaluate(thread.accumulators[ply], thread.board);
        // The margin grows with depth: at depth 2 with beta 50, a static score of 280 is enough to
        // return.
        if (depth <= 3 && staticScore >= beta + 115 * depth) return staticScore;
        // Passing allowNull as false prevents two null moves in a row. Depth 10 gives the child 10
        // - 2 - 3 = 5, and depth 3 drops straight into quiescence. The accumulator is copied
        // unchanged because a pass moves no piece, and beta is returned instead of v, which could
        // be a mate score resting on the pass.
        if (depth >= 3 && allowNull && staticScore >= beta &&
            std::popcount(board.occupied()) >= 9) {
            thread.accumulators[ply + 1] = thread.accumulators[ply];
            chess::makeNullMove(board);
            const int v =
                -searchNode(thread, depth - depth / 5 - 3, -beta, -beta + 1, ply + 1, false);
            chess::unmakeNullMove(board);
            if (searchStopped(thread.engine)) return 0;
            if (v >= beta) return beta;
        }
    }

    scoreMoves(thread, list, ply, ttMove);

    chess::Move bestMoveHere = chess::NoMove;
    for (std::uint32_t k = 0; k < list.count; ++k) {
        const chess::Move move = pickMove(list, k);
        // Must be asked before the move is made, since afterwards the target square holds the
        // mover itself.
        const bool tactical = isTactical(board, move);
        updateAccumulator(thread.accumulators[ply + 1], thread.accumulators[ply], board, move);
        chess::makeMove(board, move);
        if (depth >= 2) prefetchEntry(table, board.key);

        int reduction = 0;
        // By now the opponent is to move, so the second check test spares moves that give check.
        // At depth 8 the move with k = 12 is first searched at 8 - 1 - 2 = 5.
        if (k >= 4 && depth >= 3 && !inCheck && !tactical && !quillorn::inCheck(board)) {
            reduction = depth >= 6 && k >= 10 ? 2 : 1;
        }
        int v;
        if (k == 0) {
            v = -searchNode(thread, depth - 1, -beta, -alpha, ply + 1, true);
        } else {
            // Later moves only have to be refuted, so they get a null window. A reduced move that
            // beats alpha is repeated at full depth, and one landing strictly between alpha and
            // beta gets the full window, which cannot happen when beta is alpha + 1.
            v = -searchNode(thread, depth - 1 - reduction, -alpha - 1, -alpha, ply + 1, true);
            if (!searchStopped(thread.engine) && v > alpha && reduction > 0) {
                v = -searchNode(thread, depth - 1, -alpha - 1, -alpha, ply + 1, true);
            }
            if (!searchStopped(thread.engine) && v > alpha && v < beta) {
                v = -searchNode(thread, depth - 1, -beta, -alpha, ply + 1, true);
            }
        }
        chess::unmakeMove(board, move);
        // The move is already undone here, so the board is restored on every way out; the child's
        // 0 is no score and must not reach best or the table.
        if (searchStopped(thread.engine)) return 0;

        if (v > best) {
            best = v;
            bestMoveHere = move;
        }
        if (v > alpha) {
            extendPv(thread, ply, move);
            if (v >= beta) {
                if (depth >= 1 && !tactical) recordCutoff(thread, move, ply, depth);
                break;
            }
            alpha = v;
        }
    }

    // A restricted root's best is not the position's value: the table keeps none.
    if (depth <= 0 || restrictedRoot) return best;
    // Judged against the window at entry: with 20 and 50, a best of 60 is a lower bound, 10 an
    // upper bound and 35 exact.
    const std::uint8_t bound = best >= beta         ? BoundLower
                               : best <= entryAlpha ? BoundUpper
                                                    : BoundExact;
    storeEntry(table, slot,
               TTEntry{board.key, static_cast<std::int16_t>(scoreToTable(best, ply)), bestMoveHere,
                       static_cast<std::uint8_t>(depth), bound});
    return best;
}

}  // namespace quillorn
