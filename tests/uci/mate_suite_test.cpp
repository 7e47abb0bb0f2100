// A suite of forced mates searched through the real binary with the
// Selective Search option off and on: each must end on a progress line that
// scores the shortest mate, neither a longer one nor a phantom shorter one.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "support/engine_process.h"

namespace quillorn::test {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// A sanitized engine is many times slower: every tenth position still runs
// the searches under the sanitizer.
constexpr std::size_t SuiteStride = 10;
#else
constexpr std::size_t SuiteStride = 1;
#endif

struct MateCase {
    std::string fen;
    int moves;
};

std::vector<MateCase> loadSuite() {
    std::ifstream in(std::string(QUILLORN_TEST_DATA) + "/mate_suite.txt");
    std::vector<MateCase> cases;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const auto split = line.find(';');
        cases.push_back({line.substr(0, split), std::stoi(line.substr(split + 1))});
    }
    return cases;
}

// The score field of the last progress line before bestmove.
std::string finalScore(const std::vector<std::string>& lines) {
    std::string score;
    for (const std::string& line : lines) {
        if (!line.starts_with("info depth ")) continue;
        const auto at = line.find(" score ");
        const auto end = line.find(" nodes ");
        if (at != std::string::npos) score = line.substr(at + 7, end - at - 7);
    }
    return score;
}

class MateSuite : public ::testing::TestWithParam<bool> {};

TEST_P(MateSuite, ScoresEveryMateAtItsShortestDistance) {
    const std::vector<MateCase> suite = loadSuite();
    ASSERT_GE(suite.size(), 50u);
    EngineProcess engine;
    engine.sendLine(std::string("setoption name Selective Search value ") +
                    (GetParam() ? "true" : "false"));
    for (std::size_t i = 0; i < suite.size(); i += SuiteStride) {
        const MateCase& c = suite[i];
        engine.sendLine("ucinewgame");
        engine.sendLine("position fen " + c.fen);
        // Both searches go on past a mate until it is settled as the
        // shortest; the node cap ends the longer ones. It bounds the wait,
        // not a clock: a sanitizer build on a busy machine may take a minute
        // for 4 M nodes. The reference search finds each mate within 4 M
        // nodes, and so many of its searches run to the cap that a larger
        // one would triple the suite's time; the selective search settles
        // most mates early, but its slowest here (knight and rook against
        // the king, mate in 6) takes about 12 M nodes.
        const char* cap = GetParam() ? "16000000" : "4000000";
        engine.sendLine(std::string("go depth 24 nodes ") + cap);
        const auto lines = engine.readUntil("bestmove ", std::chrono::minutes(3));
        ASSERT_FALSE(lines.empty()) << c.fen;
        EXPECT_EQ(finalScore(lines), "mate " + std::to_string(c.moves)) << c.fen;
    }
}

INSTANTIATE_TEST_SUITE_P(SelectiveSearch, MateSuite, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

}  // namespace
}  // namespace quillorn::test
