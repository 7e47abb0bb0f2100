// Which self-play records are taken, the labels the self-play games give
// for nothing, and the head that trains on them beside the evaluation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "chess/chess.h"
#include "chess/side_to_move.h"
#include "eval/evaluate.h"
#include "eval/weights.h"
#include "tools/selfplay/data_file.h"
#include "tools/train/eval_trainer.h"
#include "tools/train/game_volatility.h"
#include "tools/train/position_selection.h"

namespace {

using namespace quillorn;
using namespace quillorn::train;
using selfplay::PackedPosition;

// Positions of random games from the start, every one quiet-flagged, game
// by game.
std::vector<PackedPosition> randomGamePositions(int games, int plies, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<PackedPosition> out;
    for (int g = 0; g < games; ++g) {
        chess::Board board;
        for (int ply = 0; ply < plies; ++ply) {
            chess::MoveList moves;
            generateLegalMoves(moves, board);
            if (moves.count == 0) break;
            PackedPosition p = selfplay::packPosition(board, 0, ply, true);
            p.game = static_cast<std::uint32_t>(g);
            out.push_back(p);
            chess::makeMove(board, moves.move(static_cast<std::uint32_t>(rng() % moves.count)));
        }
    }
    return out;
}

std::vector<float> loadedModel() {
    if (modelWeights() == nullptr) loadWeights();
    return {modelWeights(), modelWeights() + ModelFloats};
}

std::filesystem::path tempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("quillorn-" + name + "-" + std::to_string(::getpid()));
}

// Shards split one selection (every K-th quiet record over the files in
// order, at most `limit` in all) without overlap or gaps.
TEST(PositionSelection, ShardsSplitTheSelection) {
    std::vector<PackedPosition> records = randomGamePositions(4, 40, 1);
    for (std::size_t i = 0; i < records.size(); i += 3) records[i].info &= ~(1 << 11);
    const auto first = tempPath("volatility-a.bin");
    const auto second = tempPath("volatility-b.bin");
    const std::size_t half = records.size() / 2;
    std::ofstream(first, std::ios::binary)
        .write(reinterpret_cast<const char*>(records.data()), half * sizeof(PackedPosition));
    std::ofstream(second, std::ios::binary)
        .write(reinterpret_cast<const char*>(records.data() + half),
               (records.size() - half) * sizeof(PackedPosition));
    std::vector<PackedPosition> quiet;
    for (const auto& r : records) {
        if (selfplay::isQuiet(r)) quiet.push_back(r);
    }
    const auto key = [](const PackedPosition& p) { return std::make_pair(p.game, p.info); };
    for (const std::uint64_t limit : {0, 7}) {
        std::vector<std::pair<std::uint32_t, std::uint16_t>> expected;
        for (std::size_t i = 0; i < quiet.size(); i += 3) {
            if (limit == 0 || expected.size() < limit) expected.push_back(key(quiet[i]));
        }
        std::vector<std::pair<std::uint32_t, std::uint16_t>> joined(expected.size());
        for (int shard = 0; shard < 3; ++shard) {
            const auto part = selectPositions({first, second}, {3, limit, shard, 3});
            for (std::size_t k = 0; k < part.size(); ++k) joined.at(k * 3 + shard) = key(part[k]);
        }
        EXPECT_EQ(joined, expected) << "limit " << limit;
    }
    std::filesystem::remove(first);
    std::filesystem::remove(second);
}

TEST(GameVolatility, TargetIsTheLogMeanMoveOfTheGamesLaterScores) {
    struct Case {
        std::array<int, 5> scores;  // plies t .. t + 4, each from its side to move's view
        GameVolatility settings;
        double meanMove;
    };
    const Case cases[] = {
        // t + 2 and t + 4: |40 - 10|, |-50 - 10|.
        {{10, 30, 40, 50, -50}, {2, false}, 45},
        // Every ply, the odd ones turned to t's side: |-30 - 10|, 30, |-50 - 10|, 60.
        {{10, 30, 40, 50, -50}, {2, true}, 47.5},
        // K = 1 looks two plies ahead only.
        {{10, 30, 40, 50, -50}, {1, false}, 30},
        // Scores clip to +-1000, mates (3000) among them: 0, |-1000 - 1000|.
        {{3000, 0, 1200, 0, -3000}, {2, false}, 1000},
    };
    for (const Case& c : cases) {
        std::array<PackedPosition, 5> game{};
        for (int j = 0; j < 5; ++j) game[j].score = static_cast<std::int16_t>(c.scores[j]);
        EXPECT_NEAR(gameVolatilityTarget(game.data(), c.settings), std::log1p(c.meanMove / 16),
                    1e-6)
            << c.meanMove;
    }
}

