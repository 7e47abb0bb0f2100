// Measures how long a running search takes to decide its move (the moment
// bestmove is written) after the stop flag is set, over several positions
// and search lengths. Prints each figure and the worst one.
// Usage: stop_latency_bench [--threads N] [--selective 0|1]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "eval/weights.h"
#include "search/bench_positions.h"
#include "search/driver.h"
#include "tools/cli/command_line.h"
#include "uci/commands.h"

const quillorn::cli::Usage StopLatencyUsage{
    "stop_latency_bench",
    "Sets the stop flag during searches of several lengths and prints how long each\n"
    "search takes to decide its move, and the worst time.",
    {},
    {{"threads", "N", "search threads, 1..256 (default 1)"},
     {"selective", "0|1", "1 runs the Selective Search option's search (default 0)"}}};

int measure(const quillorn::cli::Arguments& args) {
    using namespace quillorn;
    loadWeights();
    auto engine = std::make_unique<Engine>();
    resizeTable(engine->table, DefaultTableEntries);
    const int threads = static_cast<int>(args.integer("threads", 1, 1, MaxThreads));
    setThreadCount(*engine, threads);
    engine->selectiveSearch = args.integer("selective", 0, 0, 1) == 1;
    std::printf("threads %d selective %d\n", threads, engine->selectiveSearch ? 1 : 0);

    double worstMs = 0.0;
    for (const int runMs : {5, 50, 300, 1500}) {
        for (std::size_t i = 0; i < BenchPositions.size(); i += 10) {
            const BenchPosition& p = BenchPositions[i];
            std::istringstream command(positionArguments(p));
            positionCommand(*engine, command);
            engine->stopFlag.exchange(false);
            std::uint64_t decidedNs = 0;
            std::thread search(
                [&] { decidedNs = searchPosition(*engine, SearchLimits{}, false).decidedNs; });
            std::this_thread::sleep_for(std::chrono::milliseconds(runMs));
            const std::uint64_t stopNs = nowNs();
            engine->stopFlag.exchange(true);
            search.join();
            const double latencyMs = static_cast<double>(decidedNs - stopNs) / 1e6;
            worstMs = std::max(worstMs, latencyMs);
            std::printf("run %4d ms  position %2zu  stop latency %.3f ms\n", runMs, i, latencyMs);
        }
    }
    std::printf("worst stop latency %.3f ms\n", worstMs);
    return 0;
}

int main(int argc, char** argv) {
    return quillorn::cli::runProgram(StopLatencyUsage, argc, argv, 1, measure);
}
