// Costs of the evaluation hot paths: incremental accumulator updates, the
// network output head and a full rebuild, for the first network and for the
// selective search's integer one (whatever block the build embeds: the cost
// does not depend on the weights).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string_view>

#include "chess/chess.h"
#include "eval/evaluate.h"
#include "eval/selective_evaluate.h"
#include "eval/weights.h"

namespace {

using namespace quillorn;

constexpr const char* Kiwipete =
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

struct Position {
    chess::Board board;
    Accumulator parent;
    Accumulator child;

    explicit Position(const char* fen) : board(fen) {
        if (modelWeights() == nullptr) loadWeights();
        buildAccumulator(parent, board);
    }
};

void updateFor(benchmark::State& state, const char* uci) {
    auto p = std::make_unique<Position>(Kiwipete);
    const chess::Move m = chess::parseUciMove(p->board, uci);
    for (auto _ : state) {
        updateAccumulator(p->child, p->parent, p->board, m);
        benchmark::DoNotOptimize(p->child);
        benchmark::ClobberMemory();
    }
}

void BM_UpdateQuiet(benchmark::State& state) {
    updateFor(state, "c3b5");
}
void BM_UpdateCapture(benchmark::State& state) {
    updateFor(state, "d5e6");
}
void BM_UpdateCastling(benchmark::State& state) {
    updateFor(state, "e1g1");
}

void networkScoreWith(benchmark::State& state, int (*score)(const Accumulator&, int)) {
    auto p = std::make_unique<Position>(Kiwipete);
    for (auto _ : state) {
        benchmark::DoNotOptimize(p->parent);
        benchmark::DoNotOptimize(score(p->parent, chess::White));
    }
}

void BM_NetworkScore(benchmark::State& state) {
    networkScoreWith(state, networkScore);
}
void BM_NetworkScoreScalar(benchmark::State& state) {
    networkScoreWith(state, networkScoreScalar);
}

void BM_Evaluate(benchmark::State& state) {
    if (modelWeights() == nullptr) loadWeights();
    const chess::Board board(Kiwipete);
    Accumulator slot;
    buildAccumulator(slot, board);
    for (auto _ : state) {
        benchmark::DoNotOptimize(slot);
        benchmark::DoNotOptimize(evaluate(slot, board));
    }
}

void BM_BuildAccumulator(benchmark::State& state) {
    auto p = std::make_unique<Position>(Kiwipete);
    for (auto _ : state) {
        buildAccumulator(p->child, p->board);
        benchmark::DoNotOptimize(p->child);
        benchmark::ClobberMemory();
    }
}

struct SelectivePosition {
    chess::Board board;
    SelectiveAccumulator parent;
    SelectiveAccumulator child;

    explicit SelectivePosition(const char* fen) : board(fen) {
        if (modelWeights() == nullptr) loadWeights();
        buildSelectiveAccumulator(parent, board, selectiveWeights());
    }
};

void selectiveUpdateFor(benchmark::State& state, const char* uci) {
    auto p = std::make_unique<SelectivePosition>(Kiwipete);
    const chess::Move m = chess::parseUciMove(p->board, uci);
    const AccumulatorChange change = accumulatorChange(p->board, m);
    for (auto _ : state) {
        applySelectiveChange(p->child, p->parent, change, p->board, selectiveWeights());
        benchmark::DoNotOptimize(p->child);
        benchmark::ClobberMemory();
    }
}

void BM_SelectiveUpdateQuiet(benchmark::State& state) {
    selectiveUpdateFor(state, "c3b5");
}
void BM_SelectiveUpdateCapture(benchmark::State& state) {
    selectiveUpdateFor(state, "d5e6");
}
void BM_SelectiveUpdateCastling(benchmark::State& state) {
    selectiveUpdateFor(state, "e1g1");
}

void selectiveScoreWith(benchmark::State& state, SelectiveKernel kernel) {
    auto p = std::make_unique<SelectivePosition>(Kiwipete);
    const int pieces = chess::popCount(p->board.occupied());
    for (auto _ : state) {
        benchmark::DoNotOptimize(p->parent);
        benchmark::DoNotOptimize(
            selectiveNetworkScore(p->parent, chess::White, pieces, selectiveWeights(), kernel));
    }
}

void BM_SelectiveScore(benchmark::State& state) {
    selectiveScoreWith(state, SelectiveKernel::Vector);
}
void BM_SelectiveScoreScalar(benchmark::State& state) {
    selectiveScoreWith(state, SelectiveKernel::Scalar);
}

void BM_SelectiveBuild(benchmark::State& state) {
    auto p = std::make_unique<SelectivePosition>(Kiwipete);
    for (auto _ : state) {
        buildSelectiveAccumulator(p->child, p->board, selectiveWeights());
        benchmark::DoNotOptimize(p->child);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_UpdateQuiet);
BENCHMARK(BM_UpdateCapture);
BENCHMARK(BM_UpdateCastling);
BENCHMARK(BM_NetworkScore);
BENCHMARK(BM_NetworkScoreScalar);
BENCHMARK(BM_Evaluate);
BENCHMARK(BM_BuildAccumulator);
BENCHMARK(BM_SelectiveUpdateQuiet);
BENCHMARK(BM_SelectiveUpdateCapture);
BENCHMARK(BM_SelectiveUpdateCastling);
BENCHMARK(BM_SelectiveScore);
BENCHMARK(BM_SelectiveScoreScalar);
BENCHMARK(BM_SelectiveBuild);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg != "--help" && arg != "-h") continue;
        std::printf(
            "usage: eval_gbench [Google Benchmark flags]\n\n"
            "Times the evaluation hot paths on Kiwipete: incremental accumulator updates\n"
            "(quiet move, capture, castling), the network score (vector and scalar code),\n"
            "the whole static evaluation and a full accumulator rebuild; then the same for\n"
            "the selective search's integer network (BM_Selective*).\n\n"
            "The library's flags (for example --benchmark_filter=REGEX):\n\n");
        std::fflush(stdout);
        char help[] = "--help";
        char* helpArgv[] = {argv[0], help, nullptr};
        int helpArgc = 2;
        benchmark::Initialize(&helpArgc, helpArgv);  // prints the flags and exits
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
