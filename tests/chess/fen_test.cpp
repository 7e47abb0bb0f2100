// FEN reading and writing: the rejection rules, defaults for missing fields,
// counter clamping, dropped castling rights, round trips and hostile input.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/chess/board_checks.h"

namespace chess::test {
namespace {

TEST(Fen, RejectsUnusableText) {
    const std::string cases[] = {
        "",
        "   ",
        // placement
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq - 0 1",
        "rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbn/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbnr/pppppppp/08/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbnx/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbnr/pppppppp/44/8/8/8/PPPPPPPP/RNBQKBNR1 w KQkq - 0 1",
        std::string("rnbqkbnr/pppppppp/8/8/8/8/PPPP\0PPP/RNBQKBNR w KQkq - 0 1", 56),
        // kings and material
        "rnbq1bnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKKNR w kq - 0 1",
        "4k3/8/8/8/P7/8/PPPPPPPP/4K3 w - - 0 1",
        "4k3/8/8/8/8/N7/PPPPPPPP/RNBQKBNR w - - 0 1",
        "QQQQQQQQ/QQQQQQQk/8/8/8/8/8/K7 w - - 0 1",
        "4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 w - - 0 1",
        "P3k3/8/8/8/8/8/8/4K3 w - - 0 1",
        "4k3/8/8/8/8/8/8/p3K3 w - - 0 1",
        // the side not to move is in check
        "4k3/8/8/8/8/8/8/4R1K1 w - - 0 1",
        // side, castling and en-passant fields
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR W KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KK - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq- - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w H - 0 1",
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e6 0 1",
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e4 0 1",
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq i3 0 1",
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e33 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq e3 0 1",
        // counters and extra fields
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - -1 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - +3 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1.5",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 -2",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves",
    };
    for (const std::string& fen : cases) {
        Board board;
        EXPECT_FALSE(board.setFen(fen)) << fen;
    }
}

TEST(Fen, MissingTrailingFieldsTakeDefaults) {
    const std::string placement = "r3k2r/8/8/3pP3/8/8/8/R3K2R";
    for (const std::string& fen : {placement, placement + " w", placement + " w -",
                                   placement + " w - -", placement + " w - - 0"}) {
        Board board;
        ASSERT_TRUE(board.setFen(fen)) << fen;
        EXPECT_EQ(toFen(board), placement + " w - - 0 1") << fen;
        EXPECT_EQ(board.key, computeKey(board));
        EXPECT_EQ(board.fen, fen);
    }
}

TEST(Fen, CountersClampAndSetPlyCount) {
    const std::string placement = "4k3/8/8/8/8/8/8/4K3 b - - ";
    struct Case {
        std::string counters;
        int halfmove;
        int plyCount;
    };
    const Case cases[] = {
        {"7 10", 7, 19},
        {"300 1", 300, 1},
        {"65536 1", MaxHalfmoveClock, 1},
        {"99999999999999999999999999 0", MaxHalfmoveClock, 1},
        {"0 99999999999999999999999999", 0, 65533},
    };
    for (const Case& c : cases) {
        Board board;
        ASSERT_TRUE(board.setFen(placement + c.counters)) << c.counters;
        EXPECT_EQ(board.halfmoveClock, c.halfmove) << c.counters;
        EXPECT_EQ(board.plyCount, c.plyCount) << c.counters;
    }
}

// Rights whose king or rook has left its home square are dropped, not refused.
TEST(Fen, CastlingRightsNeedKingAndRookAtHome) {
    Board board;
    ASSERT_TRUE(board.setFen("r3k2r/8/8/8/8/8/8/R3K1R1 w KQkq - 0 1"));
    EXPECT_EQ(board.castling[0], 8);
    EXPECT_EQ(board.castling[1], 0);
    EXPECT_EQ(board.castling[2], 7);
    EXPECT_EQ(board.castling[3], 0);
    EXPECT_EQ(toFen(board), "r3k2r/8/8/8/8/8/8/R3K1R1 w Qkq - 0 1");
    EXPECT_EQ(board.castlingPaths[1], squareBit(1) | squareBit(2) | squareBit(3));
    EXPECT_EQ(board.castlingPaths[2], squareBit(61) | squareBit(62));

    ASSERT_TRUE(board.setFen("r3k2r/8/8/8/8/8/8/R4K1R w KQkq - 0 1"));
    EXPECT_EQ(toFen(board), "r3k2r/8/8/8/8/8/8/R4K1R w kq - 0 1");
}

TEST(Fen, RoundTripsCanonicalText) {
    const char* cases[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
        "8/8/8/1k6/3Pp3/8/8/4KQ2 b - d3 0 1",
        "8/6kR/8/8/8/bq6/1rqqqqqq/K1nqnbrq b - - 17 60",
        "4k3/8/8/8/8/8/8/4K3 w - - 255 32767",
    };
    for (const char* fen : cases) {
        Board board;
        ASSERT_TRUE(board.setFen(fen)) << fen;
        EXPECT_EQ(toFen(board), fen);
    }
}

TEST(Fen, ConstructorFallsBackToStartPosition) {
    const Board board("not a fen");
    EXPECT_EQ(toFen(board), StartFen);
    EXPECT_GE(board.history.capacity(), Board::HistoryCapacity);
}

// Whatever the bytes, setFen returns without fault, and what it accepts is a
// consistent board whose moves fit the move list.
TEST(Fen, SurvivesHostileInput) {
    Board board;
    EXPECT_FALSE(board.setFen(std::string(1 << 20, 'p')));
    EXPECT_FALSE(board.setFen(std::string(1 << 20, '/')));
    EXPECT_FALSE(board.setFen(std::string(1 << 20, ' ') + "x"));
    EXPECT_FALSE(board.setFen(std::string(1 << 20, '\0')));
    ASSERT_TRUE(board.setFen(std::string(StartFen) + std::string(1 << 20, '1')));
    EXPECT_EQ(board.plyCount, 65532);

    const std::string seeds[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
        "8/6kR/8/8/8/bq6/1rqqqqqq/K1nqnbrq b - - 0 1",
    };
    using namespace std::string_literals;
    const std::string alphabet = "pnbrqkPNBRQK12345678/ wb-KQkqabcdefgh0369\0\xff"s;
    std::mt19937 rng(7);
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string fen = seeds[i % 3];
        const int edits = 1 + static_cast<int>(rng() % 3);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = rng() % (fen.size() + 1);
            const char c = alphabet[rng() % alphabet.size()];
            switch (rng() % 3) {
                case 0:
                    fen.insert(fen.begin() + static_cast<long>(at), c);
                    break;
                case 1:
                    if (at < fen.size()) fen.erase(at, 1);
                    break;
                default:
                    if (at < fen.size()) fen[at] = c;
                    break;
            }
        }
        if (!board.setFen(fen)) continue;
        ++accepted;
        ASSERT_EQ(board.key, computeKey(board)) << fen;
        MoveList list;
        legalMoves(list, board);
        ASSERT_LE(list.count, 256u);
        Board reread;
        ASSERT_TRUE(reread.setFen(toFen(board))) << fen;
        ASSERT_EQ(toFen(reread), toFen(board));
    }
    EXPECT_GT(accepted, 100);
}

}  // namespace
}  // namespace chess::test
