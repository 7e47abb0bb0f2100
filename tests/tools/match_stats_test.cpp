#include <gtest/gtest.h>

#include <cmath>

#include "tools/match/report.h"
#include "tools/match/stats.h"

namespace {

using match::SprtVerdict;
using match::Tally;

TEST(MatchStats, EloFromScoreFollowsTheLogisticCurve) {
    EXPECT_DOUBLE_EQ(match::eloFromScore(0.5), 0.0);
    EXPECT_NEAR(match::eloFromScore(0.75), 400.0 * std::log10(3.0), 1e-9);
    EXPECT_NEAR(match::eloFromScore(0.25), -400.0 * std::log10(3.0), 1e-9);
    EXPECT_NEAR(match::scoreFromElo(match::eloFromScore(0.64)), 0.64, 1e-12);
    EXPECT_TRUE(std::isinf(match::eloFromScore(1.0)) && match::eloFromScore(1.0) > 0);
    EXPECT_TRUE(std::isinf(match::eloFromScore(0.0)) && match::eloFromScore(0.0) < 0);
}

TEST(MatchStats, ErrorBarsComeFromThePerGameSpread) {
    // 60 wins, 20 draws, 20 losses: score 0.70, per-game variance 0.16.
    const auto skewed = match::estimateElo(Tally{60, 20, 20});
    EXPECT_NEAR(skewed.elo, 147.1907, 1e-3);
    EXPECT_NEAR(skewed.lower, 86.2250, 1e-3);
    EXPECT_NEAR(skewed.upper, 218.2518, 1e-3);

    // Draws shrink the spread: the same even score is tighter with 80% draws.
    const auto drawish = match::estimateElo(Tally{10, 80, 10});
    const auto decisive = match::estimateElo(Tally{50, 0, 50});
    EXPECT_NEAR(drawish.upper, 30.5319, 1e-3);
    EXPECT_NEAR(drawish.lower, -30.5319, 1e-3);
    EXPECT_GT(decisive.upper, 2.0 * drawish.upper);
}

TEST(MatchStats, PerfectScoreHasAnOpenInterval) {
    const auto e = match::estimateElo(Tally{4, 0, 0});
    EXPECT_TRUE(std::isinf(e.elo));
    EXPECT_TRUE(std::isinf(e.upper));
}

// Sweeps, whitewashes, all-draw runs and nearly one-sided tallies would give an
// open or empty normal interval; their bounds must stay finite wherever a
// game result has contradicted them.
TEST(MatchStats, OneSidedAndUniformTalliesGetWilsonBounds) {
    const double sweepLower = match::eloFromScore(1.0 / (1.0 + match::Z95 * match::Z95 / 20));
    EXPECT_NEAR(sweepLower, 286.6, 0.1);
    struct Case {
        Tally tally;
        double lower, upper;  // NAN: must be infinite
    };
    const Case cases[] = {
        {{20, 0, 0}, sweepLower, NAN},
        {{0, 0, 20}, NAN, -sweepLower},
        {{0, 10, 0}, -203.5, 203.5},
        {{9, 1, 0}, 111.7, 911.3},
    };
    for (const Case& c : cases) {
        const auto e = match::estimateElo(c.tally);
        const std::string name = match::summary({c.tally, {}, {"A", "B"}}, {});
        EXPECT_TRUE(e.wilson) << name;
        for (const auto& [bound, expected] : {std::pair{e.lower, c.lower}, {e.upper, c.upper}}) {
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isinf(bound)) << name;
            } else {
                EXPECT_NEAR(bound, expected, 0.1) << name;
            }
        }
    }

    const std::string sweep = match::summary({{20, 0, 0}, {}, {"A", "B"}}, {});
    EXPECT_NE(sweep.find("Elo: no losses: at least +286.6 (95% lower bound"), std::string::npos)
        << sweep;
    const std::string whitewash = match::summary({{0, 0, 20}, {}, {"A", "B"}}, {});
    EXPECT_NE(whitewash.find("Elo: no wins: at most -286.6 (95% upper bound"), std::string::npos)
        << whitewash;
}

TEST(MatchStats, SprtBoundsDependOnAlphaAndBeta) {
    const auto r = match::evaluateSprt(Tally{}, {0.0, 10.0, 0.05, 0.05});
    EXPECT_NEAR(r.lowerBound, std::log(0.05 / 0.95), 1e-12);
    EXPECT_NEAR(r.upperBound, std::log(0.95 / 0.05), 1e-12);
    EXPECT_EQ(r.verdict, SprtVerdict::Continue);

    const auto skew = match::evaluateSprt(Tally{}, {0.0, 5.0, 0.01, 0.10});
    EXPECT_NEAR(skew.lowerBound, std::log(0.10 / 0.99), 1e-12);
    EXPECT_NEAR(skew.upperBound, std::log(0.90 / 0.01), 1e-12);
}

