// UCI move text: parsing against a board (castling, en passant, promotion,
// malformed text) and printing, and the round trip over generated moves.
#include <gtest/gtest.h>

#include <string>

#include "tests/chess/board_checks.h"

namespace chess::test {
namespace {

constexpr const char* Castles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
constexpr const char* Promotes = "k7/4P3/8/8/8/8/8/4K3 w - - 0 1";
constexpr const char* Passant = "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3";

constexpr Square sq(const char* name) {
    return makeSquare(name[0] - 'a', name[1] - '1');
}

TEST(Notation, ParsesAgainstTheBoard) {
    struct Case {
        const char* fen;
        const char* text;
        Move expected;
        bool isLegalMove;
    };
    const Case cases[] = {
        {StartFen.data(), "e2e4", makeMoveCode(sq("e2"), sq("e4")), true},
        {StartFen.data(), "g1f3", makeMoveCode(sq("g1"), sq("f3")), true},
        {StartFen.data(), "e2e5", makeMoveCode(sq("e2"), sq("e5")), false},
        {StartFen.data(), "e4e5", makeMoveCode(sq("e4"), sq("e5")), false},
        {Castles, "e1g1", makeMoveCode(sq("e1"), sq("h1"), Castling), true},
        {Castles, "e1c1", makeMoveCode(sq("e1"), sq("a1"), Castling), true},
        {Castles, "e1h1", makeMoveCode(sq("e1"), sq("h1")), false},
        {Castles, "e1f1", makeMoveCode(sq("e1"), sq("f1")), true},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8", makeMoveCode(sq("e8"), sq("h8"), Castling),
         true},
        {Promotes, "e7e8", makeMoveCode(sq("e7"), sq("e8")), false},
        {Promotes, "e7e8q", makeMoveCode(sq("e7"), sq("e8"), Promotion, 3), true},
        {Promotes, "e7e8r", makeMoveCode(sq("e7"), sq("e8"), Promotion, 2), true},
        {Promotes, "e7e8b", makeMoveCode(sq("e7"), sq("e8"), Promotion, 1), true},
        {Promotes, "e7e8n", makeMoveCode(sq("e7"), sq("e8"), Promotion, 0), true},
        {Promotes, "e1e2q", makeMoveCode(sq("e1"), sq("e2"), Promotion, 3), false},
        {Passant, "e5f6", makeMoveCode(sq("e5"), sq("f6"), EnPassant), true},
        {Passant, "e5d6", makeMoveCode(sq("e5"), sq("d6")), false},
        {Passant, "e5e6", makeMoveCode(sq("e5"), sq("e6")), true},
        {"4k3/8/8/3pP3/1B6/8/8/4K3 w - d6 0 1", "b4d6", makeMoveCode(sq("b4"), sq("d6")), true},
    };
    for (const Case& c : cases) {
        const Board board(c.fen);
        const Move m = parseUciMove(board, c.text);
        EXPECT_EQ(m, c.expected) << c.text << " in " << c.fen;
        EXPECT_EQ(legal(board, m), c.isLegalMove) << c.text << " in " << c.fen;
    }
}

TEST(Notation, MalformedTextGivesNoMove) {
    const Board board(Promotes);
    for (const char* text :
         {"", "e7e", "e7", "i7e8", "e9e8", "e7e0", "E7E8", "e7e8x", "e7e8qq", "e7e8 "}) {
        EXPECT_EQ(parseUciMove(board, text), NoMove) << '"' << text << '"';
    }
}

TEST(Notation, PrintsMoves) {
    EXPECT_EQ(moveToUci(NoMove), "0000");
    EXPECT_EQ(moveToUci(makeMoveCode(sq("e2"), sq("e4"))), "e2e4");
    EXPECT_EQ(moveToUci(makeMoveCode(sq("a7"), sq("a8"), Promotion, 3)), "a7a8q");
    EXPECT_EQ(moveToUci(makeMoveCode(sq("b2"), sq("c1"), Promotion, 0)), "b2c1n");
    EXPECT_EQ(moveToUci(makeMoveCode(sq("e1"), sq("h1"), Castling)), "e1g1");
    EXPECT_EQ(moveToUci(makeMoveCode(sq("e8"), sq("a8"), Castling)), "e8c8");
    EXPECT_EQ(moveToUci(makeMoveCode(sq("e1"), sq("h1"), Castling), true), "e1h1");
}

TEST(Notation, GeneratedMovesRoundTrip) {
    for (const char* fen : {StartFen.data(), Castles, Promotes, Passant,
                            "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                            "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1"}) {
        const Board board(fen);
        for (const Move m : legalMoves(board)) {
            EXPECT_EQ(parseUciMove(board, moveToUci(m)), m) << moveToUci(m) << " in " << fen;
        }
    }
}

}  // namespace
}  // namespace chess::test
