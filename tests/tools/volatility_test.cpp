// The volatility labeller's file and search, the labels the self-play games
// give for nothing, and the head that trains on them beside the evaluation.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>

#include "chess/chess.h"
#include "engine/rules.h"
#include "eval/evaluate.h"
#include "eval/weights.h"
#include "tools/selfplay/data_file.h"
#include "tools/train/eval_trainer.h"
#include "tools/train/game_volatility.h"
#include "tools/train/volatility_file.h"
#include "tools/train/volatility_label.h"
#include "tools/train/window_labels.h"

namespace {

using namespace quillorn;
using namespace quillorn::train;
using selfplay::PackedPosition;

std::vector<float> loadedModel() {
    if (modelWeights() == nullptr) loadWeights();
    return {modelWeights(), modelWeights() + ModelFloats};
}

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

std::filesystem::path tempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("quillorn-" + name + "-" + std::to_string(::getpid()));
}

TEST(VolatilityLabel, SearchesEveryDepthAndTheFileRoundTrips) {
    loadedModel();
    // White mates in one: Qg7, covered by the f6 pawn.
    chess::Board board("6k1/5p2/5PpQ/8/8/8/8/6K1 w - - 0 1");
    const PackedPosition p = selfplay::packPosition(board, 0, 30, true);
    EXPECT_EQ(fenOfRecord(p), "6k1/5p2/5PpQ/8/8/8/8/6K1 w - - 0 1");
    auto engine = std::make_unique<Engine>();
    resizeTable(engine->table, 1u << 14);
    VolatilityRecord record;
    EXPECT_GT(labelPosition(*engine, p, 4, record), 0u);
    EXPECT_EQ(std::memcmp(&record.position, &p, sizeof p), 0);
    for (int d = 1; d <= 4; ++d) EXPECT_EQ(record.scores[d - 1], 29999) << d;  // mate at ply 1
    for (int d = 5; d <= MaxLabelDepth; ++d) EXPECT_EQ(record.scores[d - 1], UnfinishedScore);

    const auto path = tempPath("volatility-file");
    std::filesystem::remove(path);
    const auto header = makeVolatilityHeader(4, 20, 1, 3, blockHash(loadedModel()));
    EXPECT_TRUE(resumeVolatilityFile(path, header).empty());
    appendVolatilityRecord(path, record);
    appendVolatilityRecord(path, record);
    std::ofstream(path, std::ios::binary | std::ios::app) << "torn";
    const auto kept = resumeVolatilityFile(path, header);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(std::memcmp(&kept[1], &record, sizeof record), 0);
    EXPECT_EQ(std::filesystem::file_size(path), sizeof header + 2 * sizeof record);

    std::vector<float> otherModel = loadedModel();
    otherModel[5] += 1.0f;
    const std::pair<VolatilityHeader, const char*> others[] = {
        {makeVolatilityHeader(5, 20, 1, 3, header.modelHash), "depth 4 (wanted 5)"},
        {makeVolatilityHeader(4, 10, 1, 3, header.modelHash), "every 20 (wanted 10)"},
        {makeVolatilityHeader(4, 20, 0, 3, header.modelHash), "shard 1/3 (wanted 0/3)"},
        {makeVolatilityHeader(4, 20, 1, 3, blockHash(otherModel)), "another model block"},
    };
    for (const auto& [other, message] : others) {
        try {
            resumeVolatilityFile(path, other);
            ADD_FAILURE() << "resumed a file with other settings: " << message;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(readVolatilityFile(path).records.size(), 2u);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a label file, not at all..";
    EXPECT_THROW(readVolatilityFile(path), std::runtime_error);
    std::filesystem::remove(path);
}

// Shards split one selection (every K-th quiet record over the files in
// order, at most `limit` in all) without overlap or gaps.
TEST(VolatilityLabel, ShardsSplitTheSelection) {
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

TEST(VolatilityHead, TargetIsTheLogMeanMoveFromDepthFour) {
    VolatilityRecord r{};
    const std::int16_t scores[] = {10, 50, -20, 30, 62, 30, 30, 30, 30};
    std::copy(std::begin(scores), std::end(scores), r.scores);
    // Depths 4..9 move by |30 - -20|, |62 - 30|, |30 - 62|, 0, 0, 0: 114 / 6 cp.
    EXPECT_NEAR(volatilityTarget(r, 9), std::log1p(19.0 / 16), 1e-6);
    // A mate counts as 1000: (50 + |1000 - 30|) / 2 to depth 5.
    r.scores[4] = 29995;
    EXPECT_NEAR(volatilityTarget(r, 5), std::log1p(510.0 / 16), 1e-5);
    // A record missing a score up to the depth asked for is left out.
    std::fill(r.scores + 9, r.scores + MaxLabelDepth, UnfinishedScore);
    VolatilitySplit split;
    addVolatilitySamples({r}, 9, split);
    addVolatilitySamples({r}, 10, split);
    EXPECT_EQ(split.train.size() + split.validation.size(), 1u);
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

// Labels of the window's own outcome: the target must come from the node
// counts of the right windows, and the positions of held-out games must never
// reach the head's training set.
TEST(WindowLabels, TargetReadsTheNamedWindowsAndHeldOutGamesOnlyValidate) {
    const auto dir = tempPath("window-labels");
    std::filesystem::create_directories(dir);
    const std::array<std::string, 3> fens = {
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
        "8/3k1p2/3PpBp1/4P3/3K4/8/3b4/8 b - - 0 1",
        "r3k2r/ppp2ppp/8/8/8/8/PPP2PPP/R3K2R w KQkq - 0 1"};
    std::uint32_t heldOut = 0;
    while (!isHeldOutGame(heldOut)) ++heldOut;
    std::uint32_t kept = heldOut + 1;
    while (isHeldOutGame(kept)) ++kept;
    const std::array<std::uint32_t, 3> games = {kept, heldOut, kept};
    // nodes[window][position]: every count different, so a swapped column shows.
    const std::array<std::array<double, 3>, 3> nodes = {
        {{1000, 5000, 9000}, {2000, 3000, 7000}, {4000, 6000, 8000}}};
    {
        std::ofstream fen(dir / "s.fen");
        std::ofstream ids(dir / "s.games");
        for (int i = 0; i < 3; ++i) {
            fen << fens[i] << "\n";
            ids << games[i] << "\n";
        }
        for (int w = 0; w < 3; ++w) {
            std::ofstream csv(dir / ("n-" + std::to_string(20 * (w + 1)) + ".csv"));
            for (int i = 0; i < 3; ++i) {
                csv << i << ',' << 20 * (w + 1) << ",8,1," << nodes[w][i] << "\n";
            }
        }
    }
    const std::string fenPath = (dir / "s.fen").string();
    const std::string prefix = (dir / "n").string();

    struct TargetCase {
        const char* text;
        int numerator, denominator;  // window indices
    };
    for (const TargetCase& c :
         {TargetCase{"20/60", 0, 2}, TargetCase{"40/60", 1, 2}, TargetCase{"20/40", 0, 1}}) {
        VolatilitySplit split;
        addWindowLabelSamples(fenPath, prefix, parseWindowLabelTarget(c.text), split);
        ASSERT_EQ(split.train.size(), 2u) << c.text;
        ASSERT_EQ(split.validation.size(), 1u) << c.text;
        const std::array<const VolatilitySample*, 3> byPosition = {
            &split.train[0], &split.validation[0], &split.train[1]};
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(byPosition[i]->target,
                            std::log(nodes[c.numerator][i] / nodes[c.denominator][i]))
                << c.text << " position " << i;
            EXPECT_EQ(byPosition[i]->position.game, games[i]);
            chess::Board board;
            ASSERT_TRUE(chess::setFen(board, fens[i]));
            EXPECT_EQ(byPosition[i]->position.occupancy, board.occupied()) << i;
            EXPECT_EQ(selfplay::sideToMoveOf(byPosition[i]->position),
                      board.sideToMove == chess::White ? 0 : 1);
        }
    }

    // Without game ids nothing is known to be held out: every position trains.
    std::filesystem::remove(dir / "s.games");
    VolatilitySplit untagged;
    addWindowLabelSamples(fenPath, prefix, WindowLabelTarget{}, untagged);
    EXPECT_EQ(untagged.train.size(), 3u);
    EXPECT_TRUE(untagged.validation.empty());

    // A games file that does not match the positions is refused, not misaligned.
    std::ofstream(dir / "s.games") << kept << "\n";
    VolatilitySplit mismatched;
    EXPECT_THROW(addWindowLabelSamples(fenPath, prefix, WindowLabelTarget{}, mismatched),
                 std::runtime_error);
    for (const char* bad : {"20/20", "30/60", "60"}) {
        EXPECT_THROW(parseWindowLabelTarget(bad), std::invalid_argument) << bad;
    }
    std::filesystem::remove_all(dir);
}
