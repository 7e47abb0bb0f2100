// Measures what a latent predictor does to the search: over the benchmark
// positions (or those of a FEN file) searched to a fixed depth after
// ucinewgame, the windows it chose, the aspiration attempts and retries, and
// the total node count, and with --per-position one line per position.
// --fixed-window replaces the predictor by one that forecasts a constant
// shift b of every latent value (W2 = 0, B2 = b): b = 0 drifts 0 (window
// 20), b = 0.05 drifts at most 0.0025 (40 unless most units sit at 1) and
// b = 0.3 drifts well beyond 0.0028 (60). The windows line shows what ran.
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "eval/weights.h"
#include "search/bench_positions.h"
#include "search/driver.h"
#include "tools/cli/command_line.h"
#include "tools/selfplay/block_file.h"
#include "uci/commands.h"

namespace {

using namespace quillorn;

const cli::Usage WindowCheckUsage{
    "quillorn_window_check",
    "Searches the benchmark positions (or those of --positions) to a fixed depth\n"
    "after ucinewgame and prints the aspiration windows the predictor chose, the\n"
    "attempts, the retries and the nodes.",
    {},
    {{"model", "FILE", "evaluation block (default: the built-in one)"},
     {"predictor", "FILE", "predictor block (default: the built-in one)"},
     {"depth", "D", "search depth, 1..64 (default 10)"},
     {"fixed-window", "20|40|60", "replace the predictor by one that always gives this window"},
     {"positions", "FILE", "one FEN a line ('#' comments) instead of the benchmark positions"},
     {"per-position", "FILE", "write 'index,window,attempts,retries,nodes' per position"}}};

// "fen ... moves ..." arguments of the position command, one per position.
std::vector<std::string> positionsToSearch(const cli::Arguments& args) {
    std::vector<std::string> positions;
    if (!args.has("positions")) {
        for (const BenchPosition& p : BenchPositions) positions.push_back(positionArguments(p));
        return positions;
    }
    const std::string path = args.text("positions", "");
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') positions.push_back("fen " + line);
    }
    return positions;
}

int run(const cli::Arguments& args) {
    const std::vector<std::string> positions = positionsToSearch(args);
    std::ofstream perPosition;
    if (args.has("per-position")) {
        cli::prepareOutputFile(args.text("per-position", ""));
        perPosition.open(args.text("per-position", ""));
    }
    loadWeights();
    if (args.has("model")) {
        selfplay::installModel(selfplay::readBlock(args.text("model", ""), ModelFloats));
    }
    std::vector<float> predictor(predictorWeights(), predictorWeights() + PredictorFloats);
    if (args.has("predictor")) {
        predictor = selfplay::readBlock(args.text("predictor", ""), PredictorFloats);
    }
    if (args.has("fixed-window")) {
        const std::int64_t window = args.integer("fixed-window", 20, 20, 60);
        if (window % 20 != 0) throw cli::UsageError("--fixed-window must be 20, 40 or 60");
        const float shift = window == 20 ? 0.0f : window == 40 ? 0.05f : 0.3f;
        std::fill(predictor.begin() + PredictorW2Offset, predictor.begin() + PredictorB2Offset,
                  0.0f);
        std::fill(predictor.begin() + PredictorB2Offset, predictor.end(), shift);
    }
    selfplay::installPredictor(predictor);

    auto engine = std::make_unique<Engine>();
    resizeTable(engine->table, DefaultTableEntries);
    SearchLimits limits;
    limits.depthLimit = static_cast<int>(args.integer("depth", 10, 1, 64));
    std::uint64_t nodes = 0;
    long attempts = 0;
    long retries = 0;
    std::array<int, 3> windows{};
    const std::uint64_t start = nowNs();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        std::istringstream command(positions[i]);
        positionCommand(*engine, command);
        ucinewgameCommand(*engine);
        engine->stopFlag.store(false);
        searchPosition(*engine, limits, false);
        nodes += engine->mainThread.counters.nodes;
        attempts += engine->diagnostics.attempts;
        retries += engine->diagnostics.retries;
        windows[engine->diagnostics.windowCp / 20 - 1] += 1;
        if (perPosition.is_open()) {
            perPosition << i << ',' << engine->diagnostics.windowCp << ','
                        << engine->diagnostics.attempts << ',' << engine->diagnostics.retries << ','
                        << engine->mainThread.counters.nodes << '\n'
                        << std::flush;
        }
    }
    const double seconds = static_cast<double>(nowNs() - start) / 1e9;
    std::printf("positions %zu depth %d\nwindows 20/40/60: %d %d %d\n", positions.size(),
                limits.depthLimit, windows[0], windows[1], windows[2]);
    std::printf("attempts %ld retries %ld retries per attempt %.3f\nnodes %llu\ntime %.2f s\n",
                attempts, retries, attempts > 0 ? static_cast<double>(retries) / attempts : 0.0,
                static_cast<unsigned long long>(nodes), seconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return cli::runProgram(WindowCheckUsage, argc, argv, 1, run);
}
