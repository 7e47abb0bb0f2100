#include <sstream>
#include <string>

#include "search/bench_positions.h"
#include "search/driver.h"
#include "search/output.h"
#include "uci/commands.h"

namespace quillorn {

BenchTotals runBench(Engine& engine, int depth) {
    BenchTotals totals;
    const std::uint64_t start = nowNs();
    for (const BenchPosition& position : BenchPositions) {
        std::istringstream command(positionArguments(position));
        positionCommand(engine, command);
        ucinewgameCommand(engine);
        engine.stopFlag.exchange(false);
        SearchLimits limits;
        limits.depthLimit = depth;
        searchPosition(engine, limits, false);
        totals.nodes += engine.mainThread.counters.nodes;
    }
    totals.elapsedNs = nowNs() - start;
    return totals;
}

int benchCommand(Engine& engine) {
    const auto nps = [](const BenchTotals& totals) {
        const std::uint64_t ns = totals.elapsedNs > 0 ? totals.elapsedNs : 1;
        return static_cast<std::uint64_t>(static_cast<double>(totals.nodes) * 1e9 /
                                          static_cast<double>(ns));
    };
    engine.selectiveSearch = true;
    const BenchTotals selective = runBench(engine, SelectiveBenchDepth);
    engine.selectiveSearch = false;
    const BenchTotals totals = runBench(engine, BenchDepth);
    // The default signature stays the last line, in the form clients parse;
    // the selective line has no number before "nodes" or "nps", so that a
    // client's pattern for that line never takes it.
    writeOutput("selective search: depth " + std::to_string(SelectiveBenchDepth) + ", nodes " +
                std::to_string(selective.nodes) + ", nps " + std::to_string(nps(selective)) + "\n" +
                std::to_string(totals.nodes) + " nodes " + std::to_string(nps(totals)) + " nps\n");
    return 0;
}

}  // namespace quillorn
