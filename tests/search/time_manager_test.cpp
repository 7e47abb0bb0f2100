// The time rules of both searches: how a go budget becomes the hard limit
// (and the selective search's soft limit), and when the next depth starts.
#include "search/time_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "search/node_search.h"
#include "search/tunables.h"

namespace quillorn {
namespace {

const TimeRule& timeRule(bool selective) {
    return selective ? SelectiveTimeRule : ReferenceTimeRule;
}

// The last elapsed time at which the rule still starts another depth after
// `result` (it starts one below some time and none from it on), or -1.
std::int64_t lastDeepeningMs(const Engine& engine, const TimeManager& time,
                             const DepthResult& result) {
    const auto deepens = [&](std::int64_t elapsedMs) {
        TimeManager copy = time;
        return startAnotherDepth(engine, copy, result, elapsedMs);
    };
    std::int64_t lo = -1;
    std::int64_t hi = std::int64_t{1} << 40;
    if (deepens(hi)) return hi;
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        (deepens(mid) ? lo : hi) = mid;
    }
    return lo;
}

// Over clocks from nearly empty to correspondence length, with the budgets
// the go line gives them: the selective rule's hard limit stretches a budget
// by at most TimeHardBudgets, never past the TimeClockDivisor-th part of the
// clock after its reserve, and its soft limit lies between 1 ms, the budget
// and the hard limit. The reference rule stops at the budget itself.
TEST(TimeManager, HardLimitStretchesTheBudgetWithinTheClock) {
    auto engine = std::make_unique<Engine>();
    bool stretched = false;
    bool clockBound = false;
    for (const std::int64_t remaining : {30, 100, 400, 2000, 10000, 60000, 600000, 86400000}) {
        for (const std::int64_t increment : {0, 100, 5000}) {
            engine->limits = SearchLimits{};
            setTimeBudget(engine->limits, GoClock{remaining, increment, 0, false, 0}, 0);
            const std::int64_t budget = engine->limits.timeBudgetMs;
            const std::int64_t clock = engine->limits.clockMs;
            const std::int64_t usable =
                clock - std::min<std::int64_t>(tuned(TimeReserveMs), clock / 10);
            const TimeManager time = startTimeManager(*engine, SelectiveTimeRule, 20);
            const std::int64_t hard = engine->hardLimitMs;
            const std::int64_t stretch = budget * tuned(TimeHardBudgets) / 100;
            const std::string what = std::to_string(remaining) + "+" + std::to_string(increment);
            EXPECT_GE(time.softMs, 1) << what;
            EXPECT_LE(time.softMs, budget) << what;
            EXPECT_LE(time.softMs, hard) << what;
            EXPECT_LE(hard, std::max<std::int64_t>(stretch, time.softMs)) << what;
            EXPECT_LE(hard, std::max<std::int64_t>(usable / tuned(TimeClockDivisor), time.softMs))
                << what;
            EXPECT_LT(hard, clock) << what;
            stretched = stretched || hard == stretch;
            clockBound = clockBound || hard == usable / tuned(TimeClockDivisor);
            EXPECT_EQ(startTimeManager(*engine, ReferenceTimeRule, 20).softMs, 0) << what;
            EXPECT_EQ(engine->hardLimitMs, budget) << what;
        }
    }
    // Both bounds are reached somewhere on the way.
    EXPECT_TRUE(stretched);
    EXPECT_TRUE(clockBound);

    // A movetime is no clock: the whole budget, no soft limit, in both rules;
    // without a budget there is no limit at all.
    for (const std::int32_t budget : {998, 0}) {
        engine->limits = SearchLimits{};
        engine->limits.timeBudgetMs = budget;
        for (const bool selective : {false, true}) {
            const TimeManager time = startTimeManager(*engine, timeRule(selective), 20);
            EXPECT_EQ(time.softMs, 0);
            EXPECT_EQ(engine->hardLimitMs, budget);
            EXPECT_EQ(lastDeepeningMs(*engine, time, {5, 0, 0, true}), std::int64_t{1} << 40);
        }
    }
}

TEST(TimeManager, EndsAtASettledMateOrGoMateUnlessInfinite) {
    auto engine = std::make_unique<Engine>();
    for (const bool selective : {false, true}) {
        TimeManager time = startTimeManager(*engine, timeRule(selective), 20);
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

// Depths of one search in turn: the reference rule deepens for less of its
// budget the more depths keep their best move and score, for the most again
// when the move or the score changes, and never past the budget.
TEST(TimeManager, ReferenceRuleStopsEarlierTheLongerTheBestMoveStays) {
    auto engine = std::make_unique<Engine>();
    engine->limits.clockMs = 60000;
    engine->limits.timeBudgetMs = 2000;
    struct Step {
        DepthResult result;
        bool settled;  // the same move and nearly the same score as the depth before
    };
    const std::vector<Step> steps = {
        {{1, 30, 0, false}, false}, {{2, 40, 30, true}, true},   {{3, 35, 40, true}, true},
        {{4, 30, 35, true}, true},  {{5, 90, 30, true}, false},  {{6, 95, 90, false}, false},
        {{7, 100, 95, true}, true}, {{8, 100, 100, true}, true}, {{9, 100, 100, true}, true},
    };
    TimeManager time = startTimeManager(*engine, ReferenceTimeRule, 20);
    const std::int64_t unsettled = lastDeepeningMs(*engine, time, steps[0].result);
    EXPECT_LT(unsettled, engine->limits.timeBudgetMs);
    std::int64_t previous = unsettled;
    bool shortened = false;
    for (const Step& step : steps) {
        const std::int64_t last = lastDeepeningMs(*engine, time, step.result);
        if (step.settled) {
            EXPECT_LE(last, previous) << step.result.depth;
            shortened = shortened || last < previous;
        } else {
            EXPECT_EQ(last, unsettled) << step.result.depth;
        }
        previous = last;
        startAnotherDepth(*engine, time, step.result, 0);
    }
    EXPECT_TRUE(shortened);
    // A short budget stops no later, relative to itself, than an unsettled
    // long one; a movetime budget is used to the end.
    engine->limits.timeBudgetMs = 400;
    time = startTimeManager(*engine, ReferenceTimeRule, 20);
    EXPECT_LE(lastDeepeningMs(*engine, time, steps[0].result) * 2000, unsettled * 400);
    engine->limits.clockMs = 0;
    time = startTimeManager(*engine, ReferenceTimeRule, 20);
    EXPECT_EQ(lastDeepeningMs(*engine, time, steps[0].result), std::int64_t{1} << 40);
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
                TimeManager time = startTimeManager(*engine, timeRule(selective), legalMoves);
                EXPECT_TRUE(startAnotherDepth(*engine, time, {replyDepth - 1, 0, 0, true}, 0));
                EXPECT_EQ(startAnotherDepth(*engine, time, {replyDepth, 0, 0, true}, 0), !replies)
                    << clockMs << " " << selective << " " << legalMoves;
            }
        }
    }
}

