#include "search/selective_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "chess/chess.h"
#include "chess/side_to_move.h"
#include "eval/selective_evaluate.h"
#include "search/gives_check.h"
#include "search/move_picker.h"
#include "search/node_entry.h"
#include "search/node_search.h"
#include "search/ordering.h"
#include "search/see.h"
#include "search/tablebase.h"
#include "search/tt_bucket.h"
#include "search/tunables.h"

namespace quillorn {
namespace {

// Late-move reductions grow with the logarithms of depth and move number.
int reductionPlies(int depth, int index) {
    const double r =
        tuned(LmrBase) / 100.0 + std::log(depth) * std::log(index) / (tuned(LmrDivisor) / 100.0);
    return static_cast<std::int8_t>(r);
}

#ifdef QUILLORN_TUNE
// The tuning build follows the current values.
int baseReduction(int depth, std::uint32_t index) {
    return reductionPlies(std::clamp(depth, 1, 63), static_cast<int>(std::clamp(index, 1u, 63u)));
}
#else
struct ReductionTable {
    std::array<std::array<std::int8_t, 64>, 64> plies{};

    ReductionTable() {
        for (int depth = 1; depth < 64; ++depth) {
            for (int index = 1; index < 64; ++index) {
                plies[depth][index] = static_cast<std::int8_t>(reductionPlies(depth, index));
            }
        }
    }
};

const ReductionTable Reductions;

int baseReduction(int depth, std::uint32_t index) {
    return Reductions.plies[std::min(depth, 63)][std::min<std::uint32_t>(index, 63)];
}
#endif

// Static evaluations stay below every tablebase and mate score.
constexpr int EvalLimit = TablebaseWin - MaxPly - 1;

// A child's accumulator is derived from its parent's only once the child is
// about to be evaluated: nodes cut by a draw or in check never pay for it.
void deferAccumulator(SelectiveTables& tables, int ply, const AccumulatorChange& change) {
    PlyState& child = tables.at(ply + 1);
    child.accumulatorChange = change;
    child.accumulatorReady = false;
}

// Every ply up to `ply` whose sums are missing is derived from the one above;
// a perspective that must be rebuilt reads the board, which is the position
// of `ply`: playMove derives such a ply as soon as it is reached.
void deriveAccumulator(ThreadState& thread, int ply) {
    SelectiveTables& tables = *thread.selective;
    int ready = ply;
    while (!tables.at(ready).accumulatorReady) --ready;
    for (int p = ready + 1; p <= ply; ++p) {
        PlyState& state = tables.at(p);
        applySelectiveChange(tables.accumulators[p], tables.accumulators[p - 1],
                             state.accumulatorChange, thread.board, selectiveWeights(),
                             SelectiveKernel::Vector, &tables.refreshCache);
        state.accumulatorReady = true;
    }
}

// Plays a move below `ply`, its accumulator deferred, unless the move
// changes how its side's king sees the board: that perspective is rebuilt
// from the child's board, so while it stands there.
void playMove(ThreadState& thread, int ply, chess::Move move) {
    const AccumulatorChange change = accumulatorChange(thread.board, move);
    deferAccumulator(*thread.selective, ply, change);
    chess::makeMove(thread.board, move);
    if (selectiveRefreshes(change, selectiveWeights())) deriveAccumulator(thread, ply + 1);
}

int staticEvaluation(ThreadState& thread, int ply) {
    deriveAccumulator(thread, ply);
    const int score = selectiveNetworkScore(thread.selective->accumulators[ply], thread.board,
                                            selectiveWeights());
    return std::clamp(score, -EvalLimit, EvalLimit);
}

// The static evaluation with what earlier searches found it to miss.
int correctedEvaluation(const ThreadState& thread, int rawEval) {
    return std::clamp(rawEval + evalCorrection(*thread.selective, thread.board), -EvalLimit,
                      EvalLimit);
}

// Whether a node's result says how far its static evaluation was off: a
// quiet best move (a capture's gain is the exchange's, not the
// evaluation's), an ordinary score, and a bound on the side away from
// the evaluation.
bool correctsEvaluation(const chess::Board& board, chess::Move bestMove, int best,
                        std::uint8_t bound, int staticEval) {
    if (isTactical(board, bestMove) || std::abs(best) > EvalLimit) return false;
    return !(bound == BoundLower && best <= staticEval) &&
           !(bound == BoundUpper && best >= staticEval);
}

// The key of the position after `move`, to start loading its table slot
// while the accumulator is updated: exact for ordinary moves that change no
// castling right; the others only load a slot that is not needed.
std::uint64_t keyAfter(const chess::Board& board, chess::Move move) {
    const chess::Square from = chess::moveFrom(move);
    const chess::Square to = chess::moveTo(move);
    const int piece = board.mailbox[from];
    std::uint64_t key = board.key ^ chess::WhiteToMoveKey ^ chess::PieceKeys[piece][from] ^
                        chess::PieceKeys[piece][to];
    if (board.mailbox[to] != chess::NoPiece) key ^= chess::PieceKeys[board.mailbox[to]][to];
    if (board.epSquare != chess::NoSquare) key ^= chess::epFileKey(chess::fileOf(board.epSquare));
    return key;
}

// What the table holds for a node.
struct TableProbe {
    chess::Move move = chess::NoMove;
    int score = 0;
    std::uint8_t bound = BoundEmpty;
    std::uint8_t depth = 0;
};

TableProbe probeTable(ThreadState& thread, int ply) {
    TableProbe probe;
    thread.counters.ttProbes += 1;
    const TTEntry entry = probeBucket(thread.engine.table, thread.board.key);
    if (entry.ttBound != BoundEmpty) {
        thread.counters.ttHits += 1;
        probe.move = entry.ttMove;
        probe.score = scoreFromTable(entry.ttScore, ply);
        probe.bound = entry.ttBound;
        probe.depth = entry.ttDepth;
    }
    return probe;
}

// Whether the table's bound decides a node searched to `depth` in (alpha, beta).
bool tableCutoff(const TableProbe& probe, int depth, int alpha, int beta) {
    if (probe.bound == BoundEmpty || probe.depth < depth) return false;
    return probe.bound == BoundExact || (probe.bound == BoundLower && probe.score >= beta) ||
           (probe.bound == BoundUpper && probe.score <= alpha);
}

// A table score bounding a node on the right side is a better guess at its
// value than the static evaluation.
int evalWithTable(const TableProbe& probe, int staticEval) {
    if (probe.bound != BoundEmpty && std::abs(probe.score) <= MaxOrdinaryScore &&
        (probe.bound == BoundExact || (probe.bound == BoundLower && probe.score > staticEval) ||
         (probe.bound == BoundUpper && probe.score < staticEval))) {
        return probe.score;
    }
    return staticEval;
}

// The bound a node's best score is, searched in (alpha, beta).
std::uint8_t boundOf(int best, int alpha, int beta) {
    return best >= beta ? BoundLower : best <= alpha ? BoundUpper : BoundExact;
}

void storeNode(ThreadState& thread, int depth, int best, chess::Move bestMove, std::uint8_t bound,
               int ply) {
    storeInBucket(thread.engine.table,
                  TTEntry{thread.board.key, static_cast<std::int16_t>(scoreToTable(best, ply)),
                          bestMove, static_cast<std::uint8_t>(std::min(depth, 255)), bound});
}

// A node of the main search, as its move loop sees it.
struct Node {
    int depth;
    int alpha;
    int beta;
    int ply;
    bool pvNode;
    bool cutNode;
    bool inCheck;
    bool improving;
    int staticEval;
    int eval;  // the static evaluation, or a table bound on its right side
};

// Reverse futility and the null move: a node whose evaluation stands well
// above beta is expected to fail high without searching its moves. Returns
// the score it fails high with, or NoEval.
int pruneNode(ThreadState& thread, const Node& node) {
    const chess::Board& board = thread.board;
    SelectiveTables& tables = *thread.selective;
    const int depth = node.depth;
    const int beta = node.beta;
    if (node.pvNode || node.inCheck || node.ply == 0 || std::abs(beta) > MaxOrdinaryScore ||
        !hasNonPawnMaterial(board) || board.halfmoveClock > 84) {
        return NoEval;
    }
    const int eval = node.eval;
    if (depth <= tuned(RfpDepth) &&
        eval - tuned(RfpMargin) * (depth - (node.improving ? 1 : 0)) >= beta &&
        eval <= MaxOrdinaryScore) {
        return eval;
    }
    if (depth >= tuned(NmpDepth) && tables.at(node.ply - 1).pieceTo != NoPieceTo && eval >= beta &&
        node.staticEval >= beta - tuned(NmpEvalPerPly) * depth + tuned(NmpEvalBase) &&
        std::popcount(board.occupied()) >= 9) {
        const int r = tuned(NmpBase) + depth / tuned(NmpDepthDivisor) +
                      std::min((eval - beta) / tuned(NmpEvalDivisor), tuned(NmpEvalCap));
        const int ply = node.ply;
        deferAccumulator(tables, ply, AccumulatorChange{});
        tables.at(ply).pieceTo = NoPieceTo;
        tables.at(ply + 1).doubleExtensions = tables.at(ply).doubleExtensions;
        chess::makeNullMove(thread.board);
        const int v = -selectiveSearch(thread, depth - r, -beta, -beta + 1, ply + 1, !node.cutNode);
        chess::unmakeNullMove(thread.board);
        if (searchStopped(thread.engine)) return 0;
        if (v >= beta) return v >= MateThreshold ? beta : v;
    }
    return NoEval;
}

// Near the leaves a quiet move is left out once the node has tried as many
// moves as this (all of them further up).
std::uint32_t lateMoveCount(const Node& node) {
    if (node.depth > tuned(LmpDepth)) return 256;
    return static_cast<std::uint32_t>((tuned(LmpBase) + node.depth * node.depth) /
                                      (node.improving ? 1 : 2));
}

// Whether a quiet move, the moveIndex-th of its node, is left out near the
// leaves before it comes late: when even a generous margin over the
// evaluation cannot reach alpha, when its history is poor, or when it steps
// onto a square lost by exchange. The caller spares checks.
bool quietPruned(const chess::Board& board, const Node& node, const MovePicker& picker,
                 chess::Move move, int alpha, std::uint32_t moveIndex) {
    const int depth = node.depth;
    const int reducedDepth = std::max(depth - baseReduction(depth, moveIndex), 1);
    if (reducedDepth <= tuned(FutilityDepth) &&
        node.eval + tuned(FutilityBase) + tuned(FutilityPerPly) * reducedDepth <= alpha) {
        return true;
    }
    if (depth <= tuned(HistoryPruneDepth) && !picker.isRefutation() &&
        picker.history() < -tuned(HistoryPrunePerPly) * depth) {
        return true;
    }
    return depth <= tuned(QuietSeeDepth) &&
           !seeAtLeast(board, move, -tuned(QuietSeePerPly) * depth);
}

// Late quiet moves are searched shallower first: less so in
// principal-variation nodes, for checks, killers and moves the history
// likes; more in nodes expected to fail high and when not improving.
int lateMoveReduction(const Node& node, const MovePicker& picker, std::uint32_t moveIndex,
                      bool givesCheck, int newDepth) {
    int reduction = baseReduction(node.depth, moveIndex);
    if (node.pvNode) reduction -= 1;
    if (node.cutNode) reduction += 1;
    if (!node.improving) reduction += 1;
    if (givesCheck || node.inCheck) reduction -= 1;
    if (picker.isRefutation())
        reduction -= 1;
    else
        reduction -= picker.history() / tuned(LmrHistoryDivisor);
    return std::clamp(reduction, 0, newDepth - 1);
}

// Whether the table move is tested for being singular: deep enough, with a
// table score from a search nearly as deep that bounds the node from below.
bool isSingularCandidate(const Node& node, const TableProbe& probe) {
    return node.ply > 0 && node.depth >= tuned(SingularDepth) &&
           (probe.bound == BoundLower || probe.bound == BoundExact) &&
           probe.depth + 3 >= node.depth && std::abs(probe.score) <= MaxOrdinaryScore;
}

// The node searched at half its depth with `move` left out, at a zero
// window below `singularBeta`.
int excludedSearch(ThreadState& thread, const Node& node, chess::Move move, int singularBeta) {
    SelectiveTables& tables = *thread.selective;
    tables.at(node.ply).excluded = move;
    const int v = selectiveSearch(thread, (node.depth - 1) / 2, singularBeta - 1, singularBeta,
                                  node.ply, node.cutNode);
    tables.at(node.ply).excluded = chess::NoMove;
    // The test's line is not the node's.
    thread.pvLength[node.ply] = node.ply;
    return v;
}

// What a singular test decides for the table move: how much deeper it is
// searched, or the score the whole node is cut with (NoEval: none).
struct SingularResult {
    int extension = 0;
    int cutScore = NoEval;
};

// A ply deeper when no other move comes near the table score (two when
// they stay far below it). When they reach beta even so, the node has
// several refutations and is cut at singularBeta. Otherwise the table move
// is not alone: two plies less when its score holds beta, one in a node
// expected to fail high.
SingularResult singularTest(ThreadState& thread, const Node& node, const TableProbe& probe) {
    const int singularBeta = probe.score - tuned(SingularMarginPerPly) * node.depth;
    const int v = excludedSearch(thread, node, probe.move, singularBeta);
    if (searchStopped(thread.engine)) return {};
    if (v < singularBeta) {
        const bool twice =
            !node.pvNode && v < singularBeta - tuned(SingularDoubleMargin) &&
            thread.selective->at(node.ply).doubleExtensions < tuned(SingularDoubleLimit);
        return {twice ? 2 : 1, NoEval};
    }
    if (singularBeta >= node.beta) return {0, singularBeta};
    if (probe.score >= node.beta) return {-2, NoEval};
    return {node.cutNode ? -1 : 0, NoEval};
}

// The node's moves in the picker's order, pruned, reduced and searched;
// returns the best score, or a mate or stalemate score without moves, and
// sets bestMove.
int searchMoves(ThreadState& thread, const Node& node, const TableProbe& probe,
                chess::Move& bestMove) {
    SelectiveTables& tables = *thread.selective;
    chess::Board& board = thread.board;
    const int ply = node.ply;
    int alpha = node.alpha;
    const int beta = node.beta;
    PlyState& state = tables.at(ply);
    const bool nonPawnMaterial = hasNonPawnMaterial(board);

    const chess::Move excluded = state.excluded;
    const chess::Move ttMove = excluded == chess::NoMove ? probe.move : chess::NoMove;
    MovePicker picker(board, tables, ply, ttMove, false);
    int best = -ScoreInfinity;
    std::uint32_t moveCount = 0;
    TriedMoves tried;
    const std::uint32_t lateMoves = lateMoveCount(node);
    while (true) {
        // Moves are pruned only once one has been searched, so that the node
        // has a score, and never while a mate bounds the window: a shorter
        // mate or a longer defence could hide behind any move.
        const bool prunable = ply > 0 && !node.inCheck && best > -MateThreshold &&
                              std::abs(alpha) <= MaxOrdinaryScore;
        const bool quietsLate = prunable && nonPawnMaterial && moveCount >= lateMoves;
        picker.setLateQuiets(quietsLate);
        const chess::Move move = picker.next();
        moveCount += picker.takePassedOver();
        if (move == chess::NoMove) break;
        // A restricted root (searchmoves, the tables' moves, later lines)
        // passes over the moves it may not play; they count for nothing.
        if (ply == 0 && !rootMoveAllowed(thread, move)) continue;
        if (move == excluded) continue;
        const std::uint32_t k = moveCount++;
        const bool tactical = isTactical(board, move);
        // A pawn stepping next to its promotion square threatens to queen:
        // it is searched like a capture, neither pruned nor reduced.
        const bool nearPromotion = pushesToSeventh(board, move);
        const bool checks = givesCheck(board, picker.checks(), move);
        if (prunable && !tactical && !nearPromotion && !checks && nonPawnMaterial &&
            (quietsLate || quietPruned(board, node, picker, move, alpha, k))) {
            continue;
        }
        // Low in the tree a capture that loses much by exchange is skipped.
        if (prunable && tactical && node.depth <= tuned(CaptureSeeDepth) &&
            picker.isBadTactical() &&
            !seeAtLeast(board, move, -tuned(CaptureSeePerPly) * node.depth)) {
            continue;
        }
        int extension = 0;
        if (move == ttMove && isSingularCandidate(node, probe)) {
            const SingularResult singular = singularTest(thread, node, probe);
            if (searchStopped(thread.engine)) return 0;
            if (singular.cutScore != NoEval) return singular.cutScore;
            extension = singular.extension;
        }
        // A check that loses material by exchange is no forcing line worth
        // a ply more.
        const bool extendCheck = checks && seeAtLeast(board, move, 0);
        prefetchEntry(thread.engine.table, keyAfter(board, move));
        const std::uint64_t nodesBefore = thread.counters.nodes;
        state.pieceTo = board.mailbox[chess::moveFrom(move)] * 64 + chess::moveTo(move);
        tables.at(ply + 1).doubleExtensions = state.doubleExtensions + (extension > 1 ? 1 : 0);
        playMove(thread, ply, move);
        const int newDepth =
            node.depth - 1 + (extension < 0 ? extension : std::max(extendCheck ? 1 : 0, extension));

        const int reduction =
            k >= (node.pvNode ? 3u : 2u) && node.depth >= 3 && !tactical && !nearPromotion
                ? lateMoveReduction(node, picker, k, checks, newDepth)
                : 0;
        int v = 0;
        if (k == 0) {
            v = -selectiveSearch(thread, newDepth, -beta, -alpha, ply + 1,
                                 !node.pvNode && !node.cutNode);
        } else {
            v = -selectiveSearch(thread, newDepth - reduction, -alpha - 1, -alpha, ply + 1, true);
            if (!searchStopped(thread.engine) && v > alpha && reduction > 0) {
                v = -selectiveSearch(thread, newDepth, -alpha - 1, -alpha, ply + 1, !node.cutNode);
            }
            if (!searchStopped(thread.engine) && node.pvNode && v > alpha && v < beta) {
                v = -selectiveSearch(thread, newDepth, -beta, -alpha, ply + 1, false);
            }
        }
        chess::unmakeMove(board, move);
        if (ply == 0) {
            tables.rootNodes[chess::moveFrom(move) * 64 + chess::moveTo(move)] +=
                thread.counters.nodes - nodesBefore;
        }
        if (searchStopped(thread.engine)) return 0;

        if (v > best) {
            best = v;
            bestMove = move;
            if (v > alpha) {
                extendPv(thread, ply, move);
                if (v >= beta) {
                    rewardCutoff(tables, board, ply, node.depth, move, tactical, tried);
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
    // Without the excluded move there may be nothing left to play: the
    // test fails low rather than calling the position lost or drawn.
    if (moveCount == 0) {
        return excluded != chess::NoMove ? node.alpha : node.inCheck ? ply - MateScore : 0;
    }
    return best;
}

int quiescence(ThreadState& thread, int alpha, int beta, int ply) {
    SelectiveTables& tables = *thread.selective;
    chess::Board& board = thread.board;
    // Quiescence is never the root (whose depth is at least 1): every entry
    // rule applies.
    const NodeStart start = startNode(thread, ply, 1, [&] {
        return correctedEvaluation(thread, staticEvaluation(thread, MaxPly));
    });
    if (start.decided) return start.score;
    const bool inCheck = start.inCheck;
    const bool pvNode = beta - alpha > 1;
    // As in the main search, the sums are derived while the slot loads.
    if (!inCheck) deriveAccumulator(thread, ply);
    const TableProbe probe = probeTable(thread, ply);
    if (!pvNode && board.halfmoveClock <= 89 && tableCutoff(probe, 0, alpha, beta)) {
        return probe.score;
    }
    const int alphaIn = alpha;

    int best = -ScoreInfinity;
    chess::Move bestMove = chess::NoMove;
    if (!inCheck) {
        best = evalWithTable(probe, correctedEvaluation(thread, staticEvaluation(thread, ply)));
        if (best >= beta) {
            storeNode(thread, 0, best, chess::NoMove, BoundLower, ply);
            return best;
        }
        alpha = std::max(alpha, best);
    }

    // Outside check only captures and promotions that do not lose by
    // exchange are worth a look; in check, every evasion.
    MovePicker picker(board, tables, ply, probe.move, !inCheck);
    PlyState& state = tables.at(ply);
    // With the piece the last move brought (most often by a capture) en
    // prise, the network, which has not learnt such positions, scores the
    // side to move far below what taking it back leaves: the static
    // evaluation says nothing about what that capture gains.
    const int lastMove = tables.at(ply - 1).pieceTo;
    const chess::Square recapture = lastMove == NoPieceTo ? chess::NoSquare : lastMove % 64;
    bool anyMove = false;
    while (true) {
        // Nor is a capture that stays far below alpha even when the victim
        // comes free, unless it is a recapture.
        if (!inCheck) picker.skipVictimsUpTo(alpha - best - tuned(DeltaMargin), recapture);
        const chess::Move move = picker.next();
        if (move == chess::NoMove) break;
        anyMove = true;
        state.pieceTo = board.mailbox[chess::moveFrom(move)] * 64 + chess::moveTo(move);
        playMove(thread, ply, move);
        const int v = -quiescence(thread, -beta, -alpha, ply + 1);
        chess::unmakeMove(board, move);
        if (searchStopped(thread.engine)) return 0;
        if (v > best) {
            best = v;
            if (v > alpha) {
                bestMove = move;
                extendPv(thread, ply, move);
                if (v >= beta) break;
                alpha = v;
            }
        }
    }
    if (inCheck && !anyMove) return ply - MateScore;
    storeNode(thread, 0, best, bestMove, boundOf(best, alphaIn, beta), ply);
    return best;
}

}  // namespace

int selectiveSearch(ThreadState& thread, int depth, int alpha, int beta, int ply, bool cutNode) {
    if (depth <= 0) return quiescence(thread, alpha, beta, ply);
    SelectiveTables& tables = *thread.selective;
    chess::Board& board = thread.board;
    const bool pvNode = beta - alpha > 1;
    const NodeStart start = startNode(thread, ply, 1, [&] {
        return correctedEvaluation(thread, staticEvaluation(thread, MaxPly));
    });
    if (start.decided) return start.score;
    const bool inCheck = start.inCheck;
    if (ply > 0) {
        // No line through here can end sooner than a mate on the next move.
        alpha = std::max(alpha, ply - MateScore);
        beta = std::min(beta, MateScore - ply - 1);
        if (alpha >= beta) return alpha;
    }
    // A singular test searches this node again without one move: the table,
    // the tablebases and the pruning answer for the whole node, not for it.
    const bool excluding = tables.at(ply).excluded != chess::NoMove;
    if (int tableScore = 0; !excluding && tablebaseCutoff(thread, depth, ply, tableScore)) {
        return tableScore;
    }

    // The accumulator is derived before the table is read, while the slot
    // the parent prefetched is still on its way from memory: its wait and the
    // update overlap. A node the table then cuts has
    // paid for sums it does not use, which costs less than the wait.
    if (!inCheck) deriveAccumulator(thread, ply);
    const TableProbe probe = probeTable(thread, ply);
    if (!pvNode && !excluding && board.halfmoveClock <= 89 &&
        tableCutoff(probe, depth, alpha, beta)) {
        // A quiet table move that holds beta is a refutation found again:
        // it earns what a cutoff in the move loop would.
        if (probe.score >= beta && probe.move != chess::NoMove && !isTactical(board, probe.move) &&
            isLegal(board, probe.move)) {
            rewardCutoff(tables, board, ply, depth, probe.move, false, NothingTried);
        }
        return probe.score;
    }

    // Without a table move the ordering is a guess, so a node expected to
    // matter is searched one ply shallower to find one cheaply.
    if (!excluding && depth >= tuned(IirDepth) && probe.move == chess::NoMove &&
        (pvNode || cutNode)) {
        depth -= 1;
    }

    tables.at(ply + 1).killers[0] = tables.at(ply + 1).killers[1] = chess::NoMove;
    Node node{depth, alpha, beta, ply, pvNode, cutNode, inCheck, false, NoEval, NoEval};
    const int rawEval = inCheck ? NoEval : staticEvaluation(thread, ply);
    node.staticEval = inCheck ? NoEval : correctedEvaluation(thread, rawEval);
    tables.at(ply).staticEval = node.staticEval;
    node.eval = inCheck ? NoEval : evalWithTable(probe, node.staticEval);
    // Improving: the side to move stands better than two plies ago, so
    // pruning margins may be tighter and reductions smaller.
    const int earlierEval = tables.at(ply - 2).staticEval;
    node.improving = !inCheck && earlierEval != NoEval && node.staticEval > earlierEval;

    if (!excluding) {
        if (const int pruned = pruneNode(thread, node); pruned != NoEval) return pruned;
    }

    chess::Move bestMove = chess::NoMove;
    const int best = searchMoves(thread, node, probe, bestMove);
    // Stopped, or no move to play: nothing to store; nor is a restricted
    // root's best the position's value.
    if (searchStopped(thread.engine) || bestMove == chess::NoMove) return best;
    if (excluding || (ply == 0 && thread.rootMoves.count != 0)) return best;
    const std::uint8_t bound = boundOf(best, alpha, beta);
    if (!inCheck && correctsEvaluation(board, bestMove, best, bound, node.staticEval)) {
        updateCorrection(tables, board, depth, best - rawEval);
    }
    storeNode(thread, depth, best, bestMove, bound, ply);
    return best;
}

}  // namespace quillorn
