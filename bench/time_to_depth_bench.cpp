// Time to depth on real-game positions for 1, 2, 4 and 8 search threads
// (as many as the machine has), each position from a cleared table: the
// total wall time until the main thread completes the depth, and its ratio
// to the one-thread total. Usage: time_to_depth_bench [--depth D]
// [--threads N] [--positions K]
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/game_positions.h"
#include "engine/engine.h"
#include "eval/weights.h"
#include "search/driver.h"
#include "tools/cli/command_line.h"
#include "uci/commands.h"

const quillorn::cli::Usage TimeToDepthUsage{
    "time_to_depth_bench",
    "Searches real-game positions to a fixed depth with 1, 2, 4 and 8 threads (up to\n"
    "the machine's count) and prints each total time and its ratio to one thread.",
    {},
    {{"depth", "D", "search depth, 1..64 (default 13)"},
     {"threads", "N", "only this thread count, 1..256"},
     {"positions", "K", "only the first K positions (default all 42)"}}};

double secondsToDepth(quillorn::Engine& engine, int threads, int depth, std::size_t positions) {
    using namespace quillorn;
    setThreadCount(engine, threads);
    std::uint64_t totalNs = 0;
    for (std::size_t i = 0; i < positions; ++i) {
        std::istringstream command{std::string(bench::GamePositions[i])};
        positionCommand(engine, command);
        ucinewgameCommand(engine);
        engine.stopFlag.exchange(false);
        SearchLimits limits;
        limits.depthLimit = depth;
        const std::uint64_t start = nowNs();
        searchPosition(engine, limits, false);
        totalNs += nowNs() - start;
    }
    return static_cast<double>(totalNs) / 1e9;
}

int measure(const quillorn::cli::Arguments& args) {
    using namespace quillorn;
    const int depth = static_cast<int>(args.integer("depth", 13, 1, 64));
    const auto positions = static_cast<std::size_t>(
        args.integer("positions", bench::GamePositions.size(), 1, bench::GamePositions.size()));
    std::vector<int> counts;
    if (args.has("threads")) {
        counts.push_back(static_cast<int>(args.integer("threads", 1, 1, MaxThreads)));
    } else {
        const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        for (const int n : {1, 2, 4, 8}) {
            if (n <= cores) counts.push_back(n);
        }
    }
    loadWeights();
    auto engine = std::make_unique<Engine>();
    resizeTable(engine->table, DefaultTableEntries);

    std::printf("positions %zu depth %d\n", positions, depth);
    double oneThread = 0.0;
    for (const int threads : counts) {
        const double seconds = secondsToDepth(*engine, threads, depth, positions);
        if (threads == 1) oneThread = seconds;
        std::printf("threads %3d  time %8.3f s", threads, seconds);
        if (oneThread > 0.0) std::printf("  ratio to 1 thread %.3f", seconds / oneThread);
        std::printf("\n");
    }
    return 0;
}

int main(int argc, char** argv) {
    return quillorn::cli::runProgram(TimeToDepthUsage, argc, argv, 1, measure);
}
