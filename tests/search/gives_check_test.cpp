// The pre-move check tests against the real thing: every legal move of
// positions rich in pins, discoveries, promotions, en passant and castling is
// made and the king of the side to move is tested.
#include "search/gives_check.h"

#include <gtest/gtest.h>

#include <string>

#include "chess/chess.h"
#include "chess/side_to_move.h"

namespace quillorn {
namespace {

TEST(GivesCheck, AgreesWithMakingTheMove) {
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "8/8/8/k2pP2R/8/8/8/4K3 w - d6 0 1",  // en passant opens a rank
        "7k/8/8/8/3R4/8/1B6/4K3 w - - 0 1",   // the rook steps off the file
        "k7/2P5/8/8/8/8/8/4K3 w - - 0 1",     // promotions next to the king
        "4k3/8/4N3/8/4R3/8/8/4K3 w - - 0 1",  // knight uncovers the rook
        "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
        "5k2/8/8/8/8/8/8/R3K2R w KQ - 0 1",  // short castling checks, long does not
        "3k4/8/8/8/8/8/8/R3K2R w KQ - 0 1",  // long castling checks
    };
    for (const char* fen : fens) {
        chess::Board board;
        ASSERT_TRUE(board.setFen(fen)) << fen;
        for (int side = 0; side < 2; ++side) {
            chess::MoveList list;
            generateLegalMoves(list, board);
            const CheckSquares squares = checkSquares(board);
            for (std::uint32_t i = 0; i < list.count; ++i) {
                const chess::Move move = list.move(i);
                const bool predicted = givesCheck(board, move);
                const bool fromSquares = givesCheck(board, squares, move);
                chess::makeMove(board, move);
                EXPECT_EQ(predicted, inCheck(board)) << fen << " " << chess::moveToUci(move);
                EXPECT_EQ(fromSquares, inCheck(board)) << fen << " " << chess::moveToUci(move);
                chess::unmakeMove(board, move);
            }
            // The other side's moves too, unless passing would leave a king in check.
            if (inCheck(board)) break;
            chess::makeNullMove(board);
        }
    }
}

}  // namespace
}  // namespace quillorn
