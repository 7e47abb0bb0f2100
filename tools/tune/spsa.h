// SPSA tuning by game pairs: every iteration nudges all parameters at once
// by random signs, plays the two nudged engines against each other (one game
// with each colour), and moves the parameters toward the side that scored.
// The schedule and the signs depend only on the settings, the seed and the
// iteration, so a run stopped and resumed from its state file goes on
// exactly as it would have.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace tune {

struct Param {
    std::string name;
    double start = 0;
    double min = 0;
    double max = 0;
    double step = 1;  // the perturbation at the end of the run, in the parameter's units
};

struct Schedule {
    int iterations = 10000;  // game pairs in the whole run
    double alpha = 0.602;    // decay of the learning rate
    double gamma = 0.101;    // decay of the perturbation
    double stability = 0.1;  // the learning rate's offset A, as a share of the iterations
    double rEnd = 0.002;     // learning rate at the end, relative to step squared
};

// What fixes a run: a state file belongs to one of these.
struct Run {
    std::vector<Param> params;
    Schedule schedule;
    std::uint64_t seed = 1;
};

// The perturbation c and the learning rate r (the step per point won is
// r * c) of one parameter at iteration k (from 0).
struct Gains {
    double c = 0;
    double r = 0;
};
Gains gainsAt(const Schedule& schedule, const Param& param, int k);

// +1 or -1 per parameter at iteration k.
std::vector<int> perturbation(std::uint64_t seed, int k, std::size_t count);

// The integer values the two engines of iteration k play with.
struct Probe {
    std::vector<int> signs;
    std::vector<int> plus;
    std::vector<int> minus;
};
Probe probeAt(const Run& run, const std::vector<double>& theta, int k);

struct State {
    int iteration = 0;  // the next iteration to play
    std::vector<double> theta;
    // Games from the point of view of the plus engine.
    std::int64_t wins = 0;
    std::int64_t draws = 0;
    std::int64_t losses = 0;
};

State startState(const std::vector<Param>& params);

// The plus engine's result of one pair: wins, draws, losses over its games.
struct PairResult {
    int wins = 0;
    int draws = 0;
    int losses = 0;
};

// Records iteration k's result and moves theta (clamped to each range).
void applyResult(State& state, const Run& run, int k, const PairResult& result);

// "name start min max step" per line; blank lines and '#' comments skipped.
// Throws std::runtime_error naming the line of a bad entry.
std::vector<Param> readParams(std::istream& in);

void writeState(std::ostream& out, const State& state, const Run& run);
// Throws std::runtime_error when the state belongs to another run (other
// parameters, seed or schedule).
State readState(std::istream& in, const Run& run);

using PlayPair = std::function<PairResult(int k, const Probe& probe)>;

// Plays iterations from state.iteration to the schedule's end, `concurrency`
// pairs at a time with the same theta; each batch is applied in iteration
// order, then one progress line goes to `log` and `checkpoint` is called,
// which ends the run early by returning false.
void runSpsa(const Run& run, State& state, int concurrency, const PlayPair& play,
             const std::function<bool(const State&)>& checkpoint, std::ostream& log);

}  // namespace tune
