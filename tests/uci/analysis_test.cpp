// End-to-end tests of what GUIs and analysis tools rely on beyond a plain
// search: commands sent while a search runs, infinite and ponder searches,
// stop at any moment, MultiPV, searchmoves and mate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "chess/chess.h"
#include "chess/side_to_move.h"
#include "support/engine_process.h"

namespace quillorn::test {
namespace {

using namespace std::chrono_literals;

const std::string StartFen(chess::StartFen);
const std::string MateInOne = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1";
const std::string MateInTwo = "2k5/8/2K5/8/8/8/8/1Q6 w - - 0 1";

std::vector<std::string> linesUntil(EngineProcess& engine, const std::string& prefix) {
    return engine.readUntil(prefix, 60s);
}

bool startsWith(const std::string& line, const std::string& prefix) {
    return line.rfind(prefix, 0) == 0;
}

std::vector<std::string> infoLines(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) {
        if (startsWith(line, "info depth ")) out.push_back(line);
    }
    return out;
}

bool isLegalIn(const std::string& fen, const std::string& uci) {
    chess::Board board(fen);
    const chess::Move move = chess::parseUciMove(board, uci);
    return move != chess::NoMove && isLegal(board, move);
}

// The word after `key` in a line ("" when there is none).
std::string field(const std::string& line, const std::string& key) {
    std::smatch m;
    if (!std::regex_search(line, m, std::regex(" " + key + " (\\S+)"))) return "";
    return m[1];
}

// A line's score on one scale: mates beyond every centipawn score, the
// shorter the better.
int scoreOf(const std::string& line) {
    std::smatch m;
    if (!std::regex_search(line, m, std::regex(" score (cp|mate) (-?\\d+) "))) return INT32_MIN;
    const int value = std::stoi(m[2]);
    if (m[1] == "cp") return value;
    return value > 0 ? 1000000 - value : -1000000 - value;
}

// Checks that each depth's lines come as multipv 1..n with non-increasing
// scores, and returns the multipv 1 lines, one per depth.
std::vector<std::string> bestLinesByDepth(const std::vector<std::string>& info, int n) {
    std::vector<std::string> best;
    for (std::size_t i = 0; i + n <= info.size(); i += n) {
        for (int k = 1; k <= n; ++k) {
            const std::string& line = info[i + k - 1];
            EXPECT_EQ(field(line, "depth"), field(info[i], "depth")) << line;
            EXPECT_EQ(field(line, "multipv"), std::to_string(k)) << line;
            if (k > 1) {
                EXPECT_GE(scoreOf(info[i + k - 2]), scoreOf(line)) << line;
            }
        }
        best.push_back(info[i]);
    }
    return best;
}

// The words of a line after " pv ".
std::string pvOf(const std::string& line) {
    return line.substr(line.find(" pv ") + 4);
}

// Reads up to readyok and checks that no search has ended meanwhile.
void expectNoBestmoveYet(EngineProcess& engine, const std::string& context) {
    engine.sendLine("isready");
    for (const auto& line : linesUntil(engine, "readyok")) {
        EXPECT_FALSE(startsWith(line, "bestmove")) << context << ": " << line;
    }
}

TEST(Analysis, CommandsDuringAnInfiniteSearchWaitTheirTurnAndStopIsHeard) {
    EngineProcess engine;
    engine.sendLine("go infinite");
    for (const std::string line : {"position startpos moves e2e4", "setoption name MultiPV value 2",
                                   "ucinewgame", "eval", "perft 1", "debug on", "position fen x"}) {
        engine.sendLine(line);
    }
    expectNoBestmoveYet(engine, "isready during go infinite");
    engine.sendLine("stop");
    const auto lines = linesUntil(engine, "info string ERROR ");
    ASSERT_GE(lines.size(), 4u);
    // The search's own end, then each waiting line in order.
    const auto bestmove = std::find_if(lines.begin(), lines.end(),
                                       [](const auto& l) { return startsWith(l, "bestmove "); });
    ASSERT_NE(bestmove, lines.end());
    EXPECT_TRUE(isLegalIn(StartFen, bestmove->substr(9))) << *bestmove;
    ASSERT_EQ(lines.end() - bestmove, 4);
    EXPECT_TRUE(startsWith(bestmove[1], "eval ")) << bestmove[1];
    EXPECT_EQ(bestmove[2], "perft 20");  // black to move after 1.e4
    EXPECT_EQ(bestmove[3], "info string ERROR bad FEN");
    engine.sendLine("go depth 1");
    EXPECT_EQ(infoLines(linesUntil(engine, "bestmove")).size(), 2u);  // MultiPV 2 took effect
}

TEST(Analysis, AStopAtOnceStillGivesASearchedMoveWithItsScore) {
    EngineProcess engine;
    for (const std::string& fen :
         {StartFen, MateInOne, std::string("8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 b - - 0 1")}) {
        engine.sendLine("position fen " + fen);
        engine.send("go infinite\nstop\n");
        const auto lines = linesUntil(engine, "bestmove");
        const auto info = infoLines(lines);
        ASSERT_FALSE(info.empty()) << fen;
        EXPECT_NE(field(info.back(), "depth"), "0") << info.back();
        EXPECT_TRUE(std::regex_search(info.back(), std::regex(" score (cp|mate) -?\\d+ ")))
            << info.back();
        EXPECT_EQ(field(info.back(), "pv"), lines.back().substr(9)) << fen;
    }
    // End of input is a stop too.
    engine.sendLine("position startpos");
    engine.sendLine("go depth 40");
    engine.closeInput();
    const auto info = infoLines(linesUntil(engine, "bestmove"));
    ASSERT_FALSE(info.empty());
    // How many depths finish before the reader sees the end depends on the
    // machine's load (up to 5 with every core busy), never on to 40.
    EXPECT_LT(std::stoi(field(info.back(), "depth")), 20) << info.back();
    EXPECT_EQ(engine.waitExit(), 0);
}

TEST(Analysis, InfiniteAndPonderSearchesGiveBestmoveOnlyWhenReleased) {
    EngineProcess engine;
    engine.sendLine("position fen " + MateInOne);
    engine.sendLine("go infinite");  // finds the mate at once, then must wait
    std::this_thread::sleep_for(100ms);
    expectNoBestmoveYet(engine, "go infinite after its mate");
    engine.sendLine("stop");
    EXPECT_EQ(linesUntil(engine, "bestmove").back(), "bestmove d1d8");

    engine.sendLine("setoption name Ponder value true");
    engine.sendLine("go ponder wtime 100 btime 100");
    std::this_thread::sleep_for(100ms);
    expectNoBestmoveYet(engine, "go ponder after its mate");
    engine.sendLine("ponderhit");
    EXPECT_EQ(linesUntil(engine, "bestmove").back(), "bestmove d1d8");

    // After a ponderhit the search ends by its own limits, a clock or a
    // depth, and names the expected reply.
    engine.sendLine("position startpos");
    engine.sendLine("go ponder wtime 300 btime 300");
    engine.sendLine("ponderhit");
    EXPECT_TRUE(startsWith(linesUntil(engine, "bestmove").back(), "bestmove "));
    engine.sendLine("go ponder depth 3");
    engine.sendLine("ponderhit");
    const std::string best = linesUntil(engine, "bestmove").back();
    std::smatch m;
    ASSERT_TRUE(std::regex_match(best, m, std::regex("bestmove (\\S+) ponder (\\S+)"))) << best;
    chess::Board board(StartFen);
    chess::makeMove(board, chess::parseUciMove(board, m[1].str()));
    EXPECT_TRUE(isLegalIn(chess::toFen(board), m[2])) << best;

    // The same search stopped instead: a ponder miss.
    engine.sendLine("go ponder wtime 100 btime 100");
    engine.sendLine("stop");
    EXPECT_TRUE(startsWith(linesUntil(engine, "bestmove").back(), "bestmove "));

    // A search whose depths are all done prints nothing more at the stop.
    engine.sendLine("go depth 3 infinite");
    std::this_thread::sleep_for(100ms);
    engine.sendLine("stop");
    const auto info = infoLines(linesUntil(engine, "bestmove"));
    ASSERT_EQ(info.size(), 3u);
    EXPECT_EQ(field(info.back(), "depth"), "3");
}

TEST(Analysis, OutOfTurnCommandsAreReportedAndNeverHang) {
    EngineProcess engine;
    engine.sendLine("ponderhit");
    engine.sendLine("go depth 1");
    engine.sendLine("ponderhit");
    auto lines = linesUntil(engine, "bestmove");
    engine.sendLine("isready");
    const auto more = linesUntil(engine, "readyok");
    lines.insert(lines.end(), more.begin(), more.end());
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(), "info string ERROR ponderhit with no ponder search"),
        2);

    // A second go while an infinite search runs stops that search first.
    engine.sendLine("go infinite");
    engine.sendLine("go depth 2");
    lines = linesUntil(engine, "bestmove");
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "info string ERROR go before stop: the running search is stopped"),
              lines.end());
    lines = linesUntil(engine, "bestmove");
    EXPECT_EQ(field(infoLines(lines).back(), "depth"), "2");
}

