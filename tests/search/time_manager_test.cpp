// The time rules of both searches: how a go budget becomes the hard limit
// (and the selective search's soft limit), and when the next depth starts.
#include "search/time_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "search/node_search.h"
#include "search/tunables.h"

namespace quillorn {
namespace {

struct ClockCase {
    std::int32_t clockMs;
    std::int32_t budgetMs;
    std::int32_t softMs;
    std::int32_t hardMs;
    const char* what;
};

TEST(TimeManager, SplitsASelectiveClockBudgetAndLeavesOthersWhole) {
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
        const TimeManager time = startTimeManager(*engine, true, 20);
        EXPECT_EQ(time.softMs, c.softMs) << c.what;
        EXPECT_EQ(engine->hardLimitMs, c.hardMs) << c.what;
        // The reference search stops at the budget itself.
        EXPECT_EQ(startTimeManager(*engine, false, 20).softMs, 0) << c.what;
        EXPECT_EQ(engine->hardLimitMs, c.budgetMs) << c.what;
    }
}

TEST(TimeManager, EndsAtASettledMateOrGoMateUnlessInfinite) {
    auto engine = std::make_unique<Engine>();
    for (const bool selective : {false, true}) {
        TimeManager time = startTimeManager(*engine, selective, 20);
        EXPECT_TRUE(startAnotherDepth(*engine, time, {30, 25, 25, true}, 0));
        // A mate in 3 (5 plies) is settled at twice its length plus four plies.
        EXPECT_TRUE(startAnotherDepth(*engine, time, {13, MateScore - 5, 0, true}, 0));
        EXPECT_FALSE(startAnotherDepth(*engine, time, {14, MateScore - 5, 0, true}, 0));
        EXPECT_FALSE(startAnotherDepth(*engine, time, {14, 5 - MateScore, 0, true}, 0));
        // go mate 3 takes the first mate in at most three moves.
        engine->limits.mateMoves = 3;
        EXPECT_FALSE(startAnotherDepth(*engine, time, {5, MateScore - 5, 0, true}, 0));
        EXPECT_TRUE(startAnotherDepth(*engine, time, {5, MateScore - 7, 0, true}, 0));
        engine->limits.mateMoves = 0;
        engine->limits.infinite = true;
        EXPECT_TRUE(startAnotherDepth(*engine, time, {14, MateScore - 5, 0, true}, 1 << 30));
        engine->limits.infinite = false;
    }
}

TEST(TimeManager, ReferenceRuleStopsEarlierTheLongerTheBestMoveStays) {
    auto engine = std::make_unique<Engine>();
    engine->limits.clockMs = 60000;
    engine->limits.timeBudgetMs = 2000;
    // Depths of one search in turn, with the last elapsed time at which each
    // still starts the next: 80% of the budget while unsettled, 65% for the
    // first two depths that keep the move and score, then 45%.
    struct Step {
        DepthResult result;
        std::int64_t lastDeeperMs;
    };
    const std::vector<Step> steps = {
        {{1, 30, 0, false}, 1599},  {{2, 40, 30, true}, 1299}, {{3, 35, 40, true}, 1299},
        {{4, 30, 35, true}, 899},   {{5, 90, 30, true}, 1599}, {{6, 95, 90, false}, 1599},
        {{7, 100, 95, true}, 1299},
    };
    TimeManager time = startTimeManager(*engine, false, 20);
    for (const Step& step : steps) {
        TimeManager before = time;
        EXPECT_FALSE(startAnotherDepth(*engine, before, step.result, step.lastDeeperMs + 1))
            << step.result.depth;
        EXPECT_TRUE(startAnotherDepth(*engine, time, step.result, step.lastDeeperMs))
            << step.result.depth;
    }
    // A short budget stops at half of it; a movetime budget is used to the end.
    engine->limits.timeBudgetMs = 400;
    time = startTimeManager(*engine, false, 20);
    EXPECT_TRUE(startAnotherDepth(*engine, time, {1, 0, 0, false}, 199));
    EXPECT_FALSE(startAnotherDepth(*engine, time, {1, 0, 0, false}, 200));
    engine->limits.clockMs = 0;
    time = startTimeManager(*engine, false, 20);
    EXPECT_TRUE(startAnotherDepth(*engine, time, {1, 0, 0, false}, 1 << 30));
}

// Only the selective rule with a clock replies to a forced move after a
// short search; a movetime budget and the reference rule keep their time.
TEST(TimeManager, SelectiveClockRuleRepliesToAForcedMoveAfterAShortSearch) {
    const int replyDepth = tuned(SingleReplyDepth);
    auto engine = std::make_unique<Engine>();
    engine->limits.timeBudgetMs = 2000;
    for (const std::int32_t clockMs : {60000, 0}) {
        engine->limits.clockMs = clockMs;
        for (const bool selective : {false, true}) {
            for (const std::uint32_t legalMoves : {1u, 2u}) {
                const bool replies = selective && clockMs != 0 && legalMoves == 1;
                TimeManager time = startTimeManager(*engine, selective, legalMoves);
                EXPECT_TRUE(startAnotherDepth(*engine, time, {replyDepth - 1, 0, 0, true}, 0));
                EXPECT_EQ(startAnotherDepth(*engine, time, {replyDepth, 0, 0, true}, 0), !replies)
                    << clockMs << " " << selective << " " << legalMoves;
            }
        }
    }
}

TEST(TimeManager, SelectiveRuleScalesItsSoftLimitBySteadinessAndNodeShare) {
    auto engine = std::make_unique<Engine>();
    // Against a soft limit of 1000 ms, at the median node share of the best
    // move (62.5%, no scaling): stable for a long time the search stops at
    // 60% of it; a falling score or a new best move buys more time. A best
    // move that took every node of the depth stops it at 70% of that, one
    // that took a quarter of them at 130%.
    struct TimeCase {
        int stableBefore;
        int score;
        bool bestMoveKept;
        int share;
        std::int64_t lastDeeperMs;
    };
    for (const TimeCase& c : std::vector<TimeCase>{{4, 10, true, 625, 599},
                                                   {4, -40, true, 625, 849},
                                                   {4, 10, false, 625, 1199},
                                                   {0, 10, true, 625, 1049},
                                                   {4, 10, true, 1000, 419},
                                                   {4, 10, true, 250, 779}}) {
        for (const std::int64_t elapsed : {c.lastDeeperMs, c.lastDeeperMs + 1}) {
            TimeManager time{true, 1000, c.stableBefore, false};
            const DepthResult result{9, c.score, 10, c.bestMoveKept, c.share};
            EXPECT_EQ(startAnotherDepth(*engine, time, result, elapsed), elapsed == c.lastDeeperMs)
                << c.stableBefore << " " << c.score << " " << c.share << " " << elapsed;
        }
    }
}

}  // namespace
}  // namespace quillorn
