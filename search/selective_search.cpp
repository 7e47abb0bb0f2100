#include "search/selective_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "chess/chess.h"
#include "engine/rules.h"
#include "eval/evaluate.h"
#include "search/gives_check.h"
#include "search/node_search.h"
#include "search/ordering.h"
#include "search/search_rules.h"
#include "search/see.h"
#include "search/tablebase.h"

namespace quillorn {
namespace {

// Ordering tiers; within a tier moves rank by their own values.
constexpr int TableMoveScore = 1 << 30;
constexpr int GoodCaptureScore = 1 << 28;
constexpr int KillerScore = 1 << 27;
// Captures that lose material by exchange come after every quiet move.
constexpr int BadCaptureScore = -(1 << 28);

// Late-move reductions grow with the logarithms of depth and move number.
struct ReductionTable {
    std::array<std::array<std::int8_t, 64>, 64> plies{};

    ReductionTable() {
        for (int depth = 1; depth < 64; ++depth) {
            for (int index = 1; index < 64; ++index) {
                const double r = 0.75 + std::log(depth) * std::log(index) / 2.25;
                plies[depth][index] = static_cast<std::int8_t>(r);
            }
        }
    }
};

const ReductionTable Reductions;

int baseReduction(int depth, std::uint32_t index) {
    return Reductions.plies[std::min(depth, 63)][std::min<std::uint32_t>(index, 63)];
}

struct ScoredMoves {
    chess::MoveList list;
    int scores[256];
    std::uint32_t count = 0;

