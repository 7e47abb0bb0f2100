// End-to-end tests of the command loop and the set-up commands, through the
// real binary's standard input and output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_process.h"

namespace quillorn::test {
namespace {

// The whole reply is compared as one list, so the order of the lines, each default and each range
// are fixed here. An option that is added, moved or given another range needs the same change in
// this block. The second request shows that the reply does not depend on having been given before.
TEST(UciLoop, IdentifiesItselfEveryTimeAsked) {
    EngineProcess engine;
    const std::vector<std::string> block = {
        "id name Quillorn 1.0",
        "id author Quillorn contributors",
        "option name Hash type spin default 16 min 1 max 65536",
        "option name Threads type spin default 1 min 1 max 256",
        "option name MultiPV type spin default 1 min 1 max 256",
        "option name Ponder type check default false",
        "option name Move Overhead type spin default 0 min 0 max 5000",
        "option name Clear Hash type button",
        "option name Selective Search type check default false",
        "option name UCI_Chess960 type check default false",
        "option name SyzygyPath type string default <empty>",
        "option name SyzygyProbeDepth type spin default 1 min 1 max 100",
        "option name Syzygy50MoveRule type check default true",
        "option name SyzygyProbeLimit type spin default 7 min 0 max 7",
        "option name UCI_LimitStrength type check default false",
        "option name UCI_Elo type spin default 1500 min 1320 max 2550",
        "option name UCI_ShowWDL type check default false",
        "uciok"};
    EXPECT_EQ(ask(engine, "uci"), block);
    EXPECT_EQ(ask(engine, "uci"), block);
}

// The position after e2e4 is set first so that the counts at the end can show whether one of the
// lines in between replaced it.
TEST(UciLoop, NamesEveryUnknownCommandAndPassesOverBlankLines) {
    EngineProcess engine;
    ask(engine, "position startpos moves e2e4");
    for (const std::string line :
         {"", "   \t ", "debug on", "register later", "stop", "setoption name Threads value 4"}) {
        // These words are known, or the line is blank, so there is no answer at all; stop is
        // silent too when nothing is being searched.
        EXPECT_TRUE(ask(engine, line).empty()) << line;
    }
    // Commands are lower case, whole words.
    for (const std::string word :
         {"xyzzy", "UCI", "IsReady", "Stop", "quit2", "setoptions", "Position", "GO", "e2e4"}) {
        // The leading blanks are skipped and the error names the first word alone, without the
        // depth 1 that follows it.
        EXPECT_EQ(ask(engine, "  " + word + " depth 1"),
                  std::vector<std::string>{"info string ERROR unknown command " + word})
            << word;
    }
    // One ply gives 20 both here and from the start position; two plies tell them apart, 600 after
    // e2e4 against 400 from the start.
    EXPECT_EQ(perft(engine, 1), "perft 20");
    EXPECT_EQ(perft(engine, 2), "perft 600") << "the position is still the one after e2e4";
}

// Each block starts its own process, because an engine can end only once. The three ways out are
// the quit command, the end of input after a last unfinished line, and the end of input while
// another engine is running.
TEST(UciLoop, ExitsWithStatusZeroAtQuitAndAtEndOfInput) {
    {
        EngineProcess engine;
        engine.sendLine("quit");
        EXPECT_EQ(engine.waitExit(), 0);
    }
    {
        EngineProcess engine;
        engine.send("isready");  // last line without a newline is still handled
        engine.closeInput();
        EXPECT_EQ(engine.readLine(), "readyok");
        EXPECT_EQ(engine.waitExit(), 0);
    }
    {
        // A second engine started beside the first holds none of its pipes.
        EngineProcess first;
        // The second engine must be running when the first one's input is closed. Had it inherited
        // the write end of that pipe, the pipe would stay open, the first engine would never see
        // the end of its input, and the ten-second wait would run out.
        EngineProcess second;
        first.closeInput();
        EXPECT_EQ(first.waitExit(std::chrono::seconds(10)), 0);
    }
}

// The first line read has to be the answer itself, so a greeting printed at start-up would be read
// in its place and fail the test.
TEST(UciLoop, WritesNothingBeforeTheFirstCommandOnAPipe) {
    EngineProcess engine;
    engine.sendLine("isready");
    EXPECT_EQ(engine.readLine(), "readyok");
}

TEST(UciLoop, AcceptsCarriageReturnLineEnds) {
    EngineProcess engine;
    // Both lines go out in one piece. A carriage return left on the move or on the depth would
    // spoil that word, and an error line would come before the count.
    engine.send("position startpos moves e2e4\r\nperft 1\r\n");
    EXPECT_EQ(engine.readLine(), "perft 20");
}

struct PositionCase {
    // Sent as it stands, and expected to print nothing when accepted.
    std::string command;
    std::string perft1;  // perft 1 of the position it sets
};

TEST(PositionCommand, SetsThePositionsOfWellAndOddlyFormedLines) {
    // The third line has runs of blanks and no move counters, the fourth castles by the king's own
    // two-square move, and the last is a stalemate, which is a valid position with no moves to
    // count.
    const std::vector<PositionCase> cases = {
        {"position startpos", "perft 20"},
        {"position startpos moves e2e4 e7e5 g1f3", "perft 29"},
        {"position fen 4k3/8/8/8/8/8/8/4K3   b  -  -", "perft 5"},
        {"position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1g1", "perft 23"},
        {"position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "perft 0"},
    };
    // One engine takes the cases in turn, and neighbouring cases have different counts (20, 29, 5,
    // 23, 0), so a line that was silently ignored would show the count of the one before.
    EngineProcess engine;
    for (const auto& c : cases) {
        EXPECT_TRUE(ask(engine, c.command).empty()) << c.command;
        EXPECT_EQ(perft(engine, 1), c.perft1) << c.command;
    }
}

// 8,000 plies of knight moves: the clock counts them all, and another knight
// move is a draw by the fifty-move rule.
TEST(PositionCommand, CountsTheHalfmoveClockOfALongGame) {
    std::string shuffle = "position startpos moves";
    // Each round is four plies and brings both knights home, so 2,000 rounds make 8,000 plies and
    // leave the pieces as they started.
    for (int i = 0; i < 2000; ++i) shuffle += " g1f3 g8f6 f3g1 f6g8";
    EngineProcess engine;
    EXPECT_TRUE(ask(engine, shuffle).empty());
    const std::vector<std::string> board = ask(engine, "d");
    // The size is asserted before the line with index 20 is read.
    ASSERT_EQ(board.size(), 22u);
    // The move number starts at 1 and grows after each black move: 1 + 8000 / 2 = 4001.
    EXPECT_EQ(board[20], "Fen: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 8000 4001");
    int lines = 0;
    // The first nine characters dropped here are the word position and its blank. The one move
    // allowed at the root is neither a capture nor a pawn move, so it cannot reset the clock, and
    // each depth must score it as a draw.
    for (const std::string& line :
         searchFrom(engine, shuffle.substr(9), "go depth 3 searchmoves b1c3")) {
        if (!line.starts_with("info depth")) continue;
        EXPECT_NE(line.find(" score cp 0 "), std::string::npos) << line;
        lines += 1;
    }
    // One line for each of the three depths; without this count the loop would also pass if no
    // info line came at all.
    EXPECT_EQ(lines, 3);
}

TEST(PositionCommand, RejectsBadInputAndKeepsThePreviousPosition) {
    // Each command is paired with the text that follows "info string ERROR ". Several move lists
    // begin with a legal move and fail later, to show that a line is taken whole or not at all.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"position fen x", "bad FEN"},
        {"position fen", "bad FEN"},
        {"position fen 8/8/8/8/8/8/8/8 w - - 0 1", "bad FEN"},
        {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves e2e5",
         "bad move"},
        {"position startpos moves e2e4 e2e4", "bad move"},
        {"position startpos moves e7e5", "bad move"},
        {"position startpos moves e1g1", "bad move"},
        {"position startpos moves e2", "bad move"},
        {"position startpos moves e7e8q", "bad move"},
        {"position startpos moves e2e4 zz", "bad move"},
        {"position", "position needs startpos or fen"},
        {"position foo", "position needs startpos or fen"},
        {"position xyz moves e2e4", "position needs startpos or fen"},
        {"position Startpos", "position needs startpos or fen"},
        {"position startpos e2e4", "position: expected moves, got e2e4"},
        {"position startpos Moves e2e4", "position: expected moves, got Moves"},
        // Counters out of range.
        {"position fen 4k3/8/8/8/8/8/8/4K3 w - - -5 1", "bad FEN"},
        {"position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 -1", "bad FEN"},
        {"position fen 4k3/8/8/8/8/8/8/4K3 w - - +5 1", "bad FEN"},
        {"position fen 4k3/8/8/8/8/8/8/4K3 w - - 5.0 1", "bad FEN"},
    };
    EngineProcess engine;
    // After d2d4 two plies count 560, against 400 from the start and 600 after e2e4, so a
    // half-applied line such as "e2e4 zz" would be noticed by the perft 2 check.
    ask(engine, "position startpos moves d2d4");
    for (const auto& [command, message] : cases) {
        // Comparing the whole list also requires exactly one error line for each command.
        EXPECT_EQ(ask(engine, command), std::vector<std::string>{"info string ERROR " + message})
            << command;
        EXPECT_EQ(perft(engine, 1), "perft 20") << command;  // black to move after d4
        EXPECT_EQ(perft(engine, 2), "perft 560") << command;
    }
}

TEST(SetoptionCommand, ReportsUnreadableValuesAndAcceptsOddOnes) {
    // A number has to fill the whole value: 32abc, 12.5 and "5 0" are refused, not cut to 32, 12
    // and 5. The words name and value's place are checked before the option is looked at, so Name
    // with a capital is reported as a wrong word.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"setoption name Hash value", "setoption: Hash needs a number"},
        {"setoption name Hash 64", "setoption: Hash needs a number"},
        {"setoption name Hash value x12", "setoption: Hash needs a number"},
        {"setoption name Hash value 32abc", "setoption: Hash needs a number"},
        {"setoption name Hash value 12.5", "setoption: Hash needs a number"},
        {"setoption name Hash value 64MB", "setoption: Hash needs a number"},
        {"setoption name Threads value 1e2", "setoption: Threads needs a number"},
        {"setoption name MultiPV value many", "setoption: MultiPV needs a number"},
        {"setoption name Move Overhead value", "setoption: Move Overhead needs a number"},
        {"setoption name Move Overhead value 5 0", "setoption: Move Overhead needs a number"},
        {"setoption name Ponder value yes", "setoption: Ponder needs true or false"},
        {"setoption name Ponder value", "setoption: Ponder needs true or false"},
        {"setoption Hash value 32", "setoption: expected name, got Hash"},
        {"setoption nam Hash value 32", "setoption: expected name, got nam"},
        {"setoption Name Hash value 32", "setoption: expected name, got Name"},
        {"setoption", "setoption: the option name is missing"},
        {"setoption name", "setoption: the option name is missing"},
        {"setoption name   value 32", "setoption: the option name is missing"},
    };
    EngineProcess engine;
    for (const auto& [command, message] : cases) {
        EXPECT_EQ(ask(engine, command), std::vector<std::string>{"info string ERROR " + message})
            << command;
    }
    // A name that is no option's, read as far as the word value.
    EXPECT_EQ(ask(engine, "setoption name Clear value Hash"),
              std::vector<std::string>{"info string ERROR unknown option Clear"});
    // Without the word value the number is read as part of the name and shown with it, whereas
    // "Hash 64" in the table above is reported as Hash lacking its number.
    EXPECT_EQ(ask(engine, "setoption name Move Overhead 50"),
              std::vector<std::string>{"info string ERROR unknown option Move Overhead 50"});
    // (Hash values beyond 65536 MiB are clamped to it: hashEntriesFor's test;
    // a table that large is not allocated here.)
    for (const std::string command :
         {"setoption name Hash value 1", "setoption name Hash value 0",
          "setoption name Hash value -3", "setoption name Hash value -99999999999",
          "setoption name Hash value 8 \t", "setoption name Hash value 600",
          "setoption name Hash value   +2", "setoption name MultiPV value 0",
          "setoption name MultiPV value 99999", "setoption name Move Overhead value -5",
          "setoption name Move Overhead value 100000", "setoption name Ponder value true",
          "setoption name Ponder value false", "setoption name Clear Hash",
          "setoption name Clear Hash value now", "setoption name multipv value 3"}) {
        // Numbers outside an option's range, even one too large for 32 bits, draw no error, nor
        // does a button given a value or a name in another case. Only the silence is checked here,
        // not the value that was stored.
        EXPECT_TRUE(ask(engine, command).empty()) << command;
    }
    // Still the start position, after all the refused and accepted options.
    EXPECT_EQ(perft(engine, 2), "perft 400");
}

TEST(PerftCommand, CountsToDepthSevenAndReportsOtherDepths) {
    EngineProcess engine;
    // At depth 0 the position itself is the one leaf.
    EXPECT_EQ(perft(engine, 0), "perft 1");
    EXPECT_EQ(perft(engine, 1), "perft 20");
    EXPECT_EQ(perft(engine, 3), "perft 8902");
    // Words after the depth are ignored, but the depth itself must be a whole number, as 2.5 and
    // 3x below show.
    engine.sendLine("perft 2 and more");
    EXPECT_EQ(engine.readLine(), "perft 400");
    for (const std::string junk : {"perft -2", "perft x", "perft", "perft -99999999999", "perft 8",
                                   "perft 99999999999", "perft 2.5", "perft 3x"}) {
        // Depth 8 is the first one beyond the range; it gets the same message as a missing,
        // negative or unreadable depth.
        EXPECT_EQ(
            ask(engine, junk),
            std::vector<std::string>{"info string ERROR perft: depth needs a number from 0 to 7"})
            << junk;
    }
    // A bare-kings position keeps depth 7 cheap.
    ask(engine, "position fen 7k/8/8/8/8/8/8/K7 w - - 0 1");
    // Only the start of the reply is compared, which is enough to tell a count from an error line.
    EXPECT_EQ(perft(engine, 7).rfind("perft ", 0), 0u);
}

// perft 7 of the start position counts for many seconds (minutes under a
// sanitizer): meanwhile isready is answered, and stop or quit end it.
TEST(PerftCommand, CountsBesideTheCommandLoopUntilStopOrQuit) {
    EngineProcess engine;
    engine.sendLine("perft 7");
    // Sent while the count runs; readyok has to be the first line back, so the command loop cannot
    // be waiting for the count.
    engine.sendLine("isready");
    EXPECT_EQ(engine.readLine(), "readyok");
    engine.sendLine("stop");
    EXPECT_EQ(engine.readLine(), "info string perft stopped");
    // A new count can start once the stopped one has reported.
    EXPECT_EQ(perft(engine, 2), "perft 400");  // the position is untouched

    // Here quit must end the count, which reports that it stopped before the process leaves with
    // status 0. The five-second limit fails the test if quit waits for the full count.
    engine.sendLine("perft 7");
    engine.sendLine("quit");
    EXPECT_EQ(engine.readLine(), "info string perft stopped");
    EXPECT_EQ(engine.waitExit(std::chrono::seconds(5)), 0);

    // The end of input lets a count piped in with it finish.
    EngineProcess piped;
    piped.sendLine("perft 4");
    piped.closeInput();
    EXPECT_EQ(piped.readLine(), "perft 197281");
    EXPECT_EQ(piped.waitExit(), 0);
}

TEST(EvalCommand, ScoresFromTheSideToMoveAndRebuildsEachTime) {
    EngineProcess engine;
    // Asked before any position command and kept whole, to be compared with the start position's
    // evaluation at the end.
    const auto first = ask(engine, "eval");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].rfind("eval ", 0), 0u);
    ask(engine, "position fen 4k3/8/8/8/8/8/8/3QK3 w - - 0 1");
    // The next position has the same pieces and only the other side to move, so the sign of the
    // score must turn round.
    const auto queenUp = ask(engine, "eval");
    ask(engine, "position fen 4k3/8/8/8/8/8/8/3QK3 b - - 0 1");
    const auto queenDown = ask(engine, "eval");
    ASSERT_EQ(queenUp.size(), 1u);
    ASSERT_EQ(queenDown.size(), 1u);
    // The first five characters are "eval ", and the number is read from what follows.
    EXPECT_GT(std::stoi(queenUp[0].substr(5)), 300);
    EXPECT_LT(std::stoi(queenDown[0].substr(5)), -300);
    ask(engine, "position startpos");
    // Equal to the first answer, so nothing of the two queen positions has stayed in the
    // evaluation.
    EXPECT_EQ(ask(engine, "eval"), first);
}

