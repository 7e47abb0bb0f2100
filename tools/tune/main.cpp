// quillorn_tune: SPSA tuning of the numbers a tuning build exposes as UCI
// options, by game pairs played through the match library. The state file
// is rewritten after every batch, so a stopped run resumes with the same
// command.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/cli/command_line.h"
#include "tools/match/config.h"
#include "tools/match/match_runner.h"
#include "tools/match/openings.h"
#include "tools/tune/spsa.h"

namespace {

using namespace quillorn;

const cli::Usage TuneUsage{
    "quillorn_tune",
    "Tunes engine parameters by SPSA: each iteration plays the engine with every\n"
    "parameter nudged up or down against the opposite nudges (a game with each\n"
    "colour) and moves the parameters toward the winner. Resumes from --state.",
    {},
    {{"engine", "CMD", "the tuning build, which takes each parameter as a UCI option", true},
     {"params", "FILE", "one parameter a line: name start min max step", true},
     {"state", "FILE", "progress, resumed from; a file FILE.stop ends the run", true},
     {"iterations", "N", "game pairs in the whole run (default 10000)"},
     {"concurrency", "N", "pairs played at once (default 4)"},
     {"tc", "BASE+INC", "clock of every game in seconds (default 5+0.05)"},
     {"seed", "S", "fixes the openings and the nudges (default 1)"},
     {"r-end", "R", "learning rate at the end, relative to step squared (default 0.002)"},
     {"options", "LIST", "fixed UCI options of both engines, NAME=VALUE,NAME=VALUE"},
     {"plies", "N", "random plies of each opening (default 8)"},
     {"openings", "FILE", "the openings from a FEN/EPD file instead, pair k playing line k"},
     {"resign", "RULE", "as quillorn_match's --resign (default movecount=3,score=800)"},
     {"draw", "RULE", "as quillorn_match's --draw (default movenumber=40,movecount=8,score=10)"}}};

// Splits at commas, then at the first '=' of each item, so a value may itself hold '=' and may be
// empty, but a name may not. "A=1,B=x=y" gives A with 1 and B with x=y; an empty list gives no
// options.
std::vector<std::pair<std::string, std::string>> fixedOptions(const std::string& list) {
    std::vector<std::pair<std::string, std::string>> options;
    std::istringstream items(list);
    for (std::string item; std::getline(items, item, ',');) {
        const std::size_t eq = item.find('=');
        if (eq == std::string::npos || eq == 0) {
            throw cli::UsageError("--options needs NAME=VALUE items, not '" + item + "'");
        }
        options.emplace_back(item.substr(0, eq), item.substr(eq + 1));
    }
    return options;
}

int run(const cli::Arguments& args) {
    // Refused together because --plies would have no effect on openings read from a file.
    if (args.has("openings") && args.has("plies")) {
        throw cli::UsageError("--plies makes random openings; --openings reads them");
    }
    std::ifstream paramFile(args.text("params", ""));
    if (!paramFile) throw std::runtime_error("cannot read " + args.text("params", ""));
    // Holds the parameters, schedule and seed that define the run; reading and writing the state
    // and the tuning itself all take it.
    tune::Run run;
    run.params = tune::readParams(paramFile);
    // The upper bound, 16777216, fits an int, so the cast loses nothing.
    run.schedule.iterations = static_cast<int>(args.integer("iterations", 10000, 1, 1 << 24));
    run.schedule.rEnd = args.real("r-end", run.schedule.rEnd);
    // The minimum of 0 keeps a negative seed from wrapping to a huge unsigned one.
    run.seed = static_cast<std::uint64_t>(args.integer("seed", 1, 0));
    const std::vector<tune::Param>& params = run.params;
    const int concurrency = static_cast<int>(args.integer("concurrency", 4, 1, 256));
    // Both sides run this same command; only the option values set in play tell them apart.
    const std::string engine = args.text("engine", "");
    // The match library checks the clock and adjudication rules as its own
    // command line would.
    match::MatchConfig base = match::parseArguments(
        {"--engine1", engine, "--engine2", engine, "--tc", args.text("tc", "5+0.05"), "--resign",
         args.text("resign", "movecount=3,score=800"), "--draw",
         args.text("draw", "movenumber=40,movecount=8,score=10")});
    // Parsed before the state is touched, so a malformed list ends the program before a game is
    // played.
    const auto options = fixedOptions(args.text("options", ""));

    const std::filesystem::path statePath = args.text("state", "");
    // The starting values come from the parameter file and are replaced as a whole when a state
    // file exists.
    tune::State state = tune::startState(params);
    if (std::filesystem::exists(statePath)) {
        std::ifstream in(statePath);
        state = tune::readState(in, run);
        std::cout << "resuming at iteration " << state.iteration << std::endl;
    } else {
        // Only a new run needs its output path prepared; a resumed one has its file already.
        cli::prepareOutputFile(statePath);
    }
    // Random openings are capped at 20000 however long the run is. They are made anew at each
    // start, so a resumed run needs the same seed, plies and iterations to meet the same ones.
    const std::vector<match::Opening> openings =
        args.has("openings")
            ? match::loadOpenings(args.text("openings", ""))
            : match::randomOpenings(std::min(run.schedule.iterations, 20000),
                                    static_cast<int>(args.integer("plies", 8, 0, 200)), run.seed);

    // Plays pair k and returns its wins, draws and losses. Several pairs can be in play at once,
    // so each call works on its own copy of the configuration and only reads what it captures.
    const auto play = [&](int k, const tune::Probe& probe) {
        match::MatchConfig config = base;
        // Two games from one opening, one with each colour, so that an opening that favours a side
        // does not count for either set of values.
        config.games = 2;
        for (int side = 0; side < 2; ++side) {
            // Side 0 gets the plus values and side 1 the minus values; swapping them would turn
            // the tuning away from the winner.
            const std::vector<int>& values = side == 0 ? probe.plus : probe.minus;
            // The assignment drops what the base configuration held; the probed values are
            // appended after the fixed options.
            config.engines[side].options = options;
            for (std::size_t i = 0; i < params.size(); ++i) {
                config.engines[side].options.emplace_back(params[i].name,
                                                          std::to_string(values[i]));
            }
        }
        // Takes the match's own output, which would otherwise mix with the progress lines of the
        // tuning.
        std::ostringstream quiet;
        // The index wraps round: with 20000 openings, pair 20000 plays opening 0 again.
        const match::MatchOutcome outcome =
            match::runMatch(config, {openings[k % openings.size()]}, quiet);
        // A failed match has no result to learn from; counting it would move the parameters on no
        // evidence.
        if (outcome.failed) throw std::runtime_error("the engine could not be started: " + engine);
        return tune::PairResult{static_cast<int>(outcome.totals.tally.wins),
                                static_cast<int>(outcome.totals.tally.draws),
                                static_cast<int>(outcome.totals.tally.losses)};
    };
    // Saves the progress and returns whether to go on: false once the stop file exists. The state
    // is written first, so a requested stop keeps the batch just played.
    const auto checkpoint = [&](const tune::State& s) {
        // Written beside the state and then renamed over it, so a run killed in the middle of
        // writing leaves the previous state whole.
        const std::filesystem::path temporary = statePath.string() + ".new";
        {
            // The inner block closes the stream before the rename, so buffered text is not still
            // waiting when the file takes its final name.
            std::ofstream out(temporary);
            tune::writeState(out, s, run);
            if (!out) throw std::runtime_error("cannot write " + temporary.string());
        }
        std::filesystem::rename(temporary, statePath);
        // A file next to the state asks the run to stop after this batch.
        return !std::filesystem::exists(statePath.string() + ".stop");
    };
    // Works on state in place, going on from its iteration; the loop below reads the tuned values
    // from it.
    tune::runSpsa(run, state, concurrency, play, checkpoint, std::cout);
    for (std::size_t i = 0; i < params.size(); ++i) {
        // theta holds fractions while the engine takes whole numbers, so each value is rounded to
        // the nearest: 41.6 prints as 42. The state file is not changed by this.
        std::cout << params[i].name << " " << std::lround(state.theta[i]) << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return cli::runProgram(TuneUsage, argc, argv, 1, run);
}
