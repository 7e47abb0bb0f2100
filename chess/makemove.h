// Making and taking back moves, null moves included. Every board field, the
// key among them, is kept up to date incrementally.
#pragma once

#include "chess/board.h"

namespace chess {

// m must be legal. Records the state it replaces in a new history entry.
void makeMove(Board& b, Move m);
// Takes back the last makeMove, which was given the same m.
void unmakeMove(Board& b, Move m);

// Passes the turn: clears the en-passant square, leaves the halfmove clock.
void makeNullMove(Board& b);
void unmakeNullMove(Board& b);

}  // namespace chess