// Against a soft limit of 1000 ms: at the node share that scales by 100%,
// an unsettled search deepens until TimeSoftBase percent of it; each
// iteration the best move stays (up to TimeStableIterations) takes
// TimeStablePerIteration off, a score drop of more than TimeScoreDrop adds
// TimeScoreDropBonus, and a best move that took more of the depth's nodes
// gets less time.
TEST(TimeManager, SelectiveRuleScalesItsSoftLimitBySteadinessAndNodeShare) {
    auto engine = std::make_unique<Engine>();
    constexpr int SoftMs = 1000;
    // The share (permille) at which TimeNodeShareBase - TimeNodeShareSlope * share is 100%.
    const int neutralShare = (tuned(TimeNodeShareBase) - 100) * 1000 / tuned(TimeNodeShareSlope);
    ASSERT_EQ((tuned(TimeNodeShareBase) - 100) * 1000 % tuned(TimeNodeShareSlope), 0);
    const auto last = [&](int stableBefore, int score, bool kept, int share) {
        const TimeManager time{&SelectiveTimeRule, SoftMs, stableBefore, false};
        return lastDeepeningMs(*engine, time, {9, score, 10, kept, share});
    };
    const auto percentOfSoft = [](int percent) { return SoftMs * percent / 100 - 1; };

    EXPECT_EQ(last(0, 10, false, neutralShare), percentOfSoft(tuned(TimeSoftBase)));
    for (int stable = 0; stable <= tuned(TimeStableIterations) + 1; ++stable) {
        const int counted = std::min(stable + 1, tuned(TimeStableIterations));
        EXPECT_EQ(last(stable, 10, true, neutralShare),
                  percentOfSoft(tuned(TimeSoftBase) - tuned(TimeStablePerIteration) * counted))
            << stable;
    }
    EXPECT_EQ(last(0, 10 - tuned(TimeScoreDrop) - 1, false, neutralShare),
              percentOfSoft(tuned(TimeSoftBase) + tuned(TimeScoreDropBonus)));
    EXPECT_EQ(last(0, 10 - tuned(TimeScoreDrop), false, neutralShare),
              percentOfSoft(tuned(TimeSoftBase)));
    std::int64_t previous = last(0, 10, false, 0);
    for (int share = 100; share <= 1000; share += 100) {
        const std::int64_t now = last(0, 10, false, share);
        EXPECT_LE(now, previous) << share;
        previous = now;
    }
    EXPECT_LT(last(0, 10, false, 1000), last(0, 10, false, 0));
}

}  // namespace
}  // namespace quillorn
