// The SPSA tuner: its schedule ends where it is told to, it climbs toward a
// known optimum through noisy game results, and a run resumed from its state
// file goes on exactly as one that never stopped.
#include "tools/tune/spsa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

namespace {

using tune::Param;

// The numbers are start, minimum, maximum and step. Both parameters start 80 away from their
// optimum, which is 10 steps for the first and 4 for the second.
const std::vector<Param> Params = {{"futility", 40, 0, 200, 8}, {"lmr", 300, 100, 600, 20}};
const std::vector<double> Optimum = {120, 220};

// A pair between two settings: the one nearer the optimum (in steps) is
// likelier to score, as an engine with better numbers would.
tune::PairResult noisyPair(const tune::Probe& probe, std::mt19937_64& rng) {
    // Strength is 0 at the optimum and falls with the square of the distance in steps. At the
    // start values it is -(100 + 16) / 100 = -1.16.
    const auto strength = [](const std::vector<int>& v) {
        double s = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const double d = (v[i] - Optimum[i]) / Params[i].step;
            s -= d * d;
        }
        return s / 100;
    };
    // The clamp keeps the chance of a win between 0.05 and 0.65. A draw keeps its 0.3, so every
    // outcome stays possible however far apart the two settings are.
    const double edge = std::clamp(strength(probe.plus) - strength(probe.minus), -0.3, 0.3);
    tune::PairResult r;
    std::uniform_real_distribution<double> u(0, 1);
    for (int game = 0; game < 2; ++game) {
        const double x = u(rng);
        if (x < 0.35 + edge) {
            r.wins++;
        } else if (x < 0.65 + edge) {
            r.draws++;
        } else {
            r.losses++;
        }
    }
    return r;
}

tune::Run runOf(int iterations) {
    tune::Run run{Params, {}, 7};
    run.schedule.iterations = iterations;
    run.schedule.rEnd = 0.02;
    return run;
}

// Stopping at an iteration leaves the schedule at its full length, so a run halted early has used
// the same gains as a longer one. The generator is passed by reference and keeps its place between
// calls.
void runFor(tune::State& state, const tune::Run& run, int until, std::mt19937_64& rng) {
    std::ostringstream log;
    tune::runSpsa(
        run, state, 1, [&](int, const tune::Probe& probe) { return noisyPair(probe, rng); },
        [until](const tune::State& s) { return s.iteration < until; }, log);
}

TEST(Spsa, ScheduleEndsAtTheStepAndTheFinalRate) {
    tune::Run run = runOf(1000);
    const tune::Schedule& schedule = run.schedule;
    const tune::Gains first = tune::gainsAt(schedule, Params[0], 0);
    // Iterations count from 0, so 999 is the last of 1000 and the one where the end values must be
    // met.
    const tune::Gains last = tune::gainsAt(schedule, Params[0], 999);
    EXPECT_NEAR(last.c, Params[0].step, 1e-9);
    EXPECT_NEAR(last.r, schedule.rEnd, 1e-12);
    EXPECT_GT(first.c, last.c);
    EXPECT_GT(first.r * first.c, last.r * last.c);

    // The first value lies 1 below its maximum of 200, less than a step, so the probe has to be
    // held at the limit. Plus and minus must still differ in the direction of the sign.
    const std::vector<double> theta = {199, 300};
    const tune::Probe probe = tune::probeAt(run, theta, 0);
    for (std::size_t i = 0; i < Params.size(); ++i) {
        EXPECT_GE(probe.plus[i], Params[i].min);
        EXPECT_LE(probe.plus[i], Params[i].max);
        EXPECT_EQ(probe.plus[i] > probe.minus[i], probe.signs[i] > 0) << Params[i].name;
    }
}

TEST(Spsa, ClimbsTowardTheOptimumThroughNoise) {
    const tune::Run run = runOf(4000);
    tune::State state = tune::startState(Params);
    std::mt19937_64 rng(3);
    runFor(state, run, 4000, rng);
    EXPECT_EQ(state.iteration, 4000);
    // Each iteration plays one pair, so 4000 iterations give 8000 games.
    EXPECT_EQ(state.wins + state.draws + state.losses, 8000);
    for (std::size_t i = 0; i < Params.size(); ++i) {
        // Each parameter has to cover two thirds of its way: from 80 off to less than about 26.7.
        EXPECT_LT(std::abs(state.theta[i] - Optimum[i]), std::abs(Params[i].start - Optimum[i]) / 3)
            << Params[i].name << " ended at " << state.theta[i];
    }
}

TEST(Spsa, ResumedRunMatchesAnUnbrokenOne) {
    const tune::Run run = runOf(300);
    tune::State unbroken = tune::startState(Params);
    std::mt19937_64 rngA(5);
    runFor(unbroken, run, 300, rngA);

    tune::State first = tune::startState(Params);
    // The same generator serves both halves of the broken run, because the random game results
    // come from the test and are not part of the state file. A new one would give other results
    // and a false mismatch.
    std::mt19937_64 rngB(5);
    runFor(first, run, 120, rngB);
    EXPECT_EQ(first.iteration, 120);
    std::stringstream file;
    tune::writeState(file, first, run);
    tune::State resumed = tune::readState(file, run);
    runFor(resumed, run, 300, rngB);

    EXPECT_EQ(resumed.theta, unbroken.theta);
    EXPECT_EQ(resumed.wins, unbroken.wins);
    EXPECT_EQ(resumed.losses, unbroken.losses);
}

TEST(Spsa, RefusesBadParametersAndForeignStates) {
    // In order: the step is missing, the start lies above the maximum, the step is zero, a number
    // has a trailing letter, the name is missing, and no parameter is given at all.
    for (const char* text :
         {"a 5 0 10", "a 11 0 10 1", "a 5 0 10 0", "a 5 0 10 1x", "5 0 10 1", "# none\n"}) {
        std::istringstream in(text);
        EXPECT_THROW(tune::readParams(in), std::runtime_error) << text;
    }
    // Comment lines and blank lines are skipped. A name may contain spaces, so the four numbers
    // are the last fields of the line.
    std::istringstream good(
        "# name start min max step\nfutility 40 0 200 8\n\nLate Move 300 100 600 20\n");
    const std::vector<Param> read = tune::readParams(good);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].name, "Late Move");
    EXPECT_EQ(read[1].step, 20);

    const tune::Run run = runOf(100);
    std::stringstream file;
    tune::writeState(file, tune::startState(Params), run);
    // Each copy differs from the saved run in one respect. Swapping the two parameters counts as
    // well, since the saved values would then belong to the wrong names.
    tune::Run otherSeed = run, otherLength = run, otherRate = run, renamed = run, fewer = run;
    otherSeed.seed = 8;
    otherLength.schedule.iterations = 200;
    otherRate.schedule.rEnd = 0.002;
    renamed.params = {Params[1], Params[0]};
    fewer.params = {Params[0]};
    for (const tune::Run& other : {otherSeed, otherLength, otherRate, renamed, fewer}) {
        // A new stream for every attempt, because reading uses it up.
        std::istringstream in(file.str());
        EXPECT_THROW(tune::readState(in, other), std::runtime_error);
    }
    // The unchanged run must still be accepted, which shows that the refusals above come from the
    // differences and not from the file.
    std::istringstream same(file.str());
    EXPECT_EQ(tune::readState(same, run).theta, tune::startState(Params).theta);
}

}  // namespace
