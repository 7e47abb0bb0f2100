// The selective search's time rule: how a go budget becomes a soft and a hard
// limit, and when the next depth starts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/search_control.h"
#include "search/node_search.h"
#include "search/selective_driver.h"

namespace quillorn {
namespace {

struct ClockCase {
    std::int32_t clockMs;
    std::int32_t budgetMs;
    std::int32_t softMs;
    std::int32_t hardMs;
    const char* what;
};

TEST(SelectiveTime, SplitsAClockBudgetAndLeavesOthersWhole) {
    const std::vector<ClockCase> cases = {
        {0, 998, 0, 998, "movetime: no soft limit, the whole budget"},
        {0, 0, 0, 0, "no budget at all"},
        {10000, 383, 383, 1149, "a long clock stretches to three budgets"},
        {2000, 600, 390, 390, "never more than a fifth of the usable clock"},
        {100, 13, 13, 18, "a short clock keeps a tenth in reserve"},
        {30, 11, 5, 5, "a nearly empty clock shrinks the soft limit too"},
    };
    auto engine = std::make_unique<Engine>();
    for (const ClockCase& c : cases) {
        engine->limits = SearchLimits{};
        engine->limits.clockMs = c.clockMs;
        engine->limits.timeBudgetMs = c.budgetMs;
        const SelectiveClock clock = beginSelectiveSearch(*engine);
        EXPECT_EQ(clock.softMs, c.softMs) << c.what;
        EXPECT_EQ(engine->limits.timeBudgetMs, c.hardMs) << c.what;
    }
}

TEST(SelectiveTime, DeepensUntilTheSoftLimitOrASettledMate) {
    auto engine = std::make_unique<Engine>();
    SelectiveClock movetime;
    EXPECT_TRUE(selectiveNextDepth(*engine, movetime, 30, 25, 25, true, 0));
    // A mate in 3 (5 plies) is settled at twice its length plus four plies.
    EXPECT_TRUE(selectiveNextDepth(*engine, movetime, 13, MateScore - 5, 0, true, 0));
    EXPECT_FALSE(selectiveNextDepth(*engine, movetime, 14, MateScore - 5, 0, true, 0));
    EXPECT_FALSE(selectiveNextDepth(*engine, movetime, 14, 5 - MateScore, 0, true, 0));
    // go mate 3 takes the first mate in at most three moves.
    engine->limits.mateMoves = 3;
    EXPECT_FALSE(selectiveNextDepth(*engine, movetime, 5, MateScore - 5, 0, true, 0));
    EXPECT_TRUE(selectiveNextDepth(*engine, movetime, 5, MateScore - 7, 0, true, 0));
    engine->limits.mateMoves = 0;

    // Against a soft limit of 1000 ms: stable for a long time the search stops
    // at 60% of it; a falling score or a new best move buys more time.
    struct TimeCase {
        int stableBefore;
        int score;
        bool bestMoveKept;
        std::int64_t lastDeeperMs;
    };
    for (const TimeCase& c : std::vector<TimeCase>{
             {4, 10, true, 599}, {4, -40, true, 849}, {4, 10, false, 1199}, {0, 10, true, 1049}}) {
        for (const std::int64_t elapsed : {c.lastDeeperMs, c.lastDeeperMs + 1}) {
            SelectiveClock clock{1000, c.stableBefore};
            EXPECT_EQ(selectiveNextDepth(*engine, clock, 9, c.score, 10, c.bestMoveKept, elapsed),
                      elapsed == c.lastDeeperMs)
                << c.stableBefore << " " << c.score << " " << elapsed;
        }
    }
}

}  // namespace
}  // namespace quillorn
