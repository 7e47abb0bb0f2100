/*
 * Tunes numeric parameters by simultaneous perturbation: runSpsa builds a batch of probes from one
 * theta, plays them on threads and feeds the results to applyResult in iteration order. The signs
 * and gains are not stored; probeAt and applyResult each recompute them from the seed, the
 * iteration and the schedule, so both must be given the same k. Theta is matched to run.params by
 * index, so it has to come from startState or readState with the same parameter list.
 */
#include "tools/tune/spsa.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "search/splitmix64.h"

namespace tune {
namespace {

// The first number of the generator seeded with x: a mix of x's bits.
std::uint64_t mix(std::uint64_t x) {
    return quillorn::SplitMix64{x}.next();
}

// Drops the fraction of a second, and shows hours only from 3600 s on: 3725.9 gives "1h2m5s", 65
// gives "1m5s".
std::string formatDuration(double seconds) {
    const auto total = static_cast<std::int64_t>(seconds);
    std::ostringstream out;
    if (total >= 3600) out << total / 3600 << "h";
    out << (total % 3600) / 60 << "m" << total % 60 << "s";
    return out.str();
}

}  // namespace

// With n = 10000, step 4 and rEnd 0.002, the last iteration (k = 9999) makes the powers cancel: c
// = 4, a = 0.002 * 16 = 0.032, r = 0.032 / 16 = 0.002. At k = 0, with gamma 0.101, c is about
// 10.1, so early probes reach further.
Gains gainsAt(const Schedule& schedule, const Param& param, int k) {
    const double n = schedule.iterations;
    const double offset = schedule.stability * n;
    // Chosen so that c and r reach `step` and `rEnd` at the last iteration.
    const double c0 = param.step * std::pow(n, schedule.gamma);
    const double a0 =
        schedule.rEnd * param.step * param.step * std::pow(offset + n, schedule.alpha);
    const double c = c0 / std::pow(k + 1.0, schedule.gamma);
    const double a = a0 / std::pow(offset + k + 1.0, schedule.alpha);
    return {c, a / (c * c)};
}

std::vector<int> perturbation(std::uint64_t seed, int k, std::size_t count) {
    std::vector<int> signs(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The shift binds tighter than the xor, so k = 1, i = 3 gives 1048579, and pairs stay
        // distinct while i is below 2^20. Each sign is a function of seed, k and i alone, which
        // lets a batch compute iterations ahead and applyResult get the same signs again.
        const std::uint64_t bits = mix(mix(seed) ^ mix(static_cast<std::uint64_t>(k) << 20 ^ i));
        signs[i] = (bits & 1) != 0 ? 1 : -1;
    }
    return signs;
}

Probe probeAt(const Run& run, const std::vector<double>& theta, int k) {
    const std::vector<Param>& params = run.params;
    const Schedule& schedule = run.schedule;
    const std::uint64_t seed = run.seed;
    Probe probe;
    probe.signs = perturbation(seed, k, params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
        const Param& p = params[i];
        // The sign is folded into c, so "plus" is the lower value when the sign is -1: theta 10.3
        // with c = 2 then gives plus 8 and minus 12.
        const double c = gainsAt(schedule, p, k).c * probe.signs[i];
        const auto value = [&](double x) {
            return static_cast<int>(std::lround(std::clamp(x, p.min, p.max)));
        };
        probe.plus.push_back(value(theta[i] + c));
        probe.minus.push_back(value(theta[i] - c));
    }
    return probe;
}

State startState(const std::vector<Param>& params) {
    State state;
    for (const Param& p : params) state.theta.push_back(p.start);
    return state;
}

// Expects the k the pair was played at, and leaves state.iteration to the caller. Draws do not
// move theta: one win and one draw make 1 point, which with r = 0.002, c = 4 and sign -1 shifts
// theta by -0.008. Theta stays fractional so that such small shifts add up; only probeAt rounds.
void applyResult(State& state, const Run& run, int k, const PairResult& result) {
    const std::vector<Param>& params = run.params;
    const std::uint64_t seed = run.seed;
    const Schedule& schedule = run.schedule;
    const std::vector<int> signs = perturbation(seed, k, params.size());
    const double points = result.wins - result.losses;
    for (std::size_t i = 0; i < params.size(); ++i) {
        const Gains g = gainsAt(schedule, params[i], k);
        state.theta[i] = std::clamp(state.theta[i] + g.r * g.c * points * signs[i], params[i].min,
                                    params[i].max);
    }
    state.wins += result.wins;
    state.draws += result.draws;
    state.losses += result.losses;
}

std::vector<Param> readParams(std::istream& in) {
    std::vector<Param> params;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Without a '#', find returns npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        if (words.empty()) continue;
        // The name may hold blanks, as UCI option names do; four numbers end the line.
        Param p;
        bool ok = words.size() >= 5;
        if (ok) {
            // The words are joined by single blanks, so runs of blanks in a name collapse.
            // readState compares against this form.
            for (std::size_t i = 0; i + 4 < words.size(); ++i) p.name += (i ? " " : "") + words[i];
            double* fields[] = {&p.start, &p.min, &p.max, &p.step};
            for (int f = 0; f < 4 && ok; ++f) {
                std::size_t used = 0;
                try {
                    *fields[f] = std::stod(words[words.size() - 4 + f], &used);
                } catch (const std::exception&) {
                    used = 0;
                }
                // stod stops at the first character it can't use, so "12x" uses 2 of 3 characters
                // and is refused; a failed conversion leaves 0, which no word's length equals.
                ok = used == words[words.size() - 4 + f].size();
            }
        }
        // The comparisons are written as negated conditions so that a NaN, which stod accepts, is
        // refused too.
        if (!ok || !(p.min <= p.start && p.start <= p.max) || !(p.step > 0)) {
            throw std::runtime_error("parameter line " + std::to_string(number) +
                                     ": needs name start min max step, min <= start <= max, "
                                     "step > 0");
        }
        params.push_back(p);
    }
    if (params.empty()) throw std::runtime_error("no parameters to tune");
    return params;
}

