// Regression tests built from inputs the fuzzers found and reduced. Each
// input also stays in the harness's seed corpus, so every fuzz run replays it.
#include <gtest/gtest.h>

#include <string>

#include "chess/chess.h"
#include "chess/side_to_move.h"

namespace quillorn::test {
namespace {

// fen_fuzz, corpus/fen_fuzz/fullmove_saturates: black to move at the largest
// move number setFen keeps (the text said 1666...6). After one move the board
// wrote move number 32768, which setFen reads back as 32767, so the board's
// own FEN no longer round-tripped; thousands of moves later the ply count
// wraps. Every position along the way must write a FEN that reads back to
// the same text.
TEST(FuzzFindings, OwnFenReadsBackPastTheLargestMoveNumber) {
    chess::Board board("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1666666");
    constexpr const char* Shuffle[] = {"g8f6", "g1f3", "f6g8", "f3g1"};
    for (int ply = 0; ply < 70000; ++ply) {
        const std::string fen = chess::toFen(board);
        chess::Board reread;
        ASSERT_TRUE(chess::setFen(reread, fen)) << fen;
        ASSERT_EQ(chess::toFen(reread), fen) << "after " << ply << " plies";
        if (ply == 1) {
            EXPECT_EQ(fen.substr(fen.rfind(' ')), " 32767");
        }
        const chess::Move move = chess::parseUciMove(board, Shuffle[ply % 4]);
        ASSERT_TRUE(isLegal(board, move)) << fen;
        chess::makeMove(board, move);
    }
}

}  // namespace
}  // namespace quillorn::test