// A quiet record is labelled only when 2K plies of its own game follow it,
// and held out with its game as the evaluation holds it out.
TEST(GameVolatility, LabelsQuietRecordsWithTheirGamesLaterPlies) {
    std::vector<PackedPosition> records = randomGamePositions(40, 12, 5);
    ASSERT_EQ(records.size(), 40u * 12);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].score = static_cast<std::int16_t>(i);
    records[3].info &= ~(1 << 11);        // game 0, ply 3: not quiet
    records.erase(records.begin() + 17);  // game 1 misses ply 5
    const GameVolatility settings{2, false};
    VolatilitySplit split;
    addGameVolatilitySamples(records, settings, split);

    std::vector<std::pair<std::uint32_t, int>> labelled;
    std::set<std::uint32_t> heldOut;
    for (const auto* part : {&split.train, &split.validation}) {
        for (const VolatilitySample& s : *part) {
            labelled.emplace_back(s.position.game, selfplay::plyOf(s.position));
            if (part == &split.validation) heldOut.insert(s.position.game);
            // Four plies of one game later the score is 4 records on: |4|.
            EXPECT_NEAR(s.target, std::log1p(3.0 / 16), 1e-6);
        }
    }
    std::sort(labelled.begin(), labelled.end());
    std::vector<std::pair<std::uint32_t, int>> expected;
    for (std::uint32_t g = 0; g < 40; ++g) {
        for (int ply = 0; ply < 8; ++ply) {
            const bool skipped = (g == 0 && ply == 3) || (g == 1 && ply != 0 && ply < 6);
            if (!skipped) expected.emplace_back(g, ply);
        }
    }
    EXPECT_EQ(labelled, expected);

    std::set<std::uint32_t> evalHeldOut;
    for (const EvalSample& s : makeEvalSamples(records, TargetSettings{}).validation) {
        evalHeldOut.insert(s.position.game);
    }
    EXPECT_FALSE(evalHeldOut.empty());
    EXPECT_EQ(heldOut, evalHeldOut);
}

// The head reads the latent exactly as the engine builds it.
TEST(VolatilityHead, ReadsTheEnginesLatent) {
    const EvalNetwork network = networkFromBlock(loadedModel());
    for (const PackedPosition& p : randomGamePositions(1, 30, 2)) {
        const chess::Board board(fenOfRecord(p));
        Accumulator slot;
        buildAccumulator(slot, board);
        float engine[LatentSize];
        float trainer[LatentSize];
        clippedInput(slot, board.sideToMove, engine);
        clippedLatent(network, p, trainer);
        for (int i = 0; i < LatentSize; ++i) ASSERT_NEAR(trainer[i], engine[i], 1e-5) << i;
    }
}

struct HeadRun {
    EvalNetwork network;
    VolatilityFit start;  // of the constant forecast
    std::vector<EpochReport> epochs;
};

// A few epochs on random-game positions with a planted volatility target:
// a sum over the pieces of a random value per piece and square, which the
// first layer can carry exactly and the trained latent only in part.
HeadRun trainWithHead(float weight, bool withHead) {
    const auto records = randomGamePositions(60, 50, 3);
    EvalSampleSplit split = makeEvalSamples(records, TargetSettings{});
    std::mt19937_64 rng(9);
    std::array<float, 12 * 64> planted;
    for (float& v : planted) v = rng() % 2 == 0 ? 0.1f : -0.1f;
    VolatilityTraining volatility;
    VolatilitySplit labelled;
    for (const PackedPosition& p : randomGamePositions(400, 60, 4)) {
        const auto mailbox = selfplay::unpackMailbox(p);
        float target = 0.5f;
        for (int sq = 0; sq < 64; ++sq) {
            if (mailbox[sq] != chess::NoPiece) target += planted[mailbox[sq] * 64 + sq];
        }
        (p.game % 5 == 0 ? labelled.validation : labelled.train).push_back({p, target});
    }
    volatility.train = labelled.train;
    volatility.validation = labelled.validation;
    volatility.weight = weight;
    volatility.batchSize = 256;
    volatility.head.bias = static_cast<float>(meanTarget(volatility.train));

    HeadRun run{networkFromBlock(loadedModel()), {}, {}};
    run.start = measureVolatility(run.network, volatility.head, volatility.validation, 2);
    EvalTrainSettings settings;
    settings.epochs = 6;
    settings.batchSize = 128;
    settings.threads = 2;
    settings.learningRate = 1e-3f;
    settings.learningRateDecay = 1.0f;
    trainEval(
        run.network, split.train, split.validation, settings,
        [&](const EpochReport& r) { run.epochs.push_back(r); }, withHead ? &volatility : nullptr);
    return run;
}

TEST(VolatilityHead, LearnsAPlantedSignalAndLeavesTheNetworkAloneAtWeightZero) {
    const HeadRun plain = trainWithHead(0.0f, false);
    const HeadRun headOnly = trainWithHead(0.0f, true);
    const HeadRun shaped = trainWithHead(1.0f, true);
    EXPECT_EQ(plain.network.featureWeights, headOnly.network.featureWeights);
    EXPECT_EQ(plain.network.featureBias, headOnly.network.featureBias);
    EXPECT_EQ(plain.network.outputWeights, headOnly.network.outputWeights);
    EXPECT_NE(plain.network.featureWeights, shaped.network.featureWeights);

    // Both heads learn; the one whose gradient shapes the first layer reads
    // the signal better than the network's own latent lets the other.
    for (const HeadRun* run : {&headOnly, &shaped}) {
        const auto& first = run->epochs.front().volatilityValidation;
        const auto& last = run->epochs.back().volatilityValidation;
        EXPECT_LT(last.loss, 0.9 * run->start.loss);
        EXPECT_LT(last.loss, first.loss);
        EXPECT_GT(last.correlation, first.correlation);
    }
    EXPECT_LT(shaped.epochs.back().volatilityValidation.loss,
              0.8 * headOnly.epochs.back().volatilityValidation.loss);
}

}  // namespace
