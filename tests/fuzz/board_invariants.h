// Checks shared by the fuzz harnesses. Each one aborts with a message on
// stderr when the board breaks a rule the engine relies on, so that libFuzzer
// records the input as a crash.
#pragma once

#include <string_view>

#include "chess/chess.h"

namespace quillorn::fuzz {

// Aborts with `what` (and the FEN of `board`, when given) unless ok.
void require(bool ok, std::string_view what, const chess::Board* board = nullptr);

// Every field that describes the position, as far as a FEN can tell it:
// history, FEN text and ply count left out (the FEN's move number saturates),
// castling paths compared only for the rights still held.
bool samePosition(const chess::Board& a, const chess::Board& b);
// Every field: samePosition plus ply count, all castling paths, history and
// FEN text.
bool sameBoard(const chess::Board& a, const chess::Board& b);

// Cheap checks: bitboards agree with the mailbox, one king each, no pawn on
// the back ranks, the side not to move is not in check, the key matches a
// fresh computation, and the board's FEN reads back to the same position.
void requireSoundPosition(const chess::Board& board);

// Takes back every recorded move on a copy: each must have been legal where
// it was made, each restored key must match a fresh computation, and the
// position at the start of the history must be the one the FEN text gives.
void requireConsistentHistory(const chess::Board& board);

// Perft 2 from make/unmake of every legal move equals countLeaves(board, 2);
// each child is sound and every unmake restores the board exactly.
void requirePerftTwoAgrees(const chess::Board& board);

// Every move code isLegal accepts is generated exactly once and the other way
// round; each generated move prints and parses back to itself.
void requireLegalityAgrees(const chess::Board& board);

}  // namespace quillorn::fuzz
