// UCI_LimitStrength, UCI_Elo and UCI_ShowWDL through the real binary.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/engine_process.h"

namespace quillorn::test {
namespace {

// Sets options with ask(), runs searches through searchFrom() and judges the lines that come back.
// The win, draw and loss tests parse each progress line, while the strength tests repeat one
// search many times and collect the played moves in a set, because a single move cannot show
// variation. Options stay in force for the life of a process, so a test that compares settings has
// to switch them back itself.
TEST(ShowWdl, EveryInfoLineCarriesChancesThatSumToAThousand) {
    EngineProcess engine;
    ask(engine, "setoption name UCI_ShowWDL value true");
    // Also fixes the place of the wdl field, between score and nodes. Groups 3 to 5 are win, draw
    // and loss.
    const std::regex field(" score (cp|mate) (-?[0-9]+) wdl ([0-9]+) ([0-9]+) ([0-9]+) nodes ");
    struct Case {
        std::string position;
        int winAtLeast;  // per mille, side to move
    };
    // The second position is a mate in one, hence certainty at 1000. The third has white facing a
    // lone queen, where a bound of 0 leaves the sum as the real check.
    for (const Case& c : std::vector<Case>{{"startpos", 300},
                                           {"fen 7k/5Q2/6K1/8/8/8/8/8 w - - 0 1", 1000},
                                           {"fen 4k3/8/8/8/8/8/8/q3K3 w - - 0 1", 0}}) {
        int lines = 0;
        for (const std::string& line : searchFrom(engine, c.position, "go depth 6")) {
            if (!line.starts_with("info depth")) continue;
            std::smatch m;
            ASSERT_TRUE(std::regex_search(line, m, field)) << line;
            EXPECT_EQ(std::stoi(m[3]) + std::stoi(m[4]) + std::stoi(m[5]), 1000) << line;
            EXPECT_GE(std::stoi(m[3]), c.winAtLeast) << line;
            lines += 1;
        }
        // Guards against a pass without evidence: with no progress lines the loop would have
        // checked nothing.
        EXPECT_GT(lines, 0) << c.position;
    }
    ask(engine, "setoption name UCI_ShowWDL value false");
    for (const std::string& line : searchFrom(engine, "startpos", "go depth 3")) {
        EXPECT_EQ(line.find(" wdl "), std::string::npos) << line;
    }
}

// Without tables: positions that neither side has the material to win.
TEST(ShowWdl, DeadDrawsAreCertain) {
    EngineProcess engine;
    ask(engine, "setoption name UCI_ShowWDL value true");
    // Bare kings, a lone bishop, a lone knight, and one bishop each with both on dark squares.
    for (const std::string fen :
         {"8/8/4k3/8/8/4K3/8/8 w - - 0 1", "8/8/4k3/8/8/4K3/4B3/8 b - - 0 1",
          "8/8/4k3/8/8/4K3/8/6n1 w - - 0 1", "5b2/8/4k3/8/8/4K3/8/2B5 w - - 0 1"}) {
        const std::vector<std::string> lines = searchFrom(engine, "fen " + fen, "go depth 5");
        int checked = 0;
        for (const std::string& line : lines) {
            if (!line.starts_with("info depth")) continue;
            // The score and the chances must agree at each depth reported, not just at the last
            // one.
            EXPECT_NE(line.find(" score cp 0 wdl 0 1000 0 "), std::string::npos) << line;
            checked += 1;
        }
        EXPECT_GT(checked, 0) << fen;
    }
}

// The node count of the last info line; 0 without one.
std::uint64_t lastNodes(const std::vector<std::string>& lines) {
    return lastInfoNumber(lines, "nodes").value_or(0);
}

TEST(LimitStrength, WeakLevelsSearchLittleAndVaryTheirMoves) {
    EngineProcess engine;
    ask(engine, "setoption name UCI_LimitStrength value true");
    ask(engine, "setoption name UCI_Elo value 1320");
    const std::string position =
        "fen r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
    std::set<std::string> played;
    for (int i = 0; i < 12; ++i) {
        const std::vector<std::string> lines =
            searchFrom(engine, position, "go wtime 60000 btime 60000");
        ASSERT_FALSE(lines.empty());
        // Stores the whole bestmove line; the set drops duplicates, so its size is the number of
        // different replies.
        played.insert(lines.back());
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find(" multipv "), std::string::npos) << "one line shown: " << line;
        }
        // With a minute on the clock a full search would pass this count easily, so it is the
        // level that keeps the search small.
        EXPECT_LT(lastNodes(lines), 2000u);
    }
    EXPECT_GT(played.size(), 1u) << "a weak level varies among near-best moves";

