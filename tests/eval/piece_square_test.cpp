/*
 * Pins the piece-square tables with hand-picked entries, then with two symmetry checks over them.
 * The tables are indexed by phase (0 middle game, 1 end game), piece and square, with a1 as 0 and
 * h8 as 63. Black pieces are the white codes plus 6 and carry negative values, so a plain sum over
 * a board is White's advantage.
 */
#include "eval/piece_square.h"

#include <gtest/gtest.h>

namespace quillorn {
namespace {

// Square from its name, e.g. "e4".
constexpr int sq(const char* name) {
    // "e4" gives 3 * 8 + 4 = 28.
    return (name[1] - '1') * 8 + (name[0] - 'a');
}

struct Entry {
    int piece;
    const char* square;
    int middleGame;
    int endGame;
};

TEST(PieceSquareTables, EntriesFromTheFormulas) {
    constexpr int WP = 0, WN = 1, WB = 2, WR = 3, WQ = 4, WK = 5, BP = 6, BR = 9, BQ = 10, BK = 11;
    // The pawn entries on a1 and h8 are squares no pawn can stand on; they pin the formula over
    // the whole board.
    const Entry entries[] = {
        {WP, "e2", 110, 110},   {WP, "e4", 130, 130},   {WP, "d4", 130, 130},
        {WP, "a2", 104, 104},   {WP, "e7", 180, 180},   {BP, "e7", -110, -110},
        {BP, "e2", -180, -180}, {WN, "a1", 320, 320},   {WN, "d4", 380, 380},
        {WB, "d4", 354, 354},   {WR, "a7", 520, 520},   {BR, "a2", -520, -520},
        {WR, "e4", 500, 500},   {BR, "h8", -500, -500}, {WQ, "a1", 900, 900},
        {WQ, "e5", 900, 900},   {BQ, "d8", -900, -900}, {WK, "e1", -18, 24},
        {WK, "g1", -6, 8},      {WK, "a1", 0, 0},       {WK, "d4", -36, 48},
        {BK, "e8", 18, -24},    {WP, "a1", 100, 100},   {WP, "h8", 198, 198},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(testing::Message() << "piece " << e.piece << " on " << e.square);
        EXPECT_EQ(PieceSquareTables[0][e.piece][sq(e.square)], e.middleGame);
        EXPECT_EQ(PieceSquareTables[1][e.piece][sq(e.square)], e.endGame);
    }
}

TEST(PieceSquareTables, BlackEntriesMirrorWhiteNegated) {
    for (int phase = 0; phase < 2; ++phase) {
        for (int piece = 0; piece < 6; ++piece) {
            for (int s = 0; s < 64; ++s) {
                // XOR with 56 flips the rank and keeps the file: e2 is 12 and becomes 52, which is
                // e7.
                ASSERT_EQ(PieceSquareTables[phase][piece + 6][s ^ 56],
                          -PieceSquareTables[phase][piece][s])
                    << "phase " << phase << " piece " << piece << " square " << s;
            }
        }
    }
}

TEST(PieceSquareTables, StartingPositionSumsToZero) {
    // Piece codes from file a to file h: rook, knight, bishop, queen, king, bishop, knight, rook.
    constexpr int backRank[8] = {3, 1, 2, 4, 5, 2, 1, 3};
    for (int phase = 0; phase < 2; ++phase) {
        int sum = 0;
        for (int file = 0; file < 8; ++file) {
            sum += PieceSquareTables[phase][backRank[file]][file];
            sum += PieceSquareTables[phase][0][8 + file];
            sum += PieceSquareTables[phase][6][48 + file];
            sum += PieceSquareTables[phase][backRank[file] + 6][56 + file];
        }
        EXPECT_EQ(sum, 0) << "phase " << phase;
    }
}

}  // namespace
}  // namespace quillorn
