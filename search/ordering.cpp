/*
 * Gives each move a single number from its kind, the killers of its ply and the history table,
 * then picks moves one at a time by that number. Quiet moves that cut off feed back into killers
 * and history, which the next scoreMoves call reads.
 */
#include "search/ordering.h"

#include <algorithm>

#include "chess/bitboard.h"
#include "eval/piece_square.h"

namespace quillorn {
namespace {

constexpr int CaptureBase = 17000;
constexpr int PromotionBase = 25000;
// Both killers rank above any history score, which recordCutoff caps at HistoryMax, 12000.
constexpr int FirstKillerScore = 14500;
constexpr int SecondKillerScore = 13500;
constexpr int TopScore = 32766;

int orderingScore(const ThreadState& thread, chess::Move move, int ply) {
    const chess::Board& board = thread.board;
    const int type = chess::moveType(move);
    if (type == chess::Promotion) return PromotionBase + PieceValues[chess::movePromo(move) + 1];
    const int attacker = chess::typeOf(board.mailbox[chess::moveFrom(move)]);
    // Handled apart because the captured pawn does not stand on the target square.
    if (type == chess::EnPassant) {
        return CaptureBase + 8 * PieceValues[chess::Pawn] - PieceValues[attacker];
    }
    const int target = board.mailbox[chess::moveTo(move)];
    if (type != chess::Castling && target != chess::NoPiece) {
        // The victim's value counts eightfold, so the attacker mainly separates captures of the
        // same victim, the cheaper attacker first.
        return CaptureBase + 8 * PieceValues[chess::typeOf(target)] - PieceValues[attacker];
    }
    if (move == static_cast<chess::Move>(thread.killers[ply][0])) return FirstKillerScore;
    if (move == static_cast<chess::Move>(thread.killers[ply][1])) return SecondKillerScore;
    return thread.history[board.sideToMove][chess::moveFrom(move)][chess::moveTo(move)];
}

}  // namespace

bool isCapture(const chess::Board& board, chess::Move move) {
    const int type = chess::moveType(move);
    if (type == chess::EnPassant) return true;
    return type != chess::Castling && board.mailbox[chess::moveTo(move)] != chess::NoPiece;
}

bool isTactical(const chess::Board& board, chess::Move move) {
    return chess::moveType(move) == chess::Promotion || isCapture(board, move);
}

bool pushesToSeventh(const chess::Board& board, chess::Move move) {
    const int piece = board.mailbox[chess::moveFrom(move)];
    if (chess::typeOf(piece) != chess::Pawn) return false;
    // Ranks count from 0, so White's seventh is 6 and Black's is 1. The piece is read from its
    // origin square, so ask before making the move.
    return chess::rankOf(chess::moveTo(move)) == (chess::colourOf(piece) == chess::White ? 6 : 1);
}

void scoreMoves(const ThreadState& thread, chess::MoveList& list, int ply, chess::Move ttMove) {
    for (std::uint32_t i = 0; i < list.count; ++i) {
        const chess::Move move = list.move(i);
        int score = std::min(orderingScore(thread, move, ply), TopScore);
        if (move == ttMove) score = TopScore;
        // The move keeps the low 16 bits, so the score must be non-negative and fit in the high
        // 16.
        list.moves[i] = (static_cast<std::uint32_t>(score) << 16) | move;
    }
}

// One selection pass per call, so a cutoff leaves the remaining moves unsorted. Call with k rising
// from 0.
chess::Move pickMove(chess::MoveList& list, std::uint32_t k) {
    std::uint32_t best = k;
    for (std::uint32_t i = k + 1; i < list.count; ++i) {
        if ((list.moves[i] >> 16) > (list.moves[best] >> 16)) best = i;
    }
    std::swap(list.moves[k], list.moves[best]);
    return list.move(k);
}

void recordCutoff(ThreadState& thread, chess::Move move, int ply, int depth) {
    auto& killers = thread.killers[ply];
    // A repeated killer is not shifted down, which would fill both slots with the same move.
    if (move != static_cast<chess::Move>(killers[0])) {
        killers[1] = killers[0];
        killers[0] = move;
    }
    std::int32_t& entry =
        thread.history[thread.board.sideToMove][chess::moveFrom(move)][chess::moveTo(move)];
    // Deeper cutoffs weigh more: 11990 at depth 5 would become 12015 and is held at 12000. The
    // side is read from the board, so the move must be unmade already.
    entry = std::min(entry + depth * depth, HistoryMax);
}

void ageHistory(ThreadState& thread) {
    for (auto& side : thread.history)
        for (auto& from : side)
            for (std::int32_t& value : from) value /= 2;
}

}  // namespace quillorn