void writeState(std::ostream& out, const State& state, const Run& run) {
    const std::vector<Param>& params = run.params;
    // 17 significant digits bring every double back exactly, which resuming needs and the rEnd
    // comparison in readState relies on.
    out.precision(17);
    out << "spsa-state 1\nseed " << run.seed << "\nschedule " << run.schedule.iterations << " "
        << run.schedule.rEnd << "\niteration " << state.iteration << "\ngames " << state.wins << " "
        << state.draws << " " << state.losses << "\n";
    for (std::size_t i = 0; i < params.size(); ++i) {
        out << "theta " << state.theta[i] << " " << params[i].name << "\n";
    }
}

// Reads the fields in the order writeState writes them. Every mismatch throws, so a caller never
// gets a half-filled state.
State readState(std::istream& in, const Run& run) {
    const auto fail = [](const std::string& why) {
        throw std::runtime_error("state file: " + why);
    };
    std::string word;
    int version = 0;
    std::uint64_t savedSeed = 0;
    State state;
    if (!(in >> word >> version) || word != "spsa-state" || version != 1) fail("not a state file");
    if (!(in >> word >> savedSeed) || word != "seed") fail("no seed");
    if (savedSeed != run.seed) fail("made with seed " + std::to_string(savedSeed));
    int iterations = 0;
    double rEnd = 0;
    if (!(in >> word >> iterations >> rEnd) || word != "schedule") fail("no schedule");
    if (iterations != run.schedule.iterations || rEnd != run.schedule.rEnd) {
        fail("made for " + std::to_string(iterations) + " iterations at r-end " +
             std::to_string(rEnd));
    }
    if (!(in >> word >> state.iteration) || word != "iteration" || state.iteration < 0) {
        fail("no iteration");
    }
    if (!(in >> word >> state.wins >> state.draws >> state.losses) || word != "games") {
        fail("no game totals");
    }
    for (const Param& p : run.params) {
        std::string name;
        double value = 0;
        if (!(in >> word >> value) || word != "theta") fail("no value for " + p.name);
        // Skips the blank after the number, then takes the rest of the line, since names may hold
        // blanks. Names are compared position by position, so a reordered parameter file is
        // refused.
        std::getline(in >> std::ws, name);
        if (name != p.name) fail("holds " + name + " where the parameters have " + p.name);
        state.theta.push_back(value);
    }
    if (in >> word) fail("holds more parameters than the parameter file");
    return state;
}

// Needs a concurrency of at least 1, or no batch would advance the iteration. play is called from
// several threads at once.
void runSpsa(const Run& run, State& state, int concurrency, const PlayPair& play,
             const std::function<bool(const State&)>& checkpoint, std::ostream& log) {
    const std::vector<Param>& params = run.params;
    const Schedule& schedule = run.schedule;
    const auto started = std::chrono::steady_clock::now();
    const int firstIteration = state.iteration;
    while (state.iteration < schedule.iterations) {
        // The last batch may be shorter: at iteration 9998 of 10000 with concurrency 8 it holds 2
        // pairs.
        const int batch = std::min(concurrency, schedule.iterations - state.iteration);
        std::vector<Probe> probes;
        for (int j = 0; j < batch; ++j) {
            probes.push_back(probeAt(run, state.theta, state.iteration + j));
        }
        std::vector<PairResult> results(batch);
        std::vector<std::thread> workers;
        for (int j = 0; j < batch; ++j) {
            // j is copied because the loop changes it while workers run. state is only read until
            // the joins below, and each worker writes its own slot of a vector that is already
            // full size.
            workers.emplace_back([&, j] { results[j] = play(state.iteration + j, probes[j]); });
        }
        for (std::thread& worker : workers) worker.join();
        for (int j = 0; j < batch; ++j) {
            // state.iteration grows by one per result, so here it equals the k that probe j was
            // built with.
            applyResult(state, run, state.iteration, results[j]);
            state.iteration += 1;
        }

        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // Counts only this session, so a resumed run isn't credited with earlier work: from 4000
        // to 4100 in 50 s is 0.5 s each, and the 5900 left give an eta of 49m10s.
        const int done = state.iteration - firstIteration;
        const double eta = seconds / done * (schedule.iterations - state.iteration);
        log << "iteration " << state.iteration << "/" << schedule.iterations << "  games +"
            << state.wins << " =" << state.draws << " -" << state.losses << "  elapsed "
            << formatDuration(seconds) << "  eta " << formatDuration(eta) << " |";
        for (std::size_t i = 0; i < params.size(); ++i) {
            log << " " << params[i].name << "=" << std::lround(state.theta[i] * 100) / 100.0;
        }
        log << std::endl;
        // Called between batches, when no pair is in flight, so the state it sees can be saved and
        // resumed.
        if (!checkpoint(state)) return;
    }
}

}  // namespace tune