// Both searches, chosen by the option, give the same kind of lines.
const std::vector<std::string> BothSearches = {"false", "true"};

TEST(Analysis, MultiPvReportsTheBestMovesEachOnItsOwnLine) {
    for (const std::string& selective : BothSearches) {
        SCOPED_TRACE("Selective Search " + selective);
        EngineProcess engine;
        engine.sendLine("setoption name Selective Search value " + selective);
        engine.sendLine("setoption name MultiPV value 3");
        engine.sendLine("go depth 4");
        const auto lines = linesUntil(engine, "bestmove");
        const auto info = infoLines(lines);
        ASSERT_EQ(info.size(), 12u);
        for (int depth = 1; depth <= 4; ++depth) {
            std::set<std::string> firstMoves;
            for (int k = 1; k <= 3; ++k) {
                const std::string& line = info[(depth - 1) * 3 + k - 1];
                EXPECT_EQ(field(line, "depth"), std::to_string(depth)) << line;
                EXPECT_EQ(field(line, "multipv"), std::to_string(k)) << line;
                firstMoves.insert(field(line, "pv"));
            }
            EXPECT_EQ(firstMoves.size(), 3u) << "depth " << depth;
        }
        EXPECT_EQ(lines.back(), "bestmove " + field(info[9], "pv"));

        // Lines after the first are searched without the earlier lines' moves and
        // may score higher: each depth is printed best first, and bestmove and
        // its ponder move come from the best line of the last depth.
        engine.sendLine("setoption name Ponder value true");
        for (const std::string& fen :
             {StartFen,
              std::string("r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR b KQkq - 3 3")}) {
            engine.sendLine("position fen " + fen);
            engine.sendLine("go depth 6");
            const auto searched = linesUntil(engine, "bestmove");
            const auto best = bestLinesByDepth(infoLines(searched), 3);
            ASSERT_EQ(best.size(), 6u) << fen;
            std::istringstream pv(pvOf(best.back()));
            std::string first, second;
            pv >> first >> second;
            EXPECT_EQ(searched.back(), "bestmove " + first + " ponder " + second) << fen;
        }
        // A stopped search repeats the best line of its last completed depth.
        engine.sendLine("position startpos");
        engine.sendLine("go infinite");
        std::this_thread::sleep_for(300ms);
        engine.sendLine("stop");
        const auto stopped = infoLines(linesUntil(engine, "bestmove"));
        ASSERT_GE(stopped.size(), 4u);
        EXPECT_EQ((stopped.size() - 1) % 3, 0u);  // no lines of an unfinished depth
        const auto best = bestLinesByDepth({stopped.begin(), stopped.end() - 1}, 3);
        EXPECT_EQ(field(stopped.back(), "multipv"), "1");
        EXPECT_EQ(pvOf(stopped.back()), pvOf(best.back()));
        EXPECT_EQ(scoreOf(stopped.back()), scoreOf(best.back()));
        engine.sendLine("setoption name Ponder value false");

        // No more lines than legal moves; MultiPV 0 is read as 1, with no field.
        engine.sendLine("position fen 7k/8/8/8/8/8/8/K7 w - - 0 1");  // three king moves
        engine.sendLine("setoption name MultiPV value 300");
        engine.sendLine("go depth 1");
        EXPECT_EQ(infoLines(linesUntil(engine, "bestmove")).size(), 3u);
        engine.sendLine("setoption name MultiPV value 0");
        engine.sendLine("go depth 1");
        const auto single = infoLines(linesUntil(engine, "bestmove"));
        ASSERT_EQ(single.size(), 1u);
        EXPECT_EQ(field(single[0], "multipv"), "");
    }
}