// Generalised likelihood ratios computed independently for these tallies
// (trinomial likelihood maximised under each hypothesis' expected score).
TEST(MatchStats, LlrMatchesTheTrinomialRatio) {
    struct Case {
        Tally tally;
        double exactLlr;
        SprtVerdict verdict;
    };
    const Case cases[] = {
        {{600, 800, 500}, 3.61490, SprtVerdict::AcceptH1},
        {{500, 800, 600}, -6.32323, SprtVerdict::AcceptH0},
        {{1200, 1600, 1000}, 7.22980, SprtVerdict::AcceptH1},
    };
    for (const Case& c : cases) {
        const auto r = match::evaluateSprt(c.tally, {0.0, 10.0, 0.05, 0.05});
        EXPECT_NEAR(r.llr, c.exactLlr, 1e-4) << c.tally.wins;
        EXPECT_EQ(r.verdict, c.verdict) << c.tally.wins;
    }
}

// A game still being played when the test stops the match counts in the
// totals; the verdict printed is the one that stopped it, even where that
// last game takes the LLR back inside the bounds (356 games of a real gate).
TEST(MatchStats, SummaryKeepsTheVerdictThatStoppedTheMatch) {
    const match::SprtConfig gate{0.0, 15.0, 0.05, 0.05};
    const auto atStop = match::evaluateSprt(Tally{165, 85, 105}, gate);
    ASSERT_EQ(atStop.verdict, SprtVerdict::AcceptH1);
    const Tally final{165, 85, 106};
    ASSERT_EQ(match::evaluateSprt(final, gate).verdict, SprtVerdict::Continue);

    const std::string text =
        match::summary({final, {}, {"A", "B"}}, gate, {SprtVerdict::AcceptH1, 355, atStop.llr});
    EXPECT_NE(text.find("356 games (stopped by SPRT)"), std::string::npos) << text;
    EXPECT_NE(text.find("H1 accepted after 355 games (LLR 2.98)"), std::string::npos) << text;
    EXPECT_EQ(text.find("continue"), std::string::npos) << text;

    const std::string open = match::summary({final, {}, {"A", "B"}}, gate);
    EXPECT_NE(open.find("] continue"), std::string::npos) << open;
    EXPECT_EQ(open.find("stopped"), std::string::npos) << open;
}

TEST(MatchStats, LlrIsZeroHalfwayBetweenTheHypotheses) {
    const auto mid = match::evaluateSprt(Tally{100, 100, 100}, {-5.0, 5.0, 0.05, 0.05});
    EXPECT_NEAR(mid.llr, 0.0, 1e-12);
    EXPECT_EQ(match::evaluateSprt(Tally{}, {0.0, 10.0, 0.05, 0.05}).llr, 0.0);
}

// With one kind of result the best fits are known in closed form: all wins
// fit p(win) = s and all losses p(loss) = 1 - s, the rest of the mass going
// to the opposite result; all draws fit p(draw) = 2 (1 - s) for s above 1/2.
TEST(MatchStats, RunsOfIdenticalResultsReachAVerdict) {
    const double s0 = 0.5;
    const double s1 = match::scoreFromElo(50.0);
    const auto wins = match::evaluateSprt(Tally{30, 0, 0}, {0.0, 50.0, 0.05, 0.05});
    EXPECT_NEAR(wins.llr, 30.0 * std::log(s1 / s0), 1e-9);
    EXPECT_EQ(wins.verdict, SprtVerdict::AcceptH1);
    const auto losses = match::evaluateSprt(Tally{0, 0, 30}, {0.0, 50.0, 0.05, 0.05});
    EXPECT_NEAR(losses.llr, 30.0 * std::log((1.0 - s1) / (1.0 - s0)), 1e-9);
    EXPECT_EQ(losses.verdict, SprtVerdict::AcceptH0);
    const auto few = match::evaluateSprt(Tally{5, 0, 0}, {0.0, 50.0, 0.05, 0.05});
    EXPECT_EQ(few.verdict, SprtVerdict::Continue);
    const auto draws = match::evaluateSprt(Tally{0, 200, 0}, {0.0, 10.0, 0.05, 0.05});
    EXPECT_NEAR(draws.llr, 200.0 * std::log(2.0 * (1.0 - match::scoreFromElo(10.0))), 1e-9);
    EXPECT_EQ(draws.verdict, SprtVerdict::AcceptH0);
}

}  // namespace
