// Searches a fixed set of positions to a fixed depth from a cleared state and
// prints the node total (a signature of the search's behaviour), the time and
// the speed. With --movetime it instead compares the speed of the two node
// searches on real-game middlegames, both in the same run.
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "bench/game_positions.h"
#include "engine/engine.h"
#include "eval/weights.h"
#include "search/bench_positions.h"
#include "search/driver.h"
#include "tools/cli/command_line.h"
#include "uci/commands.h"

const quillorn::cli::Usage SearchBenchUsage{
    "search_bench",
    "Searches the 50 benchmark positions to a fixed depth from a cleared state and\n"
    "prints the node total (the search's signature), the time and nodes per second.\n"
    "With --movetime: searches each real-game middlegame for that long with the\n"
    "reference search and with the selective search in turn, one thread, and prints\n"
    "each search's nodes per second and their ratio.",
    {{"depth", "search depth, 1..64 (default: quillorn bench's for that search, 9 or 12)"}},
    {{"selective", "0|1", "1 runs the Selective Search option's search (default 0)"},
     {"movetime", "MS", "compare the two searches at this time per position, 1..60000"},
     {"positions", "K", "with --movetime: only the first K middlegames (default all 28)"}}};

namespace {

struct Speed {
    std::uint64_t nodes = 0;
    std::uint64_t ns = 0;

    double nps() const { return ns == 0 ? 0.0 : static_cast<double>(nodes) * 1e9 / ns; }
};

// The game positions after 30 and 50 plies: every third one is an opening.
constexpr std::size_t MiddlegameCount = quillorn::bench::GamePositions.size() * 2 / 3;

std::string middlegame(std::size_t k) {
    return std::string(quillorn::bench::GamePositions[k / 2 * 3 + 1 + k % 2]);
}

void searchFor(quillorn::Engine& engine, const std::string& position, int movetimeMs,
               bool selective, Speed& speed) {
    using namespace quillorn;
    std::istringstream command(position);
    positionCommand(engine, command);
    ucinewgameCommand(engine);
    engine.selectiveSearch = selective;
    engine.stopFlag.exchange(false);
    SearchLimits limits;
    limits.timeBudgetMs = movetimeMs;
    const std::uint64_t start = nowNs();
    searchPosition(engine, limits, false);
    speed.ns += nowNs() - start;
    speed.nodes += engine.mainThread.counters.nodes;
}

int compareSpeeds(quillorn::Engine& engine, int movetimeMs, std::size_t positions) {
    Speed reference;
    Speed selective;
    for (std::size_t k = 0; k < positions; ++k) {
        // Interleaved, so that both searches see the same machine load.
        searchFor(engine, middlegame(k), movetimeMs, false, reference);
        searchFor(engine, middlegame(k), movetimeMs, true, selective);
    }
    std::printf("positions %zu movetime %d ms\n", positions, movetimeMs);
    std::printf("reference nodes %llu nps %.0f\n", static_cast<unsigned long long>(reference.nodes),
                reference.nps());
    std::printf("selective nodes %llu nps %.0f\n", static_cast<unsigned long long>(selective.nodes),
                selective.nps());
    std::printf("ratio %.3f\n", reference.nps() > 0 ? selective.nps() / reference.nps() : 0.0);
    return 0;
}

}  // namespace

int measure(const quillorn::cli::Arguments& args) {
    using namespace quillorn;
    const bool selective = args.integer("selective", 0, 0, 1) == 1;
    // By default the depth of the bench command's signature of that search.
    const int depth = static_cast<int>(
        args.integer("depth", selective ? SelectiveBenchDepth : BenchDepth, 1, 64));
    loadWeights();
    auto engine = std::make_unique<Engine>();
    resizeTable(engine->table, DefaultTableEntries);
    if (args.has("movetime")) {
        return compareSpeeds(*engine, static_cast<int>(args.integer("movetime", 1000, 1, 60000)),
                             static_cast<std::size_t>(
                                 args.integer("positions", MiddlegameCount, 1, MiddlegameCount)));
    }
    engine->selectiveSearch = selective;

    const BenchTotals totals = runBench(*engine, depth);
    const double seconds = static_cast<double>(totals.elapsedNs) / 1e9;
    std::printf("positions %zu depth %d\nnodes %llu\ntime %.3f s\nnps %.0f\n",
                BenchPositions.size(), depth, static_cast<unsigned long long>(totals.nodes),
                seconds, static_cast<double>(totals.nodes) / seconds);
    return 0;
}

int main(int argc, char** argv) {
    return quillorn::cli::runProgram(SearchBenchUsage, argc, argv, 1, measure);
}
