// Shared helpers for the rules-kit tests: field-by-field board comparison,
// side-dispatched generation and the test data folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "chess/chess.h"

namespace chess::test {

inline std::string dataPath(const std::string& name) {
    return std::string(QUILLORN_TEST_DATA) + "/" + name;
}

inline void legalMoves(MoveList& list, const Board& b, int mask = AllPieces) {
    if (b.sideToMove == White)
        generateLegalMoves<White>(list, b, mask);
    else
        generateLegalMoves<Black>(list, b, mask);
}

inline std::vector<Move> legalMoves(const Board& b, int mask = AllPieces) {
    MoveList list;
    legalMoves(list, b, mask);
    return std::vector<Move>(list.moves, list.moves + list.count);
}

inline bool legal(const Board& b, Move m) {
    return b.sideToMove == White ? isLegal<White>(b, m) : isLegal<Black>(b, m);
}

inline bool anyLegal(const Board& b, int mask = AllPieces) {
    return b.sideToMove == White ? hasLegalMove<White>(b, mask) : hasLegalMove<Black>(b, mask);
}

inline bool sameEntry(const HistoryEntry& a, const HistoryEntry& b) {
    return a.key == b.key && std::memcmp(a.castling, b.castling, 4) == 0 &&
           a.epSquare == b.epSquare && a.halfmoveClock == b.halfmoveClock &&
           a.captured == b.captured && a.move == b.move;
}

// Every field, history included.
inline void expectSameBoard(const Board& actual, const Board& expected) {
    EXPECT_TRUE(std::equal(actual.history.begin(), actual.history.end(), expected.history.begin(),
                           expected.history.end(), sameEntry));
    EXPECT_TRUE(std::equal(std::begin(actual.pieces), std::end(actual.pieces),
                           std::begin(expected.pieces)));
    EXPECT_TRUE(std::equal(std::begin(actual.colours), std::end(actual.colours),
                           std::begin(expected.colours)));
    EXPECT_EQ(0, std::memcmp(actual.mailbox, expected.mailbox, 64));
    EXPECT_EQ(actual.key, expected.key);
    EXPECT_EQ(0, std::memcmp(actual.castling, expected.castling, 4));
    EXPECT_EQ(actual.plyCount, expected.plyCount);
    EXPECT_EQ(actual.sideToMove, expected.sideToMove);
    EXPECT_EQ(actual.epSquare, expected.epSquare);
    EXPECT_EQ(actual.halfmoveClock, expected.halfmoveClock);
    EXPECT_EQ(actual.chess960, expected.chess960);
    EXPECT_TRUE(std::equal(std::begin(actual.castlingPaths), std::end(actual.castlingPaths),
                           std::begin(expected.castlingPaths)));
    EXPECT_EQ(actual.fen, expected.fen);
}

// Plays UCI moves from the board's position; fails the test on a move that
// does not parse to a legal one.
inline void play(Board& b, std::initializer_list<const char*> moves) {
    for (const char* text : moves) {
        const Move m = parseUciMove(b, text);
        ASSERT_TRUE(legal(b, m)) << text << " in " << toFen(b);
        makeMove(b, m);
    }
}

}  // namespace chess::test