    // Moves the best remaining move to position k; ties keep the earlier one.
    chess::Move pick(std::uint32_t k) {
        std::uint32_t best = k;
        for (std::uint32_t i = k + 1; i < count; ++i) {
            if (scores[i] > scores[best]) best = i;
        }
        std::swap(list.moves[k], list.moves[best]);
        std::swap(scores[k], scores[best]);
        return list.move(k);
    }
};

int victimValue(const chess::Board& board, chess::Move move) {
    if (chess::moveType(move) == chess::EnPassant) return SeeValues[chess::Pawn];
    return SeeValues[chess::typeOf(board.mailbox[chess::moveTo(move)])];
}

int captureScore(const chess::Board& board, chess::Move move) {
    int score = 8 * victimValue(board, move) -
                SeeValues[chess::typeOf(board.mailbox[chess::moveFrom(move)])] / 100;
    if (chess::moveType(move) == chess::Promotion) score += SeeValues[chess::movePromo(move) + 1];
    return score;
}

// The continuation history that follows the move played `back` plies above
// this node, or none after a null move or above the root.
template <typename Tables>
auto continuationAt(Tables& tables, int ply, int back) -> decltype(&tables.continuation[0][0]) {
    const int pieceTo = tables.at(ply - back).pieceTo;
    if (pieceTo == NoPieceTo) return nullptr;
    return &tables.continuation[pieceTo / 64][pieceTo % 64];
}

int quietHistory(const SelectiveTables& tables, const chess::Board& board, chess::Move move,
                 int ply) {
    const chess::Square from = chess::moveFrom(move);
    const chess::Square to = chess::moveTo(move);
    const int piece = board.mailbox[from];
    int score = tables.quiet[board.sideToMove][from][to];
    for (int back = 1; back <= 2; ++back) {
        if (const PieceToHistory* history = continuationAt(tables, ply, back)) {
            score += (*history)[piece][to];
        }
    }
    return score;
}

// The move that last refuted the opponent's previous move.
chess::Move counterMove(const SelectiveTables& tables, int ply) {
    const int pieceTo = tables.at(ply - 1).pieceTo;
    return pieceTo == NoPieceTo ? chess::NoMove : tables.counter[pieceTo / 64][pieceTo % 64];
}

int quietScore(const SelectiveTables& tables, const chess::Board& board, chess::Move move, int ply,
               chess::Move counter) {
    const PlyState& state = tables.at(ply);
    if (move == state.killers[0]) return KillerScore + 2;
    if (move == state.killers[1]) return KillerScore + 1;
    if (move == counter) return KillerScore;
    return quietHistory(tables, board, move, ply);
}

std::int16_t& captureHistory(SelectiveTables& tables, const chess::Board& board, chess::Move move) {
    const int victim = chess::moveType(move) == chess::EnPassant
                           ? chess::Pawn
                           : chess::typeOf(board.mailbox[chess::moveTo(move)]);
    return tables.capture[board.mailbox[chess::moveFrom(move)]][chess::moveTo(move)][victim];
}

// Keeps only tactical moves when tacticalOnly is set.
void scoreAll(SelectiveTables& tables, const chess::Board& board, ScoredMoves& moves,
              chess::Move ttMove, int ply, bool tacticalOnly) {
    const chess::Move counter = counterMove(tables, ply);
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < moves.list.count; ++i) {
        const chess::Move move = moves.list.move(i);
        const bool tactical = isTactical(board, move);
        if (tacticalOnly && !tactical) continue;
        int score;
        if (move == ttMove) {
            score = TableMoveScore;
        } else if (tactical) {
            score = (seeAtLeast(board, move, 0) ? GoodCaptureScore : BadCaptureScore) +
                    captureScore(board, move) + captureHistory(tables, board, move) / 8;
        } else {
            score = quietScore(tables, board, move, ply, counter);
        }
        moves.list.moves[kept] = move;
        moves.scores[kept++] = score;
    }
    moves.count = kept;
}

int historyBonus(int depth) {
    return std::min(24 * depth * depth, 2000);
}

void updateQuietHistory(SelectiveTables& tables, const chess::Board& board, int ply,
                        chess::Move move, int bonus) {
    const chess::Square from = chess::moveFrom(move);
    const chess::Square to = chess::moveTo(move);
    updateHistory(tables.quiet[board.sideToMove][from][to], bonus);
    for (int back = 1; back <= 2; ++back) {
        if (PieceToHistory* history = continuationAt(tables, ply, back)) {
            updateHistory((*history)[board.mailbox[from]][to], bonus);
        }
    }
}

struct TriedMoves {
    chess::Move quiets[256];
    chess::Move captures[256];
    int quietCount = 0;
    int captureCount = 0;
};

// The move that refuted the node gains, as killer, counter move and in its
// histories; the moves of its kind tried before it lose, and so do the
// captures tried before a quiet refutation.
void rewardCutoff(SelectiveTables& tables, const chess::Board& board, int ply, int depth,
                  chess::Move best, bool tactical, const TriedMoves& tried) {
    const int bonus = historyBonus(depth);
    if (tactical) {
        updateHistory(captureHistory(tables, board, best), bonus);
    } else {
        PlyState& state = tables.at(ply);
        if (state.killers[0] != best) {
            state.killers[1] = state.killers[0];
            state.killers[0] = best;
        }
        const int pieceTo = tables.at(ply - 1).pieceTo;
        if (pieceTo != NoPieceTo) tables.counter[pieceTo / 64][pieceTo % 64] = best;
        updateQuietHistory(tables, board, ply, best, bonus);
        for (int i = 0; i < tried.quietCount; ++i) {
            updateQuietHistory(tables, board, ply, tried.quiets[i], -bonus);
        }
    }
    for (int i = 0; i < tried.captureCount; ++i) {
        updateHistory(captureHistory(tables, board, tried.captures[i]), -bonus);
    }
}

int quiescence(ThreadState& thread, int alpha, int beta, int ply) {
    SelectiveTables& tables = thread.selective;
    chess::Board& board = thread.board;
    thread.pvLength[ply] = ply;
    if (outOfBudget(thread)) return 0;
    thread.counters.nodes += 1;
    thread.counters.selDepth = std::max(thread.counters.selDepth, ply);

    if (isRepetitionDraw(board, 1) || chess::isInsufficientMaterial(board)) return 0;
    const bool inCheck = quillorn::inCheck(board);
    if (board.halfmoveClock >= 100) return inCheck && !hasLegalMove(board) ? ply - MateScore : 0;
    if (ply == MaxPly) return evaluate(thread, MaxPly);

    int best = -ScoreInfinity;
    if (!inCheck) {
        best = evaluate(thread, ply);
        if (best >= beta) return best;
        alpha = std::max(alpha, best);
    }

    ScoredMoves moves;
    generateLegalMoves(moves.list, board);
    if (moves.list.count == 0) return inCheck ? ply - MateScore : 0;
    scoreAll(tables, board, moves, chess::NoMove, ply, !inCheck);

    for (std::uint32_t k = 0; k < moves.count; ++k) {
        const chess::Move move = moves.pick(k);
        // Outside check, captures that lose by exchange are not worth a look,
        // nor those that stay far below alpha even when the victim comes free.
        if (!inCheck) {
            if (moves.scores[k] < 0) break;
            if (chess::moveType(move) != chess::Promotion &&
                best + victimValue(board, move) + 200 <= alpha) {
                continue;
            }
        }
        updateAccumulator(thread.accumulators[ply + 1], thread.accumulators[ply], board, move);
        chess::makeMove(board, move);
        const int v = -quiescence(thread, -beta, -alpha, ply + 1);
        chess::unmakeMove(board, move);
        if (searchStopped(thread.engine)) return 0;
        if (v > best) {
            best = v;
            if (v > alpha) {
                extendPv(thread, ply, move);
                if (v >= beta) break;
                alpha = v;
            }
        }
    }
    return best;
}

}  // namespace

