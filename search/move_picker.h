// The selective search's move ordering, in stages: each stage's moves are
// generated and scored only once the stages before it are used up, so that a
// node cut off by its first moves never pays for the rest.
#pragma once

#include <cstdint>
#include <utility>

#include "chess/board.h"
#include "chess/types.h"
#include "search/gives_check.h"
#include "search/selective_tables.h"

namespace quillorn {

enum class PickStage : std::uint8_t {
    TableMove,
    GenerateTactical,
    GoodTactical,
    FirstKiller,
    SecondKiller,
    Counter,
    GenerateQuiet,
    Quiet,
    BadTactical,
    Done,
};

// Value of the piece a capture takes (pawn for en passant; 0 for a promotion
// onto an empty square).
int victimValue(const chess::Board& board, chess::Move move);
// Hands out every legal move of a node once (or, for quiescence outside
// check, only its captures and promotions that do not lose by exchange): the
// table move, the captures and promotions that do not lose by exchange (by
// victim, then capture history), the killers and the counter move, the quiet
// moves by history, and last the captures that lose by exchange. The table
// move, killers and counter move are tested for legality before anything is
// generated; the exchange is evaluated only for the capture about to be handed out.
class MovePicker {
  public:
    MovePicker(const chess::Board& board, SelectiveTables& tables, int ply, chess::Move ttMove,
               bool tacticalOnly);

    // The next move, or NoMove once all are handed out.
    chess::Move next();
    // Whether late-move pruning has begun, so that a quiet move still to
    // come is searched only if it gives check. Once it has, the quiet moves
    // come in generation order (their order no longer matters and sorting
    // them would be wasted), and while it lasts the quiet stage passes over
    // those that give no check itself, counting them.
    void setLateQuiets(bool late) {
        if (late) quietsOrdered_ = false;
        onlyChecks_ = late;
    }
    // The quiet moves passed over since the last call: they count as tried
    // and pruned, before the move next() returned.
    std::uint32_t takePassedOver() { return std::exchange(passedOver_, 0); }
    // The node's check squares, computed the first time they are asked for.
    const CheckSquares& checks() {
        if (!haveChecks_) {
            checks_ = checkSquares(board_);
            haveChecks_ = true;
        }
        return checks_;
    }
    // For quiescence: captures (promotions aside) whose victim is worth at
    // most `value` are passed over before their exchange is evaluated, except
    // those onto `spared` (a recapture's square; NoSquare spares none).
    void skipVictimsUpTo(int value, chess::Square spared) {
        victimFloor_ = value;
        sparedSquare_ = spared;
    }

    // About the move next() returned last.
    PickStage stage() const { return stage_; }
    // The table move, a killer or the counter move.
    bool isRefutation() const {
        return stage_ == PickStage::TableMove || stage_ == PickStage::FirstKiller ||
               stage_ == PickStage::SecondKiller || stage_ == PickStage::Counter;
    }
    bool isBadTactical() const { return stage_ == PickStage::BadTactical; }
    // Its history score, for a move of the quiet stage (looked up only now
    // when the quiet moves come unordered, as most of them are pruned).
    int history() const;

  private:
    // Whether a killer or counter move is legal, quiet and not the table move.
    bool usableRefutation(chess::Move move) const;
    void scoreTactical();
    void scoreQuiet();
    // A quiet move's history: its own score and the continuation scores
    // after the moves one and two plies above (set when the quiet moves are
    // generated).
    int quietHistory(int piece, chess::Square from, chess::Square to) const;
    // Takes the best-scored move of [cursor, count) and advances the cursor.
    chess::Move pickBest(chess::MoveList& list, int* scores);

    const chess::Board& board_;
    SelectiveTables& tables_;
    int ply_;
    int side_;
    chess::Move ttMove_;
    chess::Move killers_[2];
    chess::Move counter_;
    bool tacticalOnly_;
    bool quietsOrdered_ = true;
    bool onlyChecks_ = false;
    bool haveChecks_ = false;
    std::uint32_t passedOver_ = 0;
    CheckSquares checks_;
    const PieceToHistory* continuations_[2] = {nullptr, nullptr};
    // The squares the opponent attacks (set when the quiet moves are generated).
    chess::Bitboard threatened_ = 0;
    int victimFloor_ = -1;
    chess::Square sparedSquare_ = chess::NoSquare;
    PickStage stage_ = PickStage::TableMove;
    PickStage nextStage_ = PickStage::TableMove;
    int lastScore_ = 0;
    chess::Move lastMove_ = chess::NoMove;
    int lastPiece_ = chess::NoPiece;
    std::uint32_t cursor_ = 0;
    // Losing captures set aside while the good ones are picked, in the order
    // they were reached.
    std::uint32_t badCount_ = 0;
    chess::MoveList tactical_;
    chess::MoveList quiet_;
    int tacticalScores_[256];
    int quietScores_[256];
};

}  // namespace quillorn
