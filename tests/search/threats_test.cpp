// The attacked squares of the side not to move, checked square by square
// against the rules kit's attack test, on positions with pins, batteries,
// pawns on the edge files and both sides to move.
#include "search/threats.h"

#include <gtest/gtest.h>

#include "chess/chess.h"

namespace quillorn {
namespace {

TEST(Threats, MatchTheAttackTestOnEverySquare) {
    constexpr const char* Fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "4k3/8/8/3q4/8/8/Q7/R3K2R b KQ - 0 1",
        "7k/P6p/8/8/8/8/p6P/K7 w - - 0 1",
    };
    for (const char* fen : Fens) {
        const chess::Board board(fen);
        const chess::Bitboard threatened = threatenedSquares(board);
        for (chess::Square s = 0; s < 64; ++s) {
            EXPECT_EQ((threatened >> s) & 1,
                      chess::isAttacked(board, s, board.sideToMove ^ 1) ? 1u : 0u)
                << fen << " square " << s;
        }
    }
}

}  // namespace
}  // namespace quillorn
