// End-to-end tests of searching: progress lines, the report line, bestmove
// and stopping, through the real binary.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "chess/chess.h"
#include "chess/side_to_move.h"
#include "support/engine_process.h"

namespace quillorn::test {
namespace {

// Drives one engine process per test, writing UCI lines to it and reading its output back.
// search() sends a position and a go line, then collect() reads on to bestmove and sorts the lines
// into a SearchOutput. The tests match those strings against patterns, pull counters out with
// jsonInt(), or check the move with isLegalIn() on a board of their own. The engine keeps its
// position and its table between searches, so the order of the lines sent matters. A search has to
// be read to its bestmove before the next one is collected, or the older answer would be taken for
// the newer.
struct SearchOutput {
    std::vector<std::string> infoLines;
    // Empty when no report line was read; a later report line would replace an earlier one.
    std::string report;
    // The text after "bestmove ", so "0000" for a root without moves, and empty when no such line
    // was read.
    std::string bestmove;
};

// Lines still unread from an earlier command land in the result too, since sorting starts with
// whatever readUntil() returns.
SearchOutput collect(EngineProcess& engine,
                     std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    SearchOutput out;
    for (const auto& line : engine.readUntil("bestmove", timeout)) {
        // rfind with position 0 can match only at the start of the line, so this is a prefix test
        // that does not scan further.
        if (line.rfind("info depth", 0) == 0) out.infoLines.push_back(line);
        if (line.rfind("info string jepa ", 0) == 0) out.report = line;
        if (line.rfind("bestmove ", 0) == 0) out.bestmove = line.substr(9);
    }
    return out;
}

// An empty position sends a blank line and leaves the engine on the position it already has; the
// table-clearing test relies on this.
SearchOutput search(EngineProcess& engine, const std::string& position, const std::string& go) {
    engine.sendLine(position);
    engine.sendLine(go);
    return collect(engine);
}

bool isLegalIn(const std::string& fen, const std::string& uci) {
    chess::Board board(fen);
    const chess::Move move = chess::parseUciMove(board, uci);
    return move != chess::NoMove && isLegal(board, move);
}

// Searches the text for the quoted key and a whole number instead of parsing JSON: "attempts":5
// gives 5, while a value like 0.5 would give 0. A missing key gives -999999, which no real count
// equals, so a comparison with an expected count fails instead of passing by chance.
int jsonInt(const std::string& report, const std::string& key) {
    std::smatch m;
    const std::regex pattern("\"" + key + "\":(-?[0-9]+)");
    if (!std::regex_search(report, m, pattern)) return -999999;
    return std::stoi(m[1]);
}

const std::string StartFen(chess::StartFen);

TEST(GoCommand, DepthOneWritesOneInfoLineTheReportAndALegalBestmove) {
    EngineProcess engine;
    const auto out = search(engine, "position startpos", "go depth 1");
    ASSERT_EQ(out.infoLines.size(), 1u);
    // regex_match must fit the whole line, so an added, missing or reordered field fails here. At
    // depth 1 the pv is exactly one move.
    EXPECT_TRUE(std::regex_match(
        out.infoLines[0],
        std::regex(
            R"(info depth 1 seldepth \d+ score cp -?\d+ nodes \d+ nps \d+ time \d+ hashfull \d+ pv [a-h][1-8][a-h][1-8])")))
        << out.infoLines[0];
    // The group in "current" must occur four times, one bracketed pair each. The aspiration
    // counters are spelled out as 0 because a depth 1 search makes no attempts.
    EXPECT_TRUE(std::regex_match(
        out.report,
        std::regex(
            R"(info string jepa \{"mode":"Quillorn","current":\[(\[[0-9.]+,[0-9.]+\],?){4}\],"blendCp":\[-?\d+,-?\d+,-?\d+\],"driftMse":[0-9.e+-]+,"windowCp":(20|40|60),"attempts":0,"retries":0,"failLow":0,"failHigh":0,"horizon":4,"tt":[0-9.e+-]+,"predictions":1\})")))
        << out.report;
    EXPECT_TRUE(isLegalIn(StartFen, out.bestmove)) << out.bestmove;
}

TEST(GoCommand, AspirationCountersStayConsistent) {
    EngineProcess engine;
    const auto shallow = search(engine, "position startpos", "go depth 3");
    EXPECT_EQ(jsonInt(shallow.report, "attempts"), 0);
    const auto deep = search(engine, "position startpos moves e2e4 e7e5 g1f3", "go depth 8");
    ASSERT_EQ(deep.infoLines.size(), 8u);
    const int attempts = jsonInt(deep.report, "attempts");
    const int retries = jsonInt(deep.report, "retries");
    // Depth 3 gave no attempts and depth 8 gives five, which fits one for each depth from 4 to 8.
    EXPECT_EQ(attempts, 5);
    // Each retry is booked as either a fail low or a fail high. If the keys were missing, the
    // sentinels would not add up either: -999999 against -1999998.
    EXPECT_EQ(retries, jsonInt(deep.report, "failLow") + jsonInt(deep.report, "failHigh"));
    EXPECT_LE(retries, attempts);
}

TEST(GoCommand, BlendIsTheHalvedSumOfNetworkAndPieceSquareTerms) {
    EngineProcess engine;
    for (const std::string fen :
         {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", "4k3/8/8/8/8/8/8/3QK3 b - - 0 1",
          "rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1"}) {
        const auto out = search(engine, "position fen " + fen, "go depth 1");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(out.report, m,
                                      std::regex(R"("blendCp":\[(-?\d+),(-?\d+),(-?\d+)\])")));
        const int net = std::stoi(m[1]), pst = std::stoi(m[2]), eval = std::stoi(m[3]);
        // Integer division drops the half towards zero, so a sum of 701 gives 350; the engine has
        // to round the same way.
        EXPECT_EQ(eval, (net + pst) / 2) << fen;
        EXPECT_GT(eval, 300) << fen;  // white is a queen up in each, whoever is to move
    }
}

TEST(GoCommand, RootWithoutLegalMovesGivesItsScoreAndBestmove0000) {
    struct Case {
        std::string fen;
        std::string go;
        std::string score;
    };
    // The first position is stalemate and scores cp 0; the other is checkmate, tried under three
    // kinds of limit to show that the limit does not change the answer.
    const std::vector<Case> cases = {
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "go depth 5", "info depth 0 score cp 0"},
        {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", "go depth 5", "info depth 0 score mate 0"},
        {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", "go nodes 1", "info depth 0 score mate 0"},
        {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", "go infinite", "info depth 0 score mate 0"},
    };
    EngineProcess engine;
    for (const Case& c : cases) {
        engine.sendLine("position fen " + c.fen);
        engine.sendLine(c.go);
        if (c.go == "go infinite") {
            // Nothing before the stop, as for any infinite search.
            EXPECT_EQ(ask(engine, ""), std::vector<std::string>{}) << c.go;
            // Releases the two lines the engine held back; without it the read below would find no
            // bestmove.
            engine.sendLine("stop");
        }
        // Compares the complete output, so a report line or a second progress line would fail as
        // well.
        EXPECT_EQ(engine.readUntil("bestmove"),
                  (std::vector<std::string>{c.score, "bestmove 0000"}))
            << c.fen << " " << c.go;
    }
}

// A mate ends a search once it is settled as the shortest (twice its length
// and four plies), never under go infinite.
TEST(GoCommand, AMateEndsTheSearchOnceItIsSettled) {
    EngineProcess engine;
    const std::string fen = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1";
    const auto out = search(engine, "position fen " + fen, "go depth 20");
    // A mate in 1 is settled at 2 * 1 + 4 = 6 plies, so six of the twenty allowed depths are
    // searched.
    ASSERT_EQ(out.infoLines.size(), 6u);
    // The space after the 1 keeps "mate 10" and the like from matching.
    EXPECT_NE(out.infoLines.back().find("score mate 1 "), std::string::npos)
        << out.infoLines.back();
    EXPECT_EQ(out.bestmove, "d1d8");

    engine.sendLine("go infinite");
    std::vector<std::string> lines;
    // Twelve lines is twice the depth at which the limited search stopped, so the mate did not end
    // this one.
    while (lines.size() < 12) {
        const auto line = engine.readLine();
        ASSERT_TRUE(line.has_value());
        ASSERT_EQ(line->rfind("info depth ", 0), 0u) << *line;
        lines.push_back(*line);
    }
    // The twelfth line being depth 12 shows that the search began at 1 and skipped or repeated no
    // depth.
    EXPECT_EQ(lines.back().rfind("info depth 12 ", 0), 0u) << lines.back();
    engine.sendLine("stop");
    EXPECT_EQ(collect(engine).bestmove, "d1d8");
}

TEST(GoCommand, DepthOneCompletesWhateverTheNodeLimit) {
    EngineProcess engine;
    const auto out = search(engine, "position startpos", "go nodes 1");
    ASSERT_EQ(out.infoLines.size(), 1u);
    const std::regex depthOne(
        R"(info depth 1 seldepth \d+ score cp -?\d+ nodes \d+ nps \d+ time \d+ hashfull \d+ pv ([a-h][1-8][a-h][1-8]))");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(out.infoLines[0], m, depthOne)) << out.infoLines[0];
    EXPECT_EQ(m[1], out.bestmove);
    EXPECT_FALSE(out.report.empty());
}

TEST(GoCommand, EveryTinyOrInterruptedSearchEndsWithOneLegalBestmove) {
    EngineProcess engine;
    const std::string fen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    // Sent once; the searches below, the storm included, all start from this position.
    engine.sendLine("position fen " + fen);
    for (const std::string go : {"go nodes 1", "go movetime 1", "go depth 1", "go nodes 500",
                                 "go wtime 1 btime 1", "go infinite", "go"}) {
        engine.sendLine(go);
        if (go == "go infinite" || go == "go") engine.sendLine("stop");
        const auto out = collect(engine);
        EXPECT_TRUE(isLegalIn(fen, out.bestmove)) << go << " -> " << out.bestmove;
    }
    // A storm of searches stopped at once: one bestmove per go, nothing else lost.
    for (int i = 0; i < 100; ++i) engine.send("go infinite\nstop\n");
    // Queued behind the hundred stops, so its readyok marks where counting may end: the bestmoves
    // have to arrive before it.
    engine.sendLine("isready");
    int bestmoves = 0;
    for (const auto& line : engine.readUntil("readyok")) {
        if (line.rfind("bestmove ", 0) == 0) {
            ++bestmoves;
            EXPECT_TRUE(isLegalIn(fen, line.substr(9))) << line;
        }
    }
    EXPECT_EQ(bestmoves, 100);
}

// A malformed go line starts no search: the error comes alone, and the
// engine is ready at once (a search until stop would hold no bestmove).
TEST(GoCommand, RefusesMalformedLinesWithoutSearching) {
    // A number must fill its whole word, so 1e6 is refused and not read as 1. In the last two
    // cases white is to move, and neither btime nor winc supplies white's clock.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"go depth abc", "go: depth needs a number"},
        {"go depth", "go: depth needs a number"},
        {"go depth10", "go: depth10 is not a go word"},
        {"go movetime abc", "go: movetime needs a number"},
        {"go wtime abc", "go: wtime needs a number"},
        {"go nodes abc", "go: nodes needs a number"},
        {"go nodes 1e6", "go: nodes needs a number"},
        {"go movetime 1e3", "go: movetime needs a number"},
        {"go btime 10000", "go: no wtime for the side to move"},
        {"go winc 1000", "go: no wtime for the side to move"},
    };
    EngineProcess engine;
    for (const auto& [command, message] : cases) {
        EXPECT_EQ(ask(engine, command), std::vector<std::string>{"info string ERROR " + message})
            << command;
    }
    engine.sendLine("go depth 1");
    EXPECT_EQ(engine.readUntil("bestmove").back().rfind("bestmove ", 0), 0u);
}

TEST(GoCommand, IsreadyIsAnsweredDuringASearchAndOtherCommandsWait) {
    EngineProcess engine;
    engine.sendLine("position startpos");
    engine.sendLine("go infinite");
    engine.sendLine("isready");
    // Reading up to readyok before any stop is sent proves that the answer came while the search
    // was still running.
    const auto beforeStop = engine.readUntil("readyok", std::chrono::seconds(5));
    ASSERT_FALSE(beforeStop.empty());
    EXPECT_EQ(beforeStop.back(), "readyok");
    for (const auto& line : beforeStop) EXPECT_EQ(line.rfind("bestmove", 0), std::string::npos);
    engine.sendLine("stop");
    EXPECT_FALSE(collect(engine).bestmove.empty());

    // A position command sent during a search takes effect only after it.
    engine.sendLine("go depth 6");
    engine.sendLine("position startpos moves e2e4");
    engine.sendLine("perft 1");
    const auto lines = engine.readUntil("perft");
    ASSERT_GE(lines.size(), 2u);
    // The line directly before the perft answer must be bestmove, so the queued commands ran after
    // the search and not in the middle of it.
    EXPECT_EQ(lines[lines.size() - 2].rfind("bestmove ", 0), 0u);
    EXPECT_EQ(lines.back(), "perft 20");
}

TEST(GoCommand, EndOfInputStopsTheSearchAndStillWritesBestmove) {
    EngineProcess engine;
    engine.sendLine("go infinite");
    engine.closeInput();
    EXPECT_FALSE(collect(engine).bestmove.empty());
    EXPECT_EQ(engine.waitExit(), 0);
}

TEST(GoCommand, UcinewgameAndClearHashEmptyTheTableAndKeepThePosition) {
    EngineProcess engine;
    for (const std::string clear : {"ucinewgame", "setoption name Clear Hash"}) {
        // Puts entries into the table, so that the zero checked below comes from the clearing.
        search(engine, "position startpos moves e2e4", "go depth 4");
        engine.sendLine(clear);
        engine.sendLine("perft 1");
        // Reads just the next line, so the clearing command must not have printed anything of its
        // own.
        EXPECT_EQ(engine.readLine(), "perft 20") << clear;
        const auto out = search(engine, "", "go depth 1");
        // The comma belongs to the pattern: without it a value such as 0.25 would match as well.
        EXPECT_NE(out.report.find("\"tt\":0,"), std::string::npos) << clear << out.report;
    }
}

}  // namespace
}  // namespace quillorn::test
