#include <gtest/gtest.h>

#include <cmath>

#include "tools/match/report.h"
#include "tools/match/stats.h"

namespace {

using match::PairTally;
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
        const std::string name = match::summary({c.tally, {}, {"A", "B"}, {}, {}}, {});
        EXPECT_TRUE(e.wilson) << name;
        for (const auto& [bound, expected] : {std::pair{e.lower, c.lower}, {e.upper, c.upper}}) {
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isinf(bound)) << name;
            } else {
                EXPECT_NEAR(bound, expected, 0.1) << name;
            }
        }
    }

    const std::string sweep = match::summary({{20, 0, 0}, {}, {"A", "B"}, {}, {}}, {});
    EXPECT_NE(sweep.find("Elo: no losses: at least +286.6 (95% lower bound"), std::string::npos)
        << sweep;
    const std::string whitewash = match::summary({{0, 0, 20}, {}, {"A", "B"}, {}, {}}, {});
    EXPECT_NE(whitewash.find("Elo: no wins: at most -286.6 (95% upper bound"), std::string::npos)
        << whitewash;
}

TEST(MatchStats, SprtBoundsDependOnAlphaAndBeta) {
    const auto r = match::evaluateSprt(PairTally{}, {0.0, 10.0, 0.05, 0.05});
    EXPECT_NEAR(r.lowerBound, std::log(0.05 / 0.95), 1e-12);
    EXPECT_NEAR(r.upperBound, std::log(0.95 / 0.05), 1e-12);
    EXPECT_EQ(r.verdict, SprtVerdict::Continue);
    EXPECT_EQ(r.llr, 0.0);

    const auto skew = match::evaluateSprt(PairTally{}, {0.0, 5.0, 0.01, 0.10});
    EXPECT_NEAR(skew.lowerBound, std::log(0.10 / 0.99), 1e-12);
    EXPECT_NEAR(skew.upperBound, std::log(0.90 / 0.01), 1e-12);
}

// Generalised likelihood ratios of these pair tallies computed independently
// (the pentanomial likelihood maximised under each hypothesis' expected score
// by a direct search over the distributions with that mean). The first is a
// real 980-pair self-play run.
TEST(MatchStats, LlrMatchesThePentanomialRatio) {
    struct Case {
        PairTally pairs;
        match::SprtConfig sprt;
        double exactLlr;
        SprtVerdict verdict;
    };
    const Case cases[] = {
        {{{35, 201, 488, 199, 57}}, {0.0, 5.0, 0.05, 0.05}, 1.029489, SprtVerdict::Continue},
        {{{57, 199, 488, 201, 35}}, {0.0, 5.0, 0.05, 0.05}, -2.070303, SprtVerdict::Continue},
        {{{10, 60, 200, 90, 40}}, {-5.0, 5.0, 0.05, 0.05}, 6.053697, SprtVerdict::AcceptH1},
        {{{3, 20, 70, 25, 8}}, {0.0, 10.0, 0.05, 0.05}, 0.947317, SprtVerdict::Continue},
    };
    for (const Case& c : cases) {
        const auto r = match::evaluateSprt(c.pairs, c.sprt);
        EXPECT_NEAR(r.llr, c.exactLlr, 1e-5) << c.pairs.counts[0];
        EXPECT_EQ(r.verdict, c.verdict) << c.pairs.counts[0];
    }
}

// A game still being played when the test stops the match counts in the
// totals; the verdict printed is the one that stopped it, even where that
// last game takes the LLR back inside the bounds.
TEST(MatchStats, SummaryKeepsTheVerdictThatStoppedTheMatch) {
    const match::SprtConfig gate{0.0, 15.0, 0.05, 0.05};
    const PairTally atStopPairs{{6, 26, 73, 40, 20}};
    const auto atStop = match::evaluateSprt(atStopPairs, gate);
    ASSERT_EQ(atStop.verdict, SprtVerdict::AcceptH1);
    // One more opening lost with both colours.
    const PairTally finalPairs{{7, 26, 73, 40, 20}};
    ASSERT_EQ(match::evaluateSprt(finalPairs, gate).verdict, SprtVerdict::Continue);

    match::MatchTotals totals{{80, 212, 40}, {}, {"A", "B"}, finalPairs, {}};
    const std::string text = match::summary(totals, gate, {SprtVerdict::AcceptH1, 330, atStop.llr});
    EXPECT_NE(text.find("332 games (stopped by SPRT)"), std::string::npos) << text;
    EXPECT_NE(text.find("H1 accepted after 330 games (LLR 3.00)"), std::string::npos) << text;
    EXPECT_NE(text.find("Pairs: 7-26-73-40-20"), std::string::npos) << text;
    EXPECT_EQ(text.find("continue"), std::string::npos) << text;

    const std::string open = match::summary(totals, gate);
    EXPECT_NE(open.find("] continue"), std::string::npos) << open;
    EXPECT_EQ(open.find("stopped"), std::string::npos) << open;
}

