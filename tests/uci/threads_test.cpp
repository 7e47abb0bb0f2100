// End-to-end tests of the Threads option: helper threads search beside the
// main thread, the main thread alone prints, and one thread after many is the
// plain one-thread search again.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/engine_process.h"

namespace quillorn::test {
namespace {

// The output of one search, nps and time masked (clock readings).
std::vector<std::string> searchLines(EngineProcess& engine, const std::string& go) {
    engine.sendLine(go);
    std::vector<std::string> lines = engine.readUntil("bestmove", std::chrono::seconds(120));
    for (std::string& line : lines) {
        line = std::regex_replace(line, std::regex(" nps \\d+ time \\d+ "), " nps * time * ");
    }
    return lines;
}

// Depths 1..n each once and in order, then the report and one bestmove.
void expectCompleteSearch(const std::vector<std::string>& lines, int depths) {
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(depths) + 2);
    for (int d = 1; d <= depths; ++d) {
        EXPECT_EQ(lines[d - 1].rfind("info depth " + std::to_string(d) + " ", 0), 0u)
            << lines[d - 1];
    }
    EXPECT_EQ(lines[depths].rfind("info string jepa {", 0), 0u) << lines[depths];
    EXPECT_TRUE(std::regex_match(lines.back(), std::regex("bestmove [a-h][1-8][a-h][1-8][nbrq]?")))
        << lines.back();
}

const std::string Kiwipete =
    "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

TEST(Threads, HelpersSearchBesideTheMainThreadUnderEveryLimit) {
    EngineProcess engine;
    engine.sendLine("setoption name Threads value 3");
    engine.sendLine(Kiwipete);
    expectCompleteSearch(searchLines(engine, "go depth 6"), 6);

    // A node limit counts every thread's nodes (the helpers' as of their
    // last check, so a little more is searched); the helpers stop with the
    // main thread, after its first depth.
    const auto limited = searchLines(engine, "go nodes 200000");
    ASSERT_FALSE(limited.empty());
    EXPECT_EQ(limited.back().rfind("bestmove ", 0), 0u);
    const std::uint64_t nodes = lastInfoNumber(limited, "nodes").value_or(0);
    EXPECT_GE(nodes, 200000u);
    EXPECT_LT(nodes, 300000u) << "three threads, not three times the limit";

    // Stops and searches stopped at once: one bestmove per go.
    for (int i = 0; i < 20; ++i) engine.send("go infinite\nstop\n");
    engine.sendLine("isready");
    int bestmoves = 0;
    for (const auto& line : engine.readUntil("readyok"))
        bestmoves += line.rfind("bestmove ", 0) == 0;
    EXPECT_EQ(bestmoves, 20);
}

TEST(Threads, OneThreadAfterManyIsTheOneThreadSearch) {
    EngineProcess fresh;
    fresh.sendLine("position startpos moves e2e4");
    const auto expected = searchLines(fresh, "go depth 7");

    EngineProcess engine;
    for (const std::string value : {"8", "0", "-5", "3"}) {
        engine.sendLine("setoption name Threads value " + value);
        engine.sendLine("position startpos moves d2d4");
        searchLines(engine, "go depth 4");
    }
    engine.sendLine("setoption name Threads value 1");
    engine.sendLine("ucinewgame");
    engine.sendLine("position startpos moves e2e4");
    EXPECT_EQ(searchLines(engine, "go depth 7"), expected);
}

}  // namespace
}  // namespace quillorn::test
