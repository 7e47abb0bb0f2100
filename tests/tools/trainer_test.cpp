#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "chess/chess.h"
#include "engine/engine.h"
#include "eval/weights.h"
#include "tools/selfplay/block_file.h"
#include "tools/selfplay/data_file.h"
#include "tools/selfplay/self_play_game.h"
#include "tools/train/concept_targets.h"
#include "tools/train/eval_trainer.h"
#include "tools/train/network_check.h"
#include "tools/train/predictor_trainer.h"

namespace {

using namespace quillorn;
using namespace quillorn::train;
using selfplay::PackedPosition;

std::vector<float> embeddedModel() {
    const auto bytes = embeddedModelBlock();
    std::vector<float> block(bytes.size() / 4);
    std::memcpy(block.data(), bytes.data(), block.size() * 4);
    return block;
}

std::vector<float> embeddedPredictor() {
    const auto bytes = embeddedPredictorBlock();
    std::vector<float> block(bytes.size() / 4);
    std::memcpy(block.data(), bytes.data(), block.size() * 4);
    return block;
}

// Tests that swap candidate blocks into the engine's buffers put the embedded
// ones back afterwards.
class Trainer : public ::testing::Test {
  protected:
    void SetUp() override {
        if (modelWeights() == nullptr) loadWeights();
    }
    void TearDown() override {
        selfplay::installModel(embeddedModel());
        selfplay::installPredictor(embeddedPredictor());
    }

    // A small self-play set from the embedded networks.
    static std::vector<PackedPosition> selfPlay(int games, std::uint64_t nodes) {
        auto engine = std::make_unique<Engine>();
        resizeTable(engine->table, 1u << 14);
        selfplay::GameSettings settings;
        settings.nodesPerMove = nodes;
        settings.openingNodes = 200;
        settings.maxPlies = 140;
        settings.seed = 7;
        std::vector<PackedPosition> records;
        for (int id = 0; id < games; ++id) {
            const auto game = selfplay::playGame(*engine, settings, static_cast<std::uint32_t>(id));
            records.insert(records.end(), game.begin(), game.end());
        }
        return records;
    }
};

TEST(TrainingRecord, PacksEveryPieceAndTheFieldsOfAPosition) {
    chess::Board board("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1");
    PackedPosition p = selfplay::packPosition(board, -31000, 77, true);
    selfplay::setResult(p, selfplay::GameResult::WhiteWins);

    EXPECT_EQ(selfplay::unpackMailbox(p), std::to_array(board.mailbox));
    EXPECT_EQ(p.score, -selfplay::ScoreCap);
    EXPECT_EQ(selfplay::plyOf(p), 77);
    EXPECT_EQ(selfplay::sideToMoveOf(p), 1);
    EXPECT_TRUE(selfplay::isQuiet(p));
    EXPECT_EQ(selfplay::resultForSideToMove(p), 0.0f);  // black to move, white won

    chess::Board copy;
    selfplay::unpackToBoard(p, copy);
    EXPECT_EQ(std::to_array(copy.mailbox), std::to_array(board.mailbox));
    EXPECT_EQ(copy.occupied(), board.occupied());
    EXPECT_EQ(copy.sideToMove, 1);
}

TEST(TrainingRecord, ResumeDropsATornRecordAndTheLastGame) {
    const auto path = std::filesystem::temp_directory_path() / "quillorn_resume_test.bin";
    std::filesystem::remove(path);
    chess::Board board;
    std::vector<PackedPosition> game0(3, selfplay::packPosition(board, 0, 8, true));
    std::vector<PackedPosition> game5(2, selfplay::packPosition(board, 0, 8, true));
    for (auto& r : game5) r.game = 5;
    {
        selfplay::DataWriter writer;
        selfplay::openWriter(writer, path);
        selfplay::writeGame(writer, game0);
        selfplay::writeGame(writer, game5);
        selfplay::closeWriter(writer);
        std::ofstream(path, std::ios::binary | std::ios::app) << "torn";
    }
    const auto done = selfplay::resumeDataFile(path);
    EXPECT_EQ(done.size(), 1u);
    EXPECT_EQ(done.count(0), 1u);
    EXPECT_EQ(selfplay::readRecords(path).size(), 3u);
    std::filesystem::remove(path);
}

struct ConceptCase {
    const char* fen;
    int colour;
    std::array<float, 4> expected;  // material, king danger, passed pawns, mobility
};

TEST(ConceptTargets, MeasureMaterialDangerPassersAndMobility) {
    const ConceptCase cases[] = {
        // Full material is 40 pawns; only the knights move, four squares. King
        // danger: the enemy's knights, bishops, rooks and queen on the board
        // (8) and the king on the e-file (2).
        {chess::StartFen.data(), 0, {1.0f, 10.0f / 24, 0.0f, 4.0f / 60}},
        {chess::StartFen.data(), 1, {1.0f, 10.0f / 24, 0.0f, 4.0f / 60}},
        // White passers on a7 (five ranks advanced: 25) and d5 (9); b2 has not
        // advanced; h2 faces g7 on the next file, so neither of those two counts.
        {"4k3/P5p1/8/3P4/8/8/1P5P/4K3 w - - 0 1", 0, {0.1f, 2.0f / 24, 34.0f / 36, 0.0f}},
        {"4k3/P5p1/8/3P4/8/8/1P5P/4K3 w - - 0 1", 1, {0.025f, 2.0f / 24, 0.0f, 0.0f}},
        // A castled king without its three shield pawns (6), an enemy queen in
        // its half (7) hitting five squares of its zone (12.5): beyond the cap.
        {"6k1/8/8/8/8/8/6q1/6K1 w - - 0 1", 0, {0.0f, 1.0f, 0.0f, 0.0f}},
        // Two shield pawns missing (4), a knight in this half (2) hitting g1
        // and h2 (2).
        {"6k1/8/8/8/8/5n2/5P2/6K1 w - - 0 1", 0, {0.025f, 8.0f / 24, 0.0f, 0.0f}},
        // The king walked up to e4 (9, centre file 2); an enemy rook on d5,
        // just outside this half (1), hits d4, d3, e5 and f5 of its zone (6).
        {"4k3/8/8/3r4/4K3/8/8/8 w - - 0 1", 0, {0.0f, 18.0f / 24, 0.0f, 0.0f}},
    };
    for (const ConceptCase& c : cases) {
        chess::Board board(c.fen);
        const auto got = conceptTargets(std::to_array(board.mailbox), board.occupied(), c.colour);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(got[i], c.expected[i], 1e-6) << c.fen << " concept " << i;
        }
    }
}

