// The window gate of a network: the predictor's node total against the best
// fixed window's, and the exit status that stops a gate.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/tool_run.h"

namespace {

using quillorn::testing::runTool;

// Adjacent literals join at compile time, so QUILLORN_TEST_DATA has to expand to a string literal;
// the script is looked up two directories above it.
const std::string Gate = QUILLORN_TEST_DATA "/../../tools/train/window_gate.sh";

TEST(WindowGate, PassesExactlyWhenThePredictorCostsNoMoreThanTheBestFixedWindow) {
    // The process id keeps test processes that run at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("quillorn-window-gate-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string positions = (dir / "p.fen").string();
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // tool reads it.
    std::ofstream(positions) << "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3\n"
                                "# a comment line\n"
                                "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1\n";
    const quillorn::testing::ToolRun run = runTool(
        Gate, std::string("--check ") + QUILLORN_TOOL_quillorn_window_check + " --positions " +
                  positions + " --depth 6 --out " + (dir / "out").string());
    long long nodes[4] = {};
    // The predictor has to stay last: the minimum below covers slots 0 to 2 only.
    const char* names[4] = {"fixed-20", "fixed-40", "fixed-60", "predictor"};
    for (int i = 0; i < 4; ++i) {
        std::smatch m;
        const std::regex line(std::string(names[i]) + ": ([0-9]+) nodes");
        ASSERT_TRUE(std::regex_search(run.output, m, line)) << run.output;
        nodes[i] = std::stoll(m[1]);
        EXPECT_TRUE(std::filesystem::exists(dir / "out" / (std::string(names[i]) + ".csv")));
    }
    const long long best = std::min({nodes[0], nodes[1], nodes[2]});
    // The expected status comes from the printed totals, so no node count is pinned here. A tie
    // passes: with a best fixed total of 800, a predictor at 800 needs status 0 and one at 801
    // needs status 1.
    EXPECT_EQ(run.status, nodes[3] <= best ? 0 : 1) << run.output;
    EXPECT_NE(run.output.find("on 2 positions"), std::string::npos) << run.output;

    // Status 2 keeps a missing positions file or a misspelt option apart from a gate that ran and
    // failed with 1.
    EXPECT_EQ(runTool(Gate, "--positions " + (dir / "none.fen").string()).status, 2);
    EXPECT_EQ(runTool(Gate, "--depht 6").status, 2);
    std::filesystem::remove_all(dir);
}

}  // namespace
