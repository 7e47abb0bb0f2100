// The conventions GUIs rely on: option names and check values in any case,
// unknown options reported, upper-case promotion letters, go perft, d, the
// version in id name and a large Hash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_process.h"

namespace quillorn::test {
namespace {

// The lines of one `go depth 1`, to see which options took effect.
std::vector<std::string> depthOne(EngineProcess& engine) {
    // Searches whatever position and options the engine holds at this point; the bestmove line is
    // part of the result.
    engine.sendLine("go depth 1");
    return engine.readUntil("bestmove");
}

TEST(UciConventions, OptionNamesAndCheckValuesInAnyCase) {
    EngineProcess engine;
    ask(engine, "position startpos");
    EXPECT_TRUE(ask(engine, "setoption name multipv value 3").empty());
    int lines = 0;
    // At MultiPV 3, depth 1 prints one line for each of three root moves, so the count shows that
    // the lower-case name took effect and was not just accepted silently.
    for (const std::string& line : depthOne(engine))
        lines += line.find(" multipv ") != std::string::npos;
    EXPECT_EQ(lines, 3);
    // An accepted option prints nothing. The last entry leaves the WDL output on, which the search
    // below relies on.
    for (const std::string command :
         {"setoption name hash value 64", "setoption name HASH value 1",
          "setoption name selective search value TRUE", "setoption name Ponder value False",
          "setoption name uci_chess960 value fAlSe", "setoption name UCI_SHOWWDL value True"}) {
        EXPECT_TRUE(ask(engine, command).empty()) << command;
    }
    ask(engine, "setoption name MultiPV value 1");
    const std::vector<std::string> shown = depthOne(engine);
    EXPECT_NE(shown.front().find(" wdl "), std::string::npos) << shown.front();

    // The name runs up to the word "value", spaces included, and the error repeats it whole.
    EXPECT_EQ(ask(engine, "setoption name Foo Bar value 3"),
              std::vector<std::string>{"info string ERROR unknown option Foo Bar"});
    EXPECT_EQ(ask(engine, "setoption name Foo"),
              std::vector<std::string>{"info string ERROR unknown option Foo"});
    EXPECT_EQ(ask(engine, "setoption name Ponder value yes"),
              std::vector<std::string>{"info string ERROR setoption: Ponder needs true or false"});
}

TEST(UciConventions, UpperCasePromotionGoPerftAndDisplay) {
    EngineProcess engine;
    EXPECT_TRUE(ask(engine, "position fen 7k/P7/8/8/8/8/8/7K w - - 0 1 moves a7a8Q").empty());
    const std::vector<std::string> board = ask(engine, "d");
    // Stops the test here if lines are missing, since the fixed indexes up to 21 would then read
    // past the end.
    ASSERT_EQ(board.size(), 22u);
    EXPECT_EQ(board[2], " | Q |   |   |   |   |   |   | k | 8");
    EXPECT_EQ(board[20], "Fen: Q6k/8/8/8/8/8/8/7K b - - 0 1");
    EXPECT_TRUE(board[21].starts_with("Key: ")) << board[21];
    // Five characters of "Key: " plus 16 hex digits make 21, so a key with leading zeros has to be
    // padded, as 0756B94461C50FB0 below is.
    EXPECT_EQ(board[21].size(), 21u);
    // The published Polyglot keys.
    ask(engine, "position startpos");
    EXPECT_EQ(ask(engine, "d")[21], "Key: 463B96181691FC9C");
    // No white pawn stands beside d5 after the double step, so the Polyglot key takes in no en
    // passant file.
    ask(engine, "position startpos moves e2e4 d7d5");
    EXPECT_EQ(ask(engine, "d")[21], "Key: 0756B94461C50FB0");
    // A knight shows that the letter itself is read; a parser that always made a queen would pass
    // the a7a8Q case.
    ask(engine, "position fen 7k/P7/8/8/8/8/8/7K w - - 0 1 moves a7a8N");
    EXPECT_EQ(ask(engine, "d")[20], "Fen: N6k/8/8/8/8/8/8/7K b - - 0 1");

    ask(engine, "position startpos");
    engine.sendLine("go perft 3");
    // Comparing the whole vector also rules out extra lines before the total, such as counts per
    // move.
    EXPECT_EQ(engine.readUntil("perft"), std::vector<std::string>{"perft 8902"});
    EXPECT_EQ(perft(engine, 3), "perft 8902");
}

TEST(UciConventions, VersionAndHashRange) {
    EngineProcess engine;
    const std::vector<std::string> uci = ask(engine, "uci");
    EXPECT_EQ(uci.front(), "id name Quillorn 1.0");
    EXPECT_NE(
        std::find(uci.begin(), uci.end(), "option name Hash type spin default 16 min 1 max 65536"),
        uci.end());
    // 600 is inside the advertised range but no power of two. The perft after it shows that the
    // engine still answers once the option is set.
    EXPECT_TRUE(ask(engine, "setoption name Hash value 600").empty());
    EXPECT_EQ(perft(engine, 1), "perft 20");

    // A second process, because the argument is read at start-up; its first line has the version
    // without the "id name" prefix.
    EngineProcess help({"--help"});
    EXPECT_EQ(help.readLine(), "Quillorn 1.0");
}

}  // namespace
}  // namespace quillorn::test
