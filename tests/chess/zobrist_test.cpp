// Position keys: the published Polyglot keys of known positions, and the
// carried random table against the reference file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/chess/board_checks.h"

namespace chess::test {
namespace {

TEST(Zobrist, RandomTableMatchesReferenceFile) {
    std::ifstream file(dataPath("polyglot-random.txt"));
    ASSERT_TRUE(file);
    std::size_t index = 0;
    for (std::string line; std::getline(file, line); ++index) {
        ASSERT_LT(index, PolyglotRandom.size());
        EXPECT_EQ(PolyglotRandom[index], std::stoull(line, nullptr, 16)) << "index " << index;
    }
    EXPECT_EQ(index, PolyglotRandom.size());
}

struct KnownKey {
    std::vector<const char*> moves;
    std::uint64_t key;
};

// Each line's key is checked after incremental updates and from scratch, and
// for a board set from the FEN of the same position.
TEST(Zobrist, KnownPolyglotKeys) {
    const std::vector<KnownKey> cases = {
        {{}, 0x463b96181691fc9cULL},
        {{"e2e4"}, 0x823c9b50fd114196ULL},
        {{"e2e4", "d7d5"}, 0x0756b94461c50fb0ULL},
        {{"e2e4", "d7d5", "e4e5"}, 0x662fafb965db29d4ULL},
        {{"e2e4", "d7d5", "e4e5", "f7f5"}, 0x22a48b5a8e47ff78ULL},
        {{"e2e4", "d7d5", "e4e5", "f7f5", "e1e2"}, 0x652a607ca3f242c1ULL},
        {{"e2e4", "d7d5", "e4e5", "f7f5", "e1e2", "e8f7"}, 0x00fdd303c946bdd9ULL},
        {{"a2a4", "b7b5", "h2h4", "b5b4", "c2c4"}, 0x3c8123ea7b067637ULL},
        {{"a2a4", "b7b5", "h2h4", "b5b4", "c2c4", "b4c3", "a1a3"}, 0x5c3f9b829b279560ULL},
    };
    for (const KnownKey& c : cases) {
        Board board;
        for (const char* text : c.moves) {
            const Move m = parseUciMove(board, text);
            ASSERT_TRUE(legal(board, m)) << text;
            makeMove(board, m);
        }
        EXPECT_EQ(board.key, c.key) << toFen(board);
        EXPECT_EQ(computeKey(board), c.key) << toFen(board);
        Board fromFen;
        ASSERT_TRUE(fromFen.setFen(toFen(board)));
        EXPECT_EQ(fromFen.key, c.key) << toFen(board);
    }
}

// A FEN may name an en-passant square no pawn can use; it then stays out of
// the key, and the board keeps no en-passant square.
TEST(Zobrist, EnPassantCountsOnlyWhenCapturePossible) {
    Board named("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    EXPECT_EQ(named.key, 0x823c9b50fd114196ULL);
    EXPECT_EQ(named.epSquare, NoSquare);

    Board usable("rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3");
    EXPECT_EQ(usable.key, 0x22a48b5a8e47ff78ULL);
    EXPECT_EQ(usable.epSquare, makeSquare(5, 5));
}

}  // namespace
}  // namespace chess::test