TEST(MatchStats, LlrIsZeroHalfwayBetweenTheHypotheses) {
    const auto mid = match::evaluateSprt(PairTally{{10, 20, 40, 20, 10}}, {-5.0, 5.0, 0.05, 0.05});
    EXPECT_NEAR(mid.llr, 0.0, 1e-12);
}

// With one kind of pair the best fits are known in closed form: pairs won
// with both colours fit p(2 points) = s and pairs lost with both p(0) =
// 1 - s, the rest of the mass going to the opposite result; pairs of one
// point fit p(1 point) = 2 (1 - s) for s above 1/2.
TEST(MatchStats, RunsOfIdenticalPairsReachAVerdict) {
    const double s0 = 0.5;
    const double s1 = match::scoreFromElo(50.0);
    const auto wins = match::evaluateSprt(PairTally{{0, 0, 0, 0, 25}}, {0.0, 50.0, 0.05, 0.05});
    EXPECT_NEAR(wins.llr, 25.0 * std::log(s1 / s0), 1e-9);
    EXPECT_EQ(wins.verdict, SprtVerdict::AcceptH1);
    const auto losses = match::evaluateSprt(PairTally{{25, 0, 0, 0, 0}}, {0.0, 50.0, 0.05, 0.05});
    EXPECT_NEAR(losses.llr, 25.0 * std::log((1.0 - s1) / (1.0 - s0)), 1e-9);
    EXPECT_EQ(losses.verdict, SprtVerdict::AcceptH0);
    const auto few = match::evaluateSprt(PairTally{{0, 0, 0, 0, 3}}, {0.0, 50.0, 0.05, 0.05});
    EXPECT_EQ(few.verdict, SprtVerdict::Continue);
    const auto even = match::evaluateSprt(PairTally{{0, 0, 200, 0, 0}}, {0.0, 10.0, 0.05, 0.05});
    EXPECT_NEAR(even.llr, 200.0 * std::log(2.0 * (1.0 - match::scoreFromElo(10.0))), 1e-9);
    EXPECT_EQ(even.verdict, SprtVerdict::AcceptH0);
}

// Games of one opening finish in any order under concurrency; a pair counts
// once both are done, and an opening with one game finished only in the
// per-game tally.
TEST(MatchStats, GamesArePairedByOpeningInAnyOrder) {
    match::MatchTotals totals;
    match::countGame(totals, 3, 1.0);  // opening 1, engine 1 black: a win
    match::countGame(totals, 0, 0.5);  // opening 0
    match::countGame(totals, 4, 0.0);  // opening 2, its other game not played
    EXPECT_EQ(totals.pairs.pairs(), 0);
    match::countGame(totals, 2, 0.0);  // opening 1: a win and a loss
    match::countGame(totals, 1, 1.0);  // opening 0: a draw and a win
    const PairTally expected{{0, 0, 1, 1, 0}};
    EXPECT_EQ(totals.pairs.counts, expected.counts);
    EXPECT_EQ(totals.tally.wins, 2);
    EXPECT_EQ(totals.tally.draws, 1);
    EXPECT_EQ(totals.tally.losses, 2);
}

// Results that offset each other within a pair (the opening favoured one
// colour) make the pairs' scores far tighter than the games': the interval
// comes from the pairs. Without spread among the pairs the per-game
// interval stands in.
TEST(MatchStats, ErrorBarsComeFromTheOpeningPairs) {
    // 10 pairs of a draw and a loss, 30 of a win and a loss, 10 of a win and a draw.
    const PairTally pairs{{0, 10, 30, 10, 0}};
    const Tally games{40, 20, 40};
    const auto paired = match::estimateElo(pairs, games);
    const auto perGame = match::estimateElo(games);
    EXPECT_FALSE(paired.perGame);
    EXPECT_NEAR(paired.elo, 0.0, 1e-9);
    // Pair variance 0.025 over 50 pairs against 0.2 over 100 games: half the width.
    EXPECT_NEAR(paired.upper / perGame.upper, 0.5, 0.01);
    EXPECT_NE(
        match::summary({games, {}, {"A", "B"}, pairs, {}}, {}).find("spread of the opening pairs"),
        std::string::npos);

    const auto flat = match::estimateElo(PairTally{{0, 0, 50, 0, 0}}, Tally{50, 0, 50});
    EXPECT_TRUE(flat.perGame);
    EXPECT_NEAR(flat.upper, perGame.upper * std::sqrt(0.25 / 0.2), 1.0);
}

}  // namespace
