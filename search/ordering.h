// Move ordering: table move, promotions, captures by victim and attacker,
// killers, then quiet moves by history.
#pragma once

#include "chess/types.h"
#include "search/search_engine.h"

namespace quillorn {

constexpr int HistoryMax = 12000;

// A capture here is a non-castling move onto an occupied square, or en passant.
bool isCapture(const chess::Board& board, chess::Move move);
bool isTactical(const chess::Board& board, chess::Move move);
// Whether a pawn steps onto its seventh rank, next to promotion.
bool pushesToSeventh(const chess::Board& board, chess::Move move);

// Writes each move's ordering score into the high half of its slot.
void scoreMoves(const ThreadState& thread, chess::MoveList& list, int ply, chess::Move ttMove);
// Swaps the best-scored move of positions k.. into position k; ties keep the
// earlier move.
chess::Move pickMove(chess::MoveList& list, std::uint32_t k);
// Learning from a quiet move that caused a beta cutoff.
void recordCutoff(ThreadState& thread, chess::Move move, int ply, int depth);
void ageHistory(ThreadState& thread);

}  // namespace quillorn