TEST(Robustness, SurvivesHostileLinesWithThePositionIntact) {
    EngineProcess engine;
    ask(engine, "position startpos moves e2e4");
    // 2,500 rounds of four plies, which return to the start position each time.
    std::string manyMoves = "position startpos moves";
    for (int i = 0; i < 2500; ++i) manyMoves += " g1f3 g8f6 f3g1 f6g8";
    ask(engine, manyMoves);  // 10,000 legal moves: accepted
    EXPECT_EQ(perft(engine, 1), "perft 20");
    // The last hostile line depends on this position: black is to move, and that line gives a
    // clock for white alone.
    ask(engine, "position startpos moves e2e4");

    std::string nul = "position fen ";
    // The zero character is appended by itself, because a string built from a literal would end at
    // it.
    nul += '\0';
    nul += "rnbqkbnr";
    const std::vector<std::string> hostile = {
        std::string(1 << 20, 'x'),
        "position fen " + std::string(1 << 20, '/'),
        nul,
        "position startpos moves " + std::string(100000, 'e'),
        "perft -" + std::string(5000, '9'),
        "setoption name Hash value " + std::string(3000, '9'),
        "go wtime 99999999999999999999999",  // black to move: refused, no search
    };
    // All the lines are sent before any answer is read; the errors they cause are passed over on
    // the way to readyok, as only survival matters here.
    for (const auto& line : hostile) engine.sendLine(line);
    engine.sendLine("stop");
    engine.sendLine("isready");
    engine.readUntil("readyok");
    EXPECT_EQ(perft(engine, 1), "perft 20");
    engine.sendLine("quit");
    // A crash on the way would show as another exit status.
    EXPECT_EQ(engine.waitExit(), 0);
}

}  // namespace
}  // namespace quillorn::test
