// End-to-end tests of the UCI_Chess960 option through the real binary: the
// FEN forms it reads, castling written and read as the king taking its own
// rook, and standard chess while it is off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_process.h"

namespace quillorn::test {
namespace {

const std::vector<std::string> NoOutput;
const std::vector<std::string> BadFen = {"info string ERROR bad FEN"};
const std::vector<std::string> BadMove = {"info string ERROR bad move"};

// White's only legal move is castling with the h1 rook: the king stays on g1.
const std::string OnlyCastling = "position fen k4r2/8/8/8/8/7p/7P/6KR w H - 0 1";
// A published chess960 position (Chess Programming Wiki, Chess960 Perft
// Results, position 1).
const std::string Published =
    "position fen bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9";

TEST(Chess960Option, OffByDefaultWithStandardRules) {
    EngineProcess engine;
    EXPECT_EQ(ask(engine, Published), BadFen);
    EXPECT_EQ(ask(engine, "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1h1"), BadMove);
    EXPECT_EQ(ask(engine, "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1g1"),
              NoOutput);
    EXPECT_EQ(perft(engine, 1), "perft 23");
}

TEST(Chess960Option, ReadsAndWritesCastlingAsKingTakesRook) {
    EngineProcess engine;
    EXPECT_EQ(ask(engine, "setoption name UCI_Chess960 value true"), NoOutput);
    EXPECT_EQ(ask(engine, Published), NoOutput);
    EXPECT_EQ(perft(engine, 3), "perft 12189");

    engine.sendLine(OnlyCastling);
    engine.sendLine("go depth 2");
    const auto lines = engine.readUntil("bestmove");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "bestmove g1h1");
    for (const auto& line : lines) {
        if (!line.starts_with("info depth ")) continue;
        EXPECT_NE(line.find(" pv g1h1"), std::string::npos) << line;
    }

    EXPECT_EQ(ask(engine, OnlyCastling + " moves g1h1"), NoOutput);
    EXPECT_EQ(perft(engine, 1), "perft 16");
    // The standard start position too: castling is the king onto its rook.
    const std::string opening = "position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 ";
    EXPECT_EQ(ask(engine, opening + "e1g1"), BadMove);
    EXPECT_EQ(ask(engine, opening + "e1h1 f8c5"), NoOutput);
    EXPECT_EQ(perft(engine, 1), "perft 30");
}

// The option applies from the next position command on; switching it off
// gives standard chess back.
TEST(Chess960Option, SwitchesBackToStandardChess) {
    EngineProcess engine;
    ask(engine, "setoption name UCI_Chess960 value true");
    EXPECT_EQ(ask(engine, OnlyCastling), NoOutput);
    EXPECT_EQ(ask(engine, "setoption name UCI_Chess960 value false"), NoOutput);
    EXPECT_EQ(perft(engine, 1), "perft 1");
    EXPECT_EQ(ask(engine, OnlyCastling), BadFen);
    // In standard chess the right needs the king on e1: without it, no move.
    EXPECT_EQ(ask(engine, "position fen k4r2/8/8/8/8/7p/7P/6KR w K - 0 1"), NoOutput);
    EXPECT_EQ(perft(engine, 1), "perft 0");
}

TEST(Chess960Option, RejectsValuesOtherThanTrueAndFalse) {
    EngineProcess engine;
    for (const std::string value : {"yes", "1", "", "true false"}) {
        EXPECT_EQ(ask(engine, "setoption name UCI_Chess960 value " + value),
                  std::vector<std::string>{
                      "info string ERROR setoption: UCI_Chess960 needs true or false"})
            << value;
    }
    EXPECT_EQ(ask(engine, Published), BadFen);
    EXPECT_EQ(ask(engine, "setoption name UCI_Chess960 value true  "), NoOutput);
    EXPECT_EQ(ask(engine, Published), NoOutput);
}

}  // namespace
}  // namespace quillorn::test