    // The top level searches far more; off, the search is the full one again.
    ask(engine, "setoption name UCI_Elo value 2500");
    EXPECT_GT(lastNodes(searchFrom(engine, position, "go depth 8")), 2000u);
    ask(engine, "setoption name UCI_LimitStrength value false");
    EngineProcess fresh;
    // Time and speed differ from run to run, so they are cut out; depth, score, node count and pv
    // still have to match exactly.
    const std::regex clock(" (time|nps) [0-9]+");
    const auto plain = [&](EngineProcess& e) {
        std::vector<std::string> kept;
        // A depth limit, unlike a clock, makes the amount of work repeatable, which comparing two
        // processes needs.
        for (const std::string& line : searchFrom(e, position, "go depth 7")) {
            if (line.starts_with("info depth")) kept.push_back(std::regex_replace(line, clock, ""));
        }
        return kept;
    };
    // Drops what the earlier searches left in the table; otherwise this engine would start with
    // knowledge the fresh one lacks and the node counts could differ.
    ask(engine, "ucinewgame");
    EXPECT_EQ(plain(engine), plain(fresh));
}

// With MultiPV every line shown is a searched one, a line repeated at the
// end is the same line again, and the move played starts one of the lines
// of the last depth.
TEST(LimitStrength, WithMultiPvThePlayedMoveStartsAShownLine) {
    EngineProcess engine;
    ask(engine, "setoption name UCI_LimitStrength value true");
    ask(engine, "setoption name UCI_Elo value 1400");
    ask(engine, "setoption name MultiPV value 3");
    // The leading space keeps " depth " from matching inside seldepth, and " pv " from matching
    // inside multipv. The last group is the first move of the line.
    const std::regex fields(" depth ([0-9]+) .* multipv ([0-9]) score (cp -?[0-9]+) .* pv (\\S+)");
    std::set<std::string> played;
    for (int i = 0; i < 16; ++i) {
        // Even rounds stop on nodes and odd ones on time, so both ways of ending a search are
        // covered.
        const std::vector<std::string> lines =
            searchFrom(engine, "startpos moves e2e4", i % 2 ? "go movetime 100" : "go nodes 2000");
        ASSERT_FALSE(lines.empty());
        // (depth, rank) -> score and first move
        std::map<std::pair<int, int>, std::pair<std::string, std::string>> shown;
        int lastDepth = 0;
        for (const std::string& line : lines) {
            if (!line.starts_with("info depth")) continue;
            std::smatch m;
            ASSERT_TRUE(std::regex_search(line, m, fields)) << line;
            const std::pair<int, int> place{std::stoi(m[1]), std::stoi(m[2])};
            const std::pair<std::string, std::string> searched{m[3], m[4]};
            // emplace leaves an existing entry alone and returns it with added false. If depth 5,
            // rank 2 is printed twice, the second line is thus compared with the first.
            const auto [at, added] = shown.emplace(place, searched);
            EXPECT_TRUE(added || at->second == searched)
                << "a line changed when repeated: " << line;
            lastDepth = std::max(lastDepth, place.first);
        }
        std::set<std::string> firstMoves;
        for (int rank = 1; rank <= 3; ++rank) {
            // Has to come before the lookup below, since operator[] would insert an empty entry
            // for a missing rank.
            ASSERT_TRUE(shown.contains({lastDepth, rank})) << "depth " << lastDepth;
            firstMoves.insert(shown[{lastDepth, rank}].second);
        }
        EXPECT_EQ(firstMoves.size(), 3u) << "three different moves";
        // The last line is the bestmove line, and 9 is the length of "bestmove ".
        const std::string bestmove = lines.back().substr(9);
        EXPECT_TRUE(firstMoves.contains(bestmove)) << bestmove;
        played.insert(bestmove);
    }
    EXPECT_GT(played.size(), 1u) << "the level still chooses among the lines";
}

}  // namespace
}  // namespace quillorn::test
