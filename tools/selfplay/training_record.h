// The self-play record: one position of a game in 32 bytes, with the search
// score, the game result and where the position stands in its game.
#pragma once

#include <array>
#include <cstdint>

#include "chess/board.h"

namespace quillorn::selfplay {

// Scores are kept in [-ScoreCap, ScoreCap]; mate scores are stored at the cap.
constexpr int ScoreCap = 3000;

enum class GameResult : std::uint8_t { BlackWins = 0, Draw = 1, WhiteWins = 2 };

struct PackedPosition {
    std::uint64_t occupancy;
    std::uint8_t pieces[16];  // piece code of each occupied square, a1 first, low nibble first
    std::int16_t score;       // search score, side to move's view, centipawns
    std::uint16_t info;       // bits 0-9 ply, 10 side to move, 11 quiet, 12-13 GameResult
    std::uint32_t game;
};
static_assert(sizeof(PackedPosition) == 32);

constexpr int plyOf(const PackedPosition& p) {
    return p.info & 1023;
}
constexpr int sideToMoveOf(const PackedPosition& p) {
    return (p.info >> 10) & 1;
}
// Quiet positions (not in check, best move neither capture nor promotion,
// no mate score) are the ones the evaluation trains on.
constexpr bool isQuiet(const PackedPosition& p) {
    return ((p.info >> 11) & 1) != 0;
}
constexpr GameResult resultOf(const PackedPosition& p) {
    return static_cast<GameResult>((p.info >> 12) & 3);
}
// 0, 0.5 or 1 from the side to move's view.
constexpr float resultForSideToMove(const PackedPosition& p) {
    const float white = static_cast<float>(static_cast<int>(resultOf(p))) * 0.5f;
    return sideToMoveOf(p) == 0 ? white : 1.0f - white;
}

PackedPosition packPosition(const chess::Board& board, int score, int ply, bool quiet);
void setResult(PackedPosition& p, GameResult result);

// Piece code per square (12 for empty).
std::array<std::uint8_t, 64> unpackMailbox(const PackedPosition& p);
// Fills an existing board with the packed pieces and side to move (castling
// and en passant are not kept; the accumulator does not need them).
void unpackToBoard(const PackedPosition& p, chess::Board& board);

}  // namespace quillorn::selfplay