TEST(EvalSamples, KeepEachQuietPositionOnceItsFirstRecord) {
    chess::Board board;
    const auto record = [&](int side, bool quiet, std::uint32_t game, int score) {
        board.sideToMove = static_cast<std::uint8_t>(side);
        PackedPosition p = selfplay::packPosition(board, score, 8, quiet);
        p.game = game;
        return p;
    };
    const std::vector<PackedPosition> records = {
        record(0, true, 1, 50),   // kept
        record(0, false, 2, 0),   // not quiet: never a sample
        record(0, true, 3, -70),  // repeat of game 1's position
        record(1, true, 3, 20),   // same pieces, other side to move: a new position
        record(1, true, 4, 20),   // repeat
    };
    const EvalSampleSplit split = makeEvalSamples(records, TargetSettings{});
    EXPECT_EQ(split.duplicates, 2u);
    std::vector<EvalSample> all = split.train;
    all.insert(all.end(), split.validation.begin(), split.validation.end());
    ASSERT_EQ(all.size(), 2u);
    std::vector<std::uint32_t> games;
    for (const EvalSample& s : all) games.push_back(s.position.game);
    std::sort(games.begin(), games.end());
    EXPECT_EQ(games, (std::vector<std::uint32_t>{1, 3}));
}

TEST(EvalNetwork, WrittenBlocksCarryEveryTellingValue) {
    EvalNetwork network = networkFromBlock(embeddedModel());
    std::fill(network.featureWeights.begin(), network.featureWeights.begin() + HiddenSize, 0.0f);
    network.outputWeights[3] = 100.0f;  // out of range: the block must not carry it
    const std::vector<float> block = blockFromNetwork(networkFromBlock(blockFromNetwork(network)));

    ASSERT_EQ(block.size(), ModelFloats);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(block[OutputBiasOffset]), 0x3E55EC34u);
    for (int c = 0; c < ConceptCount; ++c) {
        for (int h = 0; h < ConceptHeadCount; ++h) {
            EXPECT_EQ(block[conceptBiasOffset(c, h)], 0.0f);
            for (int k = 0; k < LatentSize; ++k) {
                const float expected = k == h * HiddenSize + FirstConceptUnit + c ? 1.0f : 0.0f;
                ASSERT_EQ(block[conceptHeadOffset(c, h) + k], expected)
                    << c << ' ' << h << ' ' << k;
            }
        }
    }
    for (int row = 0; row < FeatureCount; ++row) {
        const float* first = block.data() + row * HiddenSize;
        EXPECT_TRUE(std::any_of(first, first + HiddenSize, [](float v) { return v != 0.0f; }))
            << row;
    }
    EXPECT_LE(block[OutputWeightsOffset + 3], OutputWeightRange.hi);
}