TEST(Analysis, SearchmovesRestrictsTheRootAndIgnoresWhatIsNotLegal) {
    struct SearchmovesCase {
        std::string fen;
        std::string go;
        std::vector<std::string> allowed;
    };
    const std::vector<SearchmovesCase> cases = {
        {StartFen, "go depth 4 searchmoves a2a3 h2h4 e7e5 zz", {"a2a3", "h2h4"}},
        // The best move, Qxf7 mate, left out: a deeper search among the others.
        {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
         "go depth 10 searchmoves h5e2 d2d3",
         {"h5e2", "d2d3"}},
    };
    for (const std::string& selective : BothSearches) {
        SCOPED_TRACE("Selective Search " + selective);
        EngineProcess engine;
        engine.sendLine("setoption name Selective Search value " + selective);
        for (const SearchmovesCase& c : cases) {
            engine.sendLine("position fen " + c.fen);
            engine.sendLine(c.go);
            const auto lines = linesUntil(engine, "bestmove");
            const auto played = [&](const std::string& move) {
                return std::find(c.allowed.begin(), c.allowed.end(), move) != c.allowed.end();
            };
            for (const auto& line : infoLines(lines))
                EXPECT_TRUE(played(field(line, "pv"))) << line;
            EXPECT_TRUE(played(lines.back().substr(9))) << c.go << ": " << lines.back();
        }
        engine.sendLine("position startpos");
        engine.sendLine("setoption name MultiPV value 5");
        engine.sendLine("go depth 2 searchmoves g1f3 b1c3");
        EXPECT_EQ(infoLines(linesUntil(engine, "bestmove")).size(), 4u);  // two lines a depth
        engine.sendLine("setoption name MultiPV value 1");
        engine.sendLine("go depth 1 searchmoves e7e5");  // none legal: every move is searched
        EXPECT_TRUE(isLegalIn(StartFen, linesUntil(engine, "bestmove").back().substr(9)));
    }
}

TEST(Analysis, GoMateEndsAtAShortEnoughMateOnly) {
    EngineProcess engine;
    engine.sendLine("position fen " + MateInTwo);
    engine.sendLine("go mate 2");
    auto info = infoLines(linesUntil(engine, "bestmove"));
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(field(info.back(), "mate"), "2") << info.back();
    EXPECT_EQ(field(info.back(), "depth"), "3") << info.back();
    engine.sendLine("go mate 1 depth 6");  // the mate in 2 is not short enough
    info = infoLines(linesUntil(engine, "bestmove"));
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(field(info.back(), "depth"), "6") << info.back();
}

}  // namespace
}  // namespace quillorn::test
