// The Syzygy options through the real binary: loading reports, tbhits in the
// info lines, the root filter in both searches, and the default search left
// as it was when no tables are set.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/engine_process.h"

namespace quillorn::test {
namespace {

const std::string TableFolder = std::string(QUILLORN_TEST_DATA) + "/syzygy";

// The info lines' fields other than the clock's (time and nps).
std::vector<std::string> withoutTimes(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    const std::regex clock(" (time|nps) [0-9]+");
    for (const std::string& line : lines) {
        if (line.starts_with("info depth") || line.starts_with("bestmove")) {
            kept.push_back(std::regex_replace(line, clock, ""));
        }
    }
    return kept;
}

std::optional<std::uint64_t> lastTbHits(const std::vector<std::string>& lines) {
    return lastInfoNumber(lines, "tbhits");
}

TEST(SyzygyOptions, LoadReportAndOptionLines) {
    EngineProcess engine;
    const std::vector<std::string> uci = ask(engine, "uci");
    for (const std::string line :
         {"option name SyzygyPath type string default <empty>",
          "option name SyzygyProbeDepth type spin default 1 min 1 max 100",
          "option name Syzygy50MoveRule type check default true",
          "option name SyzygyProbeLimit type spin default 7 min 0 max 7"}) {
        EXPECT_NE(std::find(uci.begin(), uci.end(), line), uci.end()) << line;
    }
    EXPECT_EQ(ask(engine, "setoption name SyzygyPath value " + TableFolder),
              std::vector<std::string>{"info string Syzygy: found 35 win/draw/loss and 35 "
                                       "distance-to-zero tables, up to 4 pieces, in " +
                                       TableFolder});
    EXPECT_EQ(ask(engine, "setoption name SyzygyPath value /no/such/folder"),
              std::vector<std::string>{"info string Syzygy: no tables found in /no/such/folder"});
    EXPECT_EQ(ask(engine, "setoption name SyzygyPath value <empty>"),
              std::vector<std::string>{"info string Syzygy tables off"});
}

TEST(SyzygyOptions, WithoutTablesTheSearchIsUnchanged) {
    const std::string position = "fen 3r4/8/8/4k3/3R4/8/P7/1K6 w - - 0 1";
    EngineProcess fresh;
    const std::vector<std::string> before = searchFrom(fresh, position, "go depth 9");
    EXPECT_EQ(lastTbHits(before), std::nullopt) << "no tbhits field without a path";

    EngineProcess engine;
    ask(engine, "setoption name SyzygyPath value " + TableFolder);
    const std::vector<std::string> probed = searchFrom(engine, position, "go depth 9");
    EXPECT_GT(lastTbHits(probed), 0);
    EXPECT_NE(withoutTimes(probed), withoutTimes(before));
    ask(engine, "setoption name SyzygyPath value <empty>");
    ask(engine, "ucinewgame");
    EXPECT_EQ(withoutTimes(searchFrom(engine, position, "go depth 9")), withoutTimes(before));
}

struct RootCase {
    std::string fen;
    std::vector<std::string> bestmoves;  // those that keep the best result
};

TEST(SyzygyOptions, BothSearchesProbeAndPlayOnlyMovesThatKeepTheResult) {
    const std::vector<RootCase> cases = {
        {"8/8/8/8/5k2/8/8/1K1Q4 w - - 0 1", {"d1h5"}},  // KQvK: the fastest of 22 winning moves
        {"8/8/8/8/8/3k4/8/1K1Q4 b - - 0 1", {"d3e4"}},  // the longest defence
        // Ninety plies on: the moves that last beyond the fifty-move rule.
        {"8/8/8/8/8/3k4/8/1K1Q4 b - - 90 1", {"d3c4", "d3e3", "d3e4"}},
        {"4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", {"e6d6", "e6f6"}},  // KPvK: not Kd5 or Kf5
    };
    const std::regex firstMove(" pv (\\S+)");
    for (const char* selective : {"false", "true"}) {
        EngineProcess engine;
        ask(engine, "setoption name SyzygyPath value " + TableFolder);
        ask(engine, std::string("setoption name Selective Search value ") + selective);
        // With several lines, every line starts with a move that keeps the result.
        for (const char* multiPv : {"1", "3"}) {
            ask(engine, std::string("setoption name MultiPV value ") + multiPv);
            for (const RootCase& c : cases) {
                const std::string what =
                    c.fen + ", selective " + selective + ", MultiPV " + multiPv;
                const std::vector<std::string> lines =
                    searchFrom(engine, "fen " + c.fen, "go depth 8");
                ASSERT_FALSE(lines.empty());
                const auto keeps = [&](const std::string& move) {
                    return std::find(c.bestmoves.begin(), c.bestmoves.end(), move) !=
                           c.bestmoves.end();
                };
                EXPECT_TRUE(keeps(lines.back().substr(9))) << what << ": " << lines.back();
                for (const std::string& line : lines) {
                    std::smatch m;
                    if (line.starts_with("info depth") && std::regex_search(line, m, firstMove)) {
                        EXPECT_TRUE(keeps(m[1])) << what << ": " << line;
                    }
                }
                EXPECT_GE(lastTbHits(lines), 1) << what;
            }
        }
        ask(engine, "setoption name MultiPV value 1");
        // Five pieces: the captures into four-piece tables are probed.
        const std::vector<std::string> lines =
            searchFrom(engine, "fen 3r4/8/8/4k3/3R4/8/P7/1K6 w - - 0 1", "go depth 9");
        EXPECT_GT(lastTbHits(lines), 0) << "selective " << selective;
    }
}

// The score and chances of the last info line, "cp 20000 wdl 1000 0 0".
std::string lastVerdict(const std::vector<std::string>& lines) {
    const std::regex field(" score ((cp|mate) -?[0-9]+ wdl [0-9]+ [0-9]+ [0-9]+) ");
    std::string verdict = "<no info line>";
    for (const std::string& line : lines) {
        if (std::smatch m; std::regex_search(line, m, field)) verdict = m[1];
    }
    return verdict;
}

TEST(SyzygyOptions, ARootInTheTablesReportsItsResult) {
    struct Case {
        std::string fen;
        std::string verdict;
    };
    const std::vector<Case> cases = {
        {"8/8/8/3k4/8/8/3r4/KQ6 w - - 0 1", "cp 20000 wdl 1000 0 0"},  // KQvKR, won
        {"8/8/8/3k4/8/8/3r4/KQ6 b - - 0 1", "cp -20000 wdl 0 0 1000"},
        {"8/8/8/4k3/8/8/8/2NNK3 w - - 0 1", "cp 0 wdl 0 1000 0"},   // KNNvK
        {"8/8/3k4/8/8/8/4P3/4K3 w - - 0 1", "cp 0 wdl 0 1000 0"},   // KPvK, drawn
        {"8/8/8/8/8/3k4/8/1K1Q4 b - - 90 1", "cp 0 wdl 0 1000 0"},  // saved by the fifty moves
        {"7k/8/5KQ1/8/8/8/8/8 w - - 0 1", "mate 1 wdl 1000 0 0"},   // a proved mate stays one
    };
    for (const std::string threads : {"1", "3"}) {
        for (const char* selective : {"false", "true"}) {
            EngineProcess engine;
            ask(engine, "setoption name SyzygyPath value " + TableFolder);
            ask(engine, "setoption name UCI_ShowWDL value true");
            ask(engine, "setoption name Threads value " + threads);
            ask(engine, std::string("setoption name Selective Search value ") + selective);
            for (const Case& c : cases) {
                EXPECT_EQ(lastVerdict(searchFrom(engine, "fen " + c.fen, "go depth 6")), c.verdict)
                    << c.fen << ", threads " << threads << ", selective " << selective;
            }
        }
    }
}

// The prober maps each table on its first probe, so only a fresh process
// shows threads racing to map one: each run here starts one. Eight threads
// probing the same few tables from the first iterations crashed most such
// runs before the tables were mapped at load. A folder with one unreadable
// table takes the other way, a lock around each probe.
TEST(SyzygyOptions, HelperThreadsProbeAndAreCounted) {
    const std::filesystem::path damaged = std::filesystem::temp_directory_path() /
                                          ("quillorn-damaged-tables-" + std::to_string(::getpid()));
    std::filesystem::create_directories(damaged);
    std::filesystem::copy(TableFolder, damaged,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    std::ofstream(damaged / "KNNvK.rtbw", std::ios::trunc) << "not a table";
    for (const std::string& folder : {TableFolder, damaged.string()}) {
        for (int run = 0; run < 4; ++run) {
            EngineProcess engine;
            ask(engine, "setoption name SyzygyPath value " + folder);
            ask(engine, "setoption name Threads value 8");
            const std::vector<std::string> lines =
                searchFrom(engine, "fen 3r4/8/8/4k3/3R4/8/P7/1K6 w - - 0 1", "go depth 10");
            ASSERT_FALSE(lines.empty()) << folder << ", run " << run;
            EXPECT_EQ(lines.back(), "bestmove d4d8") << folder << ", run " << run;
            EXPECT_GT(lastTbHits(lines), 0) << folder << ", run " << run;
        }
    }
    std::filesystem::remove_all(damaged);
}

TEST(SyzygyOptions, ProbeLimitAndDepthTurnProbesOff) {
    const std::string position = "fen 3r4/8/8/4k3/3R4/8/P7/1K6 w - - 0 1";
    EngineProcess engine;
    ask(engine, "setoption name SyzygyPath value " + TableFolder);
    ask(engine, "setoption name SyzygyProbeLimit value 0");
    EXPECT_EQ(lastTbHits(searchFrom(engine, position, "go depth 9")), 0);
    ask(engine, "setoption name SyzygyProbeLimit value 4");
    ask(engine, "setoption name SyzygyProbeDepth value 100");
    EXPECT_EQ(lastTbHits(searchFrom(engine, position, "go depth 9")), 0);
}

}  // namespace
}  // namespace quillorn::test
