// Draw rules the search relies on: dead positions by material and repetition.
#pragma once

#include "chess/board.h"

namespace chess {

// King against king, king and one minor piece against king, and kings with
// same-coloured bishops only (one each, or two on one side).
bool isInsufficientMaterial(const Board& b);

// Whether the current position occurred `count` times before, looking back
// through every second history entry from startIndex within the reach of the
// halfmove clock. Equal keys count only when the replayed placement matches
// too, which guards against key collisions. False when startIndex is outside
// the history.
bool isRepetition(const Board& b, int count, int startIndex);

}  // namespace chess