int selectiveSearch(ThreadState& thread, int depth, int alpha, int beta, int ply, bool cutNode) {
    if (depth <= 0) return quiescence(thread, alpha, beta, ply);
    SelectiveTables& tables = thread.selective;
    chess::Board& board = thread.board;
    const bool pvNode = beta - alpha > 1;
    thread.pvLength[ply] = ply;
    if (outOfBudget(thread)) return 0;
    thread.counters.nodes += 1;
    thread.counters.selDepth = std::max(thread.counters.selDepth, ply);

    const bool inCheck = quillorn::inCheck(board);
    if (ply > 0) {
        if (isRepetitionDraw(board, 1) || chess::isInsufficientMaterial(board)) return 0;
        if (board.halfmoveClock >= 100) {
            return inCheck && !hasLegalMove(board) ? ply - MateScore : 0;
        }
        if (ply == MaxPly) return evaluate(thread, MaxPly);
        // No line through here can end sooner than a mate on the next move.
        alpha = std::max(alpha, ply - MateScore);
        beta = std::min(beta, MateScore - ply - 1);
        if (alpha >= beta) return alpha;
    }
    if (int tableScore = 0; tablebaseCutoff(thread, depth, ply, tableScore)) return tableScore;

    TranspositionTable& table = thread.engine.table;
    const std::size_t slot = table.slotOf(board.key);
    const int entryAlpha = alpha;
    chess::Move ttMove = chess::NoMove;
    int ttScore = 0;
    std::uint8_t ttBound = BoundEmpty;
    thread.counters.ttProbes += 1;
    const TTEntry entry = loadEntry(table, slot);
    if (entry.ttBound != BoundEmpty && entry.ttKey == board.key) {
        thread.counters.ttHits += 1;
        ttMove = entry.ttMove;
        ttScore = scoreFromTable(entry.ttScore, ply);
        ttBound = entry.ttBound;
        if (!pvNode && entry.ttDepth >= depth && board.halfmoveClock <= 89) {
            if (ttBound == BoundExact) return ttScore;
            if (ttBound == BoundLower && ttScore >= beta) return ttScore;
            if (ttBound == BoundUpper && ttScore <= alpha) return ttScore;
        }
    }

    ScoredMoves moves;
    generateLegalMoves(moves.list, board);
    if (moves.list.count == 0) return inCheck ? ply - MateScore : 0;

    // Without a table move the ordering is a guess, so a node expected to
    // matter is searched one ply shallower to find one cheaply.
    if (depth >= 4 && ttMove == chess::NoMove && (pvNode || cutNode)) depth -= 1;

    PlyState& state = tables.at(ply);
    tables.at(ply + 1).killers[0] = tables.at(ply + 1).killers[1] = chess::NoMove;
    const int staticEval = inCheck ? NoEval : evaluate(thread, ply);
    state.staticEval = staticEval;
    // A table score bounding the node on the right side is a better guess
    // than the static evaluation.
    int eval = staticEval;
    if (!inCheck && ttBound != BoundEmpty && std::abs(ttScore) <= MaxOrdinaryScore &&
        (ttBound == BoundExact || (ttBound == BoundLower && ttScore > eval) ||
         (ttBound == BoundUpper && ttScore < eval))) {
        eval = ttScore;
    }
    // Improving: the side to move stands better than two plies ago, so
    // pruning margins may be tighter and reductions smaller.
    const int earlierEval = tables.at(ply - 2).staticEval;
    const bool improving = !inCheck && earlierEval != NoEval && staticEval > earlierEval;

    if (!pvNode && !inCheck && ply > 0 && std::abs(beta) <= MaxOrdinaryScore &&
        hasNonPawnMaterial(board) && board.halfmoveClock <= 84) {
        if (depth <= 8 && eval - 80 * (depth - (improving ? 1 : 0)) >= beta &&
            eval <= MaxOrdinaryScore) {
            return eval;
        }
        if (depth >= 3 && tables.at(ply - 1).pieceTo != NoPieceTo && eval >= beta &&
            staticEval >= beta - 20 * depth + 180 && std::popcount(board.occupied()) >= 9) {
            const int r = 3 + depth / 3 + std::min((eval - beta) / 200, 3);
            thread.accumulators[ply + 1] = thread.accumulators[ply];
            state.pieceTo = NoPieceTo;
            chess::makeNullMove(board);
            const int v = -selectiveSearch(thread, depth - r, -beta, -beta + 1, ply + 1, !cutNode);
            chess::unmakeNullMove(board);
            if (searchStopped(thread.engine)) return 0;
            if (v >= beta) return v >= MateThreshold ? beta : v;
        }
    }

    scoreAll(tables, board, moves, ttMove, ply, false);

    int best = -ScoreInfinity;
    chess::Move bestMoveHere = chess::NoMove;
    TriedMoves tried;
    for (std::uint32_t k = 0; k < moves.count; ++k) {
        const chess::Move move = moves.pick(k);
        const bool tactical = isTactical(board, move);
        // Moves are pruned only once one has been searched, so that the node
        // has a score, and never while a mate bounds the window: a shorter
        // mate or a longer defence could hide behind any move.
        const bool prunable =
            ply > 0 && !inCheck && best > -MateThreshold && std::abs(alpha) <= MaxOrdinaryScore;
        // Near the leaves, quiet moves that neither check nor answer a check
        // are skipped once they come late, when even a generous margin over
        // the static evaluation cannot reach alpha, or when their history is
        // poor.
        if (prunable && !tactical && hasNonPawnMaterial(board) && !givesCheck(board, move)) {
            const int reducedDepth = std::max(depth - baseReduction(depth, k), 1);
            const int lateMoves = (3 + depth * depth) / (improving ? 1 : 2);
            if (depth <= 8 && k >= static_cast<std::uint32_t>(lateMoves)) continue;
            if (reducedDepth <= 7 && eval + 100 + 90 * reducedDepth <= alpha) continue;
            if (depth <= 3 && moves.scores[k] < -4000 * depth) continue;
            if (depth <= 8 && !seeAtLeast(board, move, -60 * depth)) continue;
        }
        // Low in the tree a capture that loses much by exchange is skipped.
        if (prunable && tactical && depth <= 6 && moves.scores[k] < 0 &&
            !seeAtLeast(board, move, -100 * depth)) {
            continue;
        }
        state.pieceTo = board.mailbox[chess::moveFrom(move)] * 64 + chess::moveTo(move);
        updateAccumulator(thread.accumulators[ply + 1], thread.accumulators[ply], board, move);
        chess::makeMove(board, move);
        const bool givesCheck = quillorn::inCheck(board);
        const int newDepth = depth - 1 + (givesCheck ? 1 : 0);

        // Quiet moves late in the order are searched shallower first: less so
        // in principal-variation nodes, for killers and for moves the history
        // likes; more in nodes expected to fail high.
        int reduction = 0;
        if (k >= (pvNode ? 3u : 2u) && depth >= 3 && !tactical) {
            reduction = baseReduction(depth, k);
            if (pvNode) reduction -= 1;
            if (cutNode) reduction += 1;
            if (!improving) reduction += 1;
            if (givesCheck || inCheck) reduction -= 1;
            if (moves.scores[k] >= KillerScore)
                reduction -= 1;
            else
                reduction -= moves.scores[k] / 8000;
            reduction = std::clamp(reduction, 0, newDepth - 1);
        }
        int v = 0;
        if (k == 0) {
            v = -selectiveSearch(thread, newDepth, -beta, -alpha, ply + 1, !pvNode && !cutNode);
        } else {
            v = -selectiveSearch(thread, newDepth - reduction, -alpha - 1, -alpha, ply + 1, true);
            if (!searchStopped(thread.engine) && v > alpha && reduction > 0) {
                v = -selectiveSearch(thread, newDepth, -alpha - 1, -alpha, ply + 1, !cutNode);
            }
            if (!searchStopped(thread.engine) && pvNode && v > alpha && v < beta) {
                v = -selectiveSearch(thread, newDepth, -beta, -alpha, ply + 1, false);
            }
        }
        chess::unmakeMove(board, move);
        if (searchStopped(thread.engine)) return 0;

        if (v > best) {
            best = v;
            bestMoveHere = move;
            if (v > alpha) {
                extendPv(thread, ply, move);
                if (v >= beta) {
                    rewardCutoff(tables, board, ply, depth, move, tactical, tried);
                    break;
                }
                alpha = v;
            }
        }
        if (tactical) {
            tried.captures[tried.captureCount++] = move;
        } else {
            tried.quiets[tried.quietCount++] = move;
        }
    }

    const std::uint8_t bound = best >= beta         ? BoundLower
                               : best <= entryAlpha ? BoundUpper
                                                    : BoundExact;
    storeEntry(table, slot,
               TTEntry{board.key, static_cast<std::int16_t>(scoreToTable(best, ply)), bestMoveHere,
                       static_cast<std::uint8_t>(std::min(depth, 255)), bound});
    return best;
}

}  // namespace quillorn
