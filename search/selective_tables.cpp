/*
 * Turns beta cutoffs into history, killer and counter-move updates, and search results into
 * corrections of the static evaluation. Moves are credited by the piece standing on their from
 * square, so the board passed in must be the node's own, before the move is made. Reading and
 * updating a correction share the same hash helpers, so both reach the same entries for the same
 * position. Clearing and ageing walk the learned tables through one visitor and reset the ply
 * stack, but leave the accumulators, refresh cache and root node counts alone.
 */
#include "search/selective_tables.h"

#include <algorithm>
#include <bit>
#include <type_traits>

#include "search/threats.h"
#include "search/tunables.h"

namespace quillorn {
namespace {

template <typename Value, typename Apply>
void forEachValue(Value& value, Apply& apply) {
    apply(value);
}

// Overload resolution prefers this for arrays, so nested tables unwrap one dimension per call
// until the plain overload receives a single value.
template <typename Value, std::size_t N, typename Apply>
void forEachValue(std::array<Value, N>& values, Apply& apply) {
    for (Value& value : values) forEachValue(value, apply);
}

// Grows with the square of the depth up to a cap. The cap must not exceed HistoryLimit, or
// updateHistory could step past its range: from 0, a bonus of 20000 would store 20000.
int historyBonus(int depth) {
    return std::min(tuned(HistoryBonusPerPly) * depth * depth, tuned(HistoryBonusMax));
}

void updateQuietHistory(SelectiveTables& tables, const chess::Board& board,
                        chess::Bitboard threatened, int ply, chess::Move move, int bonus) {
    const chess::Square from = chess::moveFrom(move);
    const chess::Square to = chess::moveTo(move);
    updateHistory(quietEntry(tables, board.sideToMove, threatened, from, to), bonus);
    // One ply back is the opponent's move, two back the side's own last one. At ply 0 these read
    // the two sentinel plies.
    for (int back = 1; back <= 2; ++back) {
        if (PieceToHistory* history = tables.continuationAt(ply, back)) {
            updateHistory((*history)[board.mailbox[from]][to], bonus);
        }
    }
}

// A correction index from bitboards summed with a multiplier each: the
// high bits of a product depend on every bit of the factors below them.
// Odd constants with no pattern: one per colour's pawns, one per piece type
// (by type; pawns' unused), one to mix the sum.
constexpr std::uint64_t PawnMultipliers[2] = {0xd3a4d4fd52921dd9ull, 0x9f1c26b3e54a0d75ull};
constexpr std::uint64_t PieceMultipliers[6] = {0,
                                               0x4200c8c7c079dd7dull,
                                               0x5f86e2ae1d532b01ull,
                                               0x13aa5c7eacf5598full,
                                               0xd0879589906128d9ull,
                                               0x7cf60cc9cb6bee21ull};
constexpr std::uint64_t MixMultiplier = 0x385500a175d771a7ull;
static_assert(std::has_single_bit(static_cast<unsigned>(CorrectionEntries)));
// 16384 entries have 14 trailing zero bits, so the shift is 50 and leaves 14 bits, an index of 0
// to 16383. This holds only for a power of two.
constexpr int IndexShift = 64 - std::countr_zero(static_cast<unsigned>(CorrectionEntries));

// Multiplication carries upwards only, so the high bits are first folded into the low ones. No key
// is stored: positions that collide share an entry.
std::size_t correctionIndex(std::uint64_t sum) {
    sum ^= sum >> 29;
    return static_cast<std::size_t>((sum * MixMultiplier) >> IndexShift);
}

std::size_t pawnIndex(const chess::Board& board) {
    const chess::Bitboard pawns = board.pieces[chess::Pawn];
    return correctionIndex((pawns & board.colours[chess::White]) * PawnMultipliers[0] +
                           (pawns & board.colours[chess::Black]) * PawnMultipliers[1]);
}

std::size_t pieceIndex(const chess::Board& board, int colour) {
    std::uint64_t sum = 0;
    for (int type = chess::Knight; type <= chess::King; ++type) {
        sum += (board.pieces[type] & board.colours[colour]) * PieceMultipliers[type];
    }
    return correctionIndex(sum);
}

}  // namespace

int evalCorrection(const SelectiveTables& tables, const chess::Board& board) {
    const int side = board.sideToMove;
    const int pieces = tables.pieceCorrection[chess::White][side][pieceIndex(board, chess::White)] +
                       tables.pieceCorrection[chess::Black][side][pieceIndex(board, chess::Black)];
    const int sum = tuned(CorrectionPawnShare) * tables.pawnCorrection[side][pawnIndex(board)] +
                    tuned(CorrectionNonPawnShare) * pieces;
    // The shares count in 256ths and the entries in grains, hence both divisors. With a pawn share
    // of 128, a pawn entry of 2560 (10 centipawns) and no piece corrections, the result is 128 *
    // 2560 / 65536 = 5.
    return sum / (256 * CorrectionGrain);
}

void updateCorrection(SelectiveTables& tables, const chess::Board& board, int depth,
                      int difference) {
    // Entries are 16-bit, so CorrectionLimit must stay at 127 or below: 128 * 256 no longer fits.
    const int limit = tuned(CorrectionLimit) * CorrectionGrain;
    const int target =
        std::clamp(difference, -tuned(CorrectionLimit), tuned(CorrectionLimit)) * CorrectionGrain;
    const int weight = std::min(tuned(CorrectionWeightPerPly) * depth, tuned(CorrectionWeightMax));
    const auto update = [&](std::int16_t& entry) {
        // Moves the entry weight/256 of the way to the target: from 0 towards 5120 (20 centipawns)
        // with weight 64 it becomes 1280. Steps below one grain truncate to nothing.
        const int value = entry + (target - entry) * weight / 256;
        entry = static_cast<std::int16_t>(std::clamp(value, -limit, limit));
    };
    const int side = board.sideToMove;
    update(tables.pawnCorrection[side][pawnIndex(board)]);
    update(tables.pieceCorrection[chess::White][side][pieceIndex(board, chess::White)]);
    update(tables.pieceCorrection[chess::Black][side][pieceIndex(board, chess::Black)]);
}

void clearSelectiveTables(SelectiveTables& tables) {
    forEachLearnedTable(tables, [](auto& table, BetweenSearches) {
        auto clear = [](auto& value) { value = {}; };
        forEachValue(table, clear);
    });
    tables.stack.fill(PlyState{});
}

void ageSelectiveTables(SelectiveTables& tables) {
    forEachLearnedTable(tables, [](auto& table, BetweenSearches rule) {
        // This test is made at run time, so the halving below is compiled for kept tables too, and
        // their values must also support division by 2.
        if (rule != BetweenSearches::Halve) return;
        auto halve = [](auto& value) {
            value = static_cast<std::remove_reference_t<decltype(value)>>(value / 2);
        };
        forEachValue(table, halve);
    });
    tables.stack.fill(PlyState{});
}

void rewardCutoff(SelectiveTables& tables, const chess::Board& board, int ply, int depth,
                  chess::Move best, bool tactical, const TriedMoves& tried) {
    const int bonus = historyBonus(depth);
    if (tactical) {
        updateHistory(captureHistory(tables, board, best), bonus);
    } else {
        PlyState& state = tables.at(ply);
        // Without this test a repeated killer would fill both slots and push out the second one.
        if (state.killers[0] != best) {
            state.killers[1] = state.killers[0];
            state.killers[0] = best;
        }
        // Undoes piece * 64 + target: 220 is piece code 3 to square 28.
        const int pieceTo = tables.at(ply - 1).pieceTo;
        if (pieceTo != NoPieceTo) tables.counter[pieceTo / 64][pieceTo % 64] = best;
        const chess::Bitboard threatened = threatenedSquares(board);
        updateQuietHistory(tables, board, threatened, ply, best, bonus);
        for (int i = 0; i < tried.quietCount; ++i) {
            updateQuietHistory(tables, board, threatened, ply, tried.quiets[i], -bonus);
        }
    }
    // Runs for either kind of cutoff. Quiet moves tried before a tactical cutoff keep their
    // scores.
    for (int i = 0; i < tried.captureCount; ++i) {
        updateHistory(captureHistory(tables, board, tried.captures[i]), -bonus);
    }
}

}  // namespace quillorn