// The small configuration CI trains: a few hundred steps on a tiny self-play
// set must lower both losses, and the engine must score the result as the
// trainer does.
TEST_F(Trainer, TinyRunLowersTheLossesAndMatchesTheEngine) {
    const auto records = selfPlay(30, 300);
    EvalSampleSplit split = makeEvalSamples(records, TargetSettings{});
    ASSERT_GT(split.train.size(), 300u);

    EvalNetwork network = networkFromBlock(embeddedModel());
    EvalTrainSettings settings;
    settings.epochs = 25;
    settings.batchSize = 64;
    settings.threads = 2;
    settings.learningRate = 2e-3f;
    settings.learningRateDecay = 1.0f;
    const EvalLoss before = measureEvalLoss(network, split.train, settings);
    int epochs = 0;
    trainEval(network, split.train, split.validation, settings,
              [&](const EpochReport&) { ++epochs; });
    const EvalLoss after = measureEvalLoss(network, split.train, settings);
    EXPECT_EQ(epochs, 25);
    EXPECT_LT(after.evaluation, before.evaluation);
    EXPECT_LT(after.concepts, 0.5 * before.concepts);

    selfplay::installModel(blockFromNetwork(network));
    const EngineAgreement agreement = compareWithEngine(network, split.train, 500);
    EXPECT_EQ(agreement.positions, 500);
    EXPECT_LE(agreement.maxDifferenceCp, 1);

    LatentPairSplit pairs = makeLatentPairs(records);
    ASSERT_GT(pairs.train.size(), 300u);
    PredictorTrainSettings predictorSettings;
    predictorSettings.epochs = 4;
    predictorSettings.batchSize = 64;
    predictorSettings.threads = 2;
    std::vector<float> predictor = initialPredictor(1);
    std::vector<double> losses;
    trainPredictor(predictor, records, pairs.train, pairs.train, predictorSettings,
                   [&](const PredictorEpochReport& r) { losses.push_back(r.validationLoss); });
    ASSERT_EQ(losses.size(), 4u);
    EXPECT_LT(losses.back(), losses.front());
    EXPECT_LE(*std::max_element(predictor.begin(), predictor.end()), PredictorW2Range.hi);
}

// The shipped network's concept units, read as the report reads them,
// follow their targets on positions of games it never trained on.
TEST_F(Trainer, ShippedConceptReadoutsTrackTheirTargets) {
    auto records = selfPlay(6, 400);
    for (auto& r : records) r.info |= 1 << 11;  // every position, noisy ones too
    const EvalSampleSplit split = makeEvalSamples(records, TargetSettings{});
    std::vector<EvalSample> all = split.train;
    all.insert(all.end(), split.validation.begin(), split.validation.end());
    const ConceptTracking tracking = measureConceptTracking(networkFromBlock(embeddedModel()), all);
    EXPECT_GT(tracking.correlation[0], 0.95);
    EXPECT_LT(tracking.meanAbsError[0], 2.0);  // pawns
    for (int c = 1; c < ConceptCount; ++c) EXPECT_GT(tracking.correlation[c], 0.4) << c;
}

}  // namespace
