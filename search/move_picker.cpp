/*
 * Hands out a node's moves one at a time, likely best first, and does the work for each group only
 * when that group is reached. next() runs through the stages: the table move, captures and
 * promotions that do not lose material, killers and counter move, the other quiet moves, and last
 * the losing tactical ones. Each list has a parallel score array from which pickBest selects, and
 * one cursor serves both lists in turn. The board must stand at the node's position whenever
 * next() is called.
 */
#include "search/move_picker.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>

#ifdef __AVX512F__
#include <immintrin.h>
#endif

#include "chess/side_to_move.h"
#include "search/ordering.h"
#include "search/see.h"
#include "search/threats.h"
#include "search/tunables.h"

namespace quillorn {

int victimValue(const chess::Board& board, chess::Move move) {
    // The target square of an en passant capture is empty, so the mailbox look-up below would give
    // 0.
    if (chess::moveType(move) == chess::EnPassant) return SeeValues[chess::Pawn];
    const int victim = board.mailbox[chess::moveTo(move)];
    return victim == chess::NoPiece ? 0 : SeeValues[chess::typeOf(victim)];
}

MovePicker::MovePicker(const chess::Board& board, SelectiveTables& tables, int ply,
                       chess::Move ttMove, bool tacticalOnly)
    : board_(board),
      tables_(tables),
      ply_(ply),
      side_(board.sideToMove),
      ttMove_(ttMove),
      killers_{tables.at(ply).killers[0], tables.at(ply).killers[1]},
      counter_(tables.counterMove(ply)),
      tacticalOnly_(tacticalOnly) {}

// A refutation was remembered from another position, so it may be illegal here. Tactical moves and
// the table move are refused because other stages hand them out.
bool MovePicker::usableRefutation(chess::Move move) const {
    return move != chess::NoMove && move != ttMove_ && !isTactical(board_, move) &&
           isLegal(board_, move);
}

void MovePicker::scoreTactical() {
    for (std::uint32_t i = 0; i < tactical_.count; ++i) {
        const chess::Move move = tactical_.move(i);
        // Most valuable victim first, the cheaper attacker among equals.
        int score = 8 * victimValue(board_, move) -
                    SeeValues[chess::typeOf(board_.mailbox[chess::moveFrom(move)])] / 100;
        // A promotion gains the new piece's value on top of any victim, so a queen promotion sorts
        // ahead of a knight promotion to the same square by the same pawn, history aside.
        if (chess::moveType(move) == chess::Promotion) {
            score += SeeValues[chess::movePromo(move) + chess::Knight];
        }
        tacticalScores_[i] =
            score + captureHistory(tables_, board_, move) / tuned(CaptureHistoryDivisor);
    }
}

// Needs threatened_ and continuations_, which the GenerateQuiet stage fills. A null continuation
// table adds nothing.
int MovePicker::quietHistory(int piece, chess::Square from, chess::Square to) const {
    int score = quietEntry(tables_, side_, threatened_, from, to);
    for (const PieceToHistory* history : continuations_) {
        if (history) score += (*history)[piece][to];
    }
    return score;
}

void MovePicker::scoreQuiet() {
    for (std::uint32_t i = 0; i < quiet_.count; ++i) {
        const chess::Move move = quiet_.move(i);
        const chess::Square from = chess::moveFrom(move);
        quietScores_[i] = quietHistory(board_.mailbox[from], from, chess::moveTo(move));
    }
}

// Meaningful only after next() has returned a move of the Quiet stage: lastScore_ is also written
// by tactical picks, and lastMove_ is set for quiet moves alone.
int MovePicker::history() const {
    if (quietsOrdered_) return lastScore_;
    // The board may have moved on by now: the piece comes from the moment
    // the move was handed out.
    return quietHistory(lastPiece_, chess::moveFrom(lastMove_), chess::moveTo(lastMove_));
}

namespace {

// The first place in [begin, end) of the highest score: the top score first,
// then where it stands.
#ifdef __AVX512F__
// Sixteen scores a step, the places past the end masked off.
std::uint32_t firstBest(const int* scores, std::uint32_t begin, std::uint32_t end) {
    // With 5 scores left the mask is (1 << 5) - 1 = 31, the five lowest lanes.
    const auto lanes = [end](std::uint32_t i) {
        return static_cast<__mmask16>(end - i >= 16 ? 0xFFFF : (1u << (end - i)) - 1);
    };
    // The lowest int is neutral for a maximum. Lanes past the end load as 0 and must stay masked,
    // or they would beat a list of negative scores.
    __m512i top = _mm512_set1_epi32(std::numeric_limits<int>::min());
    for (std::uint32_t i = begin; i < end; i += 16) {
        const __mmask16 live = lanes(i);
        top = _mm512_mask_max_epi32(top, live, top, _mm512_maskz_loadu_epi32(live, scores + i));
    }
    // Every lane takes the top of all sixteen: halves, quarters, pairs,
    // neighbours (in the masked forms, as GCC 12 warns that the plain ones
    // read an undefined source).
    constexpr __mmask16 All = 0xFFFF;
    const auto withTop = [&top](__m512i other) {
        top = _mm512_mask_max_epi32(top, All, top, other);
    };
    withTop(_mm512_mask_shuffle_i32x4(top, All, top, top, 0x4E));
    withTop(_mm512_mask_shuffle_i32x4(top, All, top, top, 0xB1));
    withTop(_mm512_mask_shuffle_epi32(top, All, top, static_cast<_MM_PERM_ENUM>(0x4E)));
    withTop(_mm512_mask_shuffle_epi32(top, All, top, static_cast<_MM_PERM_ENUM>(0xB1)));
    // No end test is needed, as the top was taken from this very range and must turn up. That
    // holds only for a non-empty range, which the callers ensure by checking the cursor first.
    for (std::uint32_t i = begin;; i += 16) {
        const __mmask16 live = lanes(i);
        const __mmask16 hits =
            _mm512_mask_cmpeq_epi32_mask(live, _mm512_maskz_loadu_epi32(live, scores + i), top);
        // The lowest set bit is the earliest place, so ties fall as in the scalar version.
        if (hits) return i + static_cast<std::uint32_t>(std::countr_zero(hits));
    }
}
#else
std::uint32_t firstBest(const int* scores, std::uint32_t begin, std::uint32_t end) {
    int top = scores[begin];
    for (std::uint32_t i = begin + 1; i < end; ++i) top = std::max(top, scores[i]);
    std::uint32_t best = begin;
    while (scores[best] != top) ++best;
    return best;
}
#endif

}  // namespace

// One step of a selection sort, so an early cutoff never pays for sorting the rest. With the
// cursor at 2 and the best score in slot 5, slot 5 is returned and slot 2's entry moves there. The
// cursor must be below list.count.
chess::Move MovePicker::pickBest(chess::MoveList& list, int* scores) {
    const std::uint32_t at = cursor_++;
    // The last one left needs no search (often so among the captures).
    const std::uint32_t best = at + 1 == list.count ? at : firstBest(scores, at, list.count);
    const chess::Move move = list.move(best);
    lastScore_ = scores[best];
    // The slot at the cursor is spent from now on: its move and score take
    // the place of the one picked.
    list.moves[best] = list.moves[at];
    scores[best] = scores[at];
    return move;
}

// nextStage_ says where the next call resumes, stage_ which stage the returned move came from.
// Single-move stages advance nextStage_ before they return, while the list stages keep it until
// their list is used up.
chess::Move MovePicker::next() {
    while (true) {
        switch (nextStage_) {
            case PickStage::TableMove:
                nextStage_ = PickStage::GenerateTactical;
                // The table move is tested for legality because it was not generated from this
                // board.
                if (ttMove_ != chess::NoMove && isLegal(board_, ttMove_) &&
                    (!tacticalOnly_ || isTactical(board_, ttMove_))) {
                    stage_ = PickStage::TableMove;
                    return ttMove_;
                }
                // Later stages skip whatever equals ttMove_, so it is cleared unless it was really
                // handed out.
                ttMove_ = chess::NoMove;
                break;
            case PickStage::GenerateTactical:
                generateTacticalMoves(tactical_, board_);
                scoreTactical();
                cursor_ = 0;
                nextStage_ = PickStage::GoodTactical;
                break;
            case PickStage::GoodTactical:
                while (cursor_ < tactical_.count) {
                    const chess::Move move = pickBest(tactical_, tacticalScores_);
                    if (move == ttMove_) continue;
                    // Captures whose victim is worth no more than the floor are dropped for good,
                    // not kept for the last stage. Promotions and captures on the spared square
                    // are exempt.
                    if (chess::moveType(move) != chess::Promotion &&
                        victimValue(board_, move) <= victimFloor_ &&
                        chess::moveTo(move) != sparedSquare_) {
                        continue;
                    }
                    // Slots below the cursor are spent, so the losing ones
                    // can be kept there for the last stage.
                    if (!seeAtLeast(board_, move, 0)) {
                        // pickBest has already advanced the cursor, so this write stays below it:
                        // after the third pick the cursor is 3 and the slot at most 2. The losing
                        // moves keep the order in which they were picked.
                        tactical_.moves[badCount_++] = move;
                        continue;
                    }
                    stage_ = PickStage::GoodTactical;
                    return move;
                }
                // In tactical-only mode the losing captures set aside above are never returned.
                nextStage_ = tacticalOnly_ ? PickStage::Done : PickStage::FirstKiller;
                break;
            case PickStage::FirstKiller:
                nextStage_ = PickStage::SecondKiller;
                if (usableRefutation(killers_[0])) {
                    stage_ = PickStage::FirstKiller;
                    return killers_[0];
                }
                break;
            case PickStage::SecondKiller:
                nextStage_ = PickStage::Counter;
                // Equal killers, or a counter move equal to a killer, would otherwise be searched
                // twice.
                if (killers_[1] != killers_[0] && usableRefutation(killers_[1])) {
                    stage_ = PickStage::SecondKiller;
                    return killers_[1];
                }
                break;
            case PickStage::Counter:
                nextStage_ = PickStage::GenerateQuiet;
                if (counter_ != killers_[0] && counter_ != killers_[1] &&
                    usableRefutation(counter_)) {
                    stage_ = PickStage::Counter;
                    return counter_;
                }
                break;
            case PickStage::GenerateQuiet:
                generateQuietMoves(quiet_, board_);
                // These are filled even when the quiet moves stay unordered, because history()
                // then works out its score on demand. They must precede scoreQuiet.
                threatened_ = threatenedSquares(board_);
                continuations_[0] = tables_.continuationAt(ply_, 1);
                continuations_[1] = tables_.continuationAt(ply_, 2);
                if (quietsOrdered_) scoreQuiet();
                cursor_ = 0;
                nextStage_ = PickStage::Quiet;
                break;
            case PickStage::Quiet:
                while (cursor_ < quiet_.count) {
                    chess::Move move;
                    if (quietsOrdered_) {
                        move = pickBest(quiet_, quietScores_);
                    } else {
                        move = quiet_.move(cursor_++);
                    }
                    // A refutation refused earlier was the table move, tactical or illegal, so
                    // skipping it again here loses no quiet move.
                    if (move == ttMove_ || move == killers_[0] || move == killers_[1] ||
                        move == counter_) {
                        continue;
                    }
                    // In this mode only checks and pushes to the seventh get through; the others
                    // are counted in passedOver_.
                    if (onlyChecks_ && !givesCheck(board_, checks(), move) &&
                        !pushesToSeventh(board_, move)) {
                        ++passedOver_;
                        continue;
                    }
                    lastMove_ = move;
                    lastPiece_ = board_.mailbox[chess::moveFrom(move)];
                    stage_ = PickStage::Quiet;
                    return move;
                }
                // The cursor goes back to the start of tactical_, where slots 0 to badCount_ - 1
                // hold the losing moves.
                cursor_ = 0;
                nextStage_ = PickStage::BadTactical;
                break;
            case PickStage::BadTactical:
                if (cursor_ < badCount_) {
                    stage_ = PickStage::BadTactical;
                    return tactical_.move(cursor_++);
                }
                nextStage_ = PickStage::Done;
                break;
            // nextStage_ stays here, so further calls keep returning NoMove.
            case PickStage::Done:
                stage_ = PickStage::Done;
                return chess::NoMove;
        }
    }
}

}  // namespace quillorn
