// The swing head: its labels from self-play games, its fit, the rank
// correlation that measures it and the capture count it is measured against.
#include "latent/swing_head.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>

#include "chess/chess.h"
#include "chess/side_to_move.h"
#include "eval/evaluate.h"
#include "eval/weights.h"
#include "tools/selfplay/training_record.h"
#include "tools/swing/swing_measures.h"
#include "tools/train/eval_samples.h"
#include "tools/train/swing_trainer.h"

namespace {

using namespace quillorn;
using namespace quillorn::swing;
using selfplay::PackedPosition;

TEST(SwingHead, SpearmanRanksWithTiesAtTheirMeanRank) {
    struct Case {
        std::vector<double> a, b;
        double expected;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, {10, 20, 30, 40}, 1.0},
        {{1, 2, 3, 4}, {0.4, 0.3, 0.2, 0.1}, -1.0},
        // Ranks, not values: any increasing function of a ranks as a does.
        {{0.1, 5, 2, 3}, {std::exp(0.1), std::exp(5), std::exp(2), std::exp(3)}, 1.0},
        // Ranks 0.5, 0.5, 2 against 0, 1, 2.
        {{1, 1, 2}, {1, 2, 3}, std::sqrt(3.0) / 2},
        {{7, 7, 7}, {1, 2, 3}, 0.0},
        {{1, 2}, {1, 2, 3}, 0.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(spearman(c.a, c.b), c.expected, 1e-12);
}

TEST(SwingHead, CountsTheSideToMovesCapturesOncePerMove) {
    struct Case {
        const char* fen;
        int captures;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", 1},  // en passant
        // Promoting onto the rook is one capture, onto the empty square none.
        {"r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", 1},
        // The pinned knight cannot take the pawn; the rook can take the knight.
        {"4k3/8/8/4r3/3p4/8/4N3/4K3 w - - 0 1", 0},
        {"4k3/8/8/4r3/3p4/8/4N3/4K3 b - - 0 1", 1},
    };
    for (const Case& c : cases) {
        chess::Board board;
        ASSERT_TRUE(chess::setFen(board, c.fen)) << c.fen;
        EXPECT_EQ(captureCount(board), c.captures) << c.fen;
    }
}

TEST(SwingHead, BlocksRoundTripAndBadOnesAreRefused) {
    SwingHead head;
    for (int i = 0; i < LatentSize; ++i) head.weights[i] = 0.001f * static_cast<float>(i);
    head.bias = -0.5f;
    const std::vector<float> block = blockFromSwingHead(head);
    ASSERT_EQ(block.size(), SwingHeadFloats);
    const SwingHead back = swingHeadFromBlock(block);
    EXPECT_EQ(back.weights, head.weights);
    EXPECT_EQ(back.bias, head.bias);

    EXPECT_THROW(swingHeadFromBlock(std::vector<float>(SwingHeadFloats - 1)), std::runtime_error);
    std::vector<float> bad = block;
    bad[7] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(swingHeadFromBlock(bad), std::runtime_error);
}

TEST(SwingHead, ForecastIsTheHeadsLogUnitTurnedIntoCentipawns) {
    SwingHead head;
    float latent[LatentSize] = {};
    latent[3] = 0.5f;
    head.weights[3] = 2.0f;
    head.bias = std::log1p(100.0f / SwingUnitCp) - 1.0f;
    EXPECT_EQ(swingCpFromLatent(head, latent), 100);
    head.bias = -5.0f;  // a negative log forecast is no swing, not a negative one
    EXPECT_EQ(swingCpFromLatent(head, latent), 0);
}

TEST(SwingLabels, TheLargestMoveOfWhitesScoreOverTheNextPlies) {
    struct Case {
        std::array<int, 5> scores;  // plies t .. t + 4, each from its side to move's view
        bool whiteToMove;           // at ply t
        int swing;
    };
    const Case cases[] = {
        // White's view: 10, -30, 40, -50, -50: the largest move is |-50 - 10|.
        {{10, 30, 40, 50, -50}, true, 60},
        // Black to move at t: white's view -10, 30, -40, 50, 50.
        {{10, 30, 40, 50, -50}, false, 60},
        {{20, -20, 20, -20, 20}, true, 0},
        // Scores clip to +-1000, mates (3000) among them.
        {{0, -3000, 0, 0, 0}, true, 1000},
        {{-3000, -3000, 0, 0, 0}, true, 2000},
    };
    for (const Case& c : cases) {
        std::array<PackedPosition, 5> game{};
        for (int j = 0; j < 5; ++j) {
            game[j] = selfplay::packPosition(chess::Board{}, c.scores[j], j, true);
            const bool white = c.whiteToMove == (j % 2 == 0);
            game[j].info =
                static_cast<std::uint16_t>((game[j].info & ~(1u << 10)) | (white ? 0 : 1u << 10));
        }
        EXPECT_EQ(train::gameSwingCp(game.data()), c.swing) << c.scores[0] << ' ' << c.scores[1];
    }
}

// Random games from the start, a record a ply.
std::vector<PackedPosition> randomGames(int games, int plies, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<PackedPosition> out;
    for (int g = 0; g < games; ++g) {
        chess::Board board;
        for (int ply = 0; ply < plies; ++ply) {
            chess::MoveList moves;
            generateLegalMoves(moves, board);
            if (moves.count == 0) break;
            PackedPosition p = selfplay::packPosition(board, 0, ply, ply % 3 != 0);
            p.game = static_cast<std::uint32_t>(g);
            out.push_back(p);
            chess::makeMove(board, moves.move(static_cast<std::uint32_t>(rng() % moves.count)));
        }
    }
    return out;
}

// Every record (quiet or not) with SwingPlies plies of its own game after it
// is labelled, and a game is held out whole.
TEST(SwingLabels, EveryRecordWithFourLaterPliesOfItsGame) {
    std::vector<PackedPosition> records = randomGames(40, 10, 3);
    ASSERT_EQ(records.size(), 400u);
    records.erase(records.begin() + 15);  // game 1 misses ply 5
    const train::SwingSplit split = train::makeSwingSamples(records, 1);
    std::size_t game1 = 0;
    for (const auto* part : {&split.train, &split.validation}) {
        for (const train::SwingSample& s : *part) {
            const PackedPosition& p = records[s.record];
            EXPECT_LE(selfplay::plyOf(p), 5);
            EXPECT_EQ(part == &split.validation, train::isHeldOutGame(p.game));
            if (p.game == 1) ++game1;
        }
    }
    // 6 of the other games' 10 plies; game 1 keeps plies 0 and 6 (0 .. 4 and
    // 6 .. 9 are runs of 5 and 4).
    EXPECT_EQ(split.train.size() + split.validation.size(), 39u * 6 + 1);
    EXPECT_EQ(game1, 1u);
    EXPECT_FALSE(split.validation.empty());

    // Every third record counts over all records, labelled or not.
    std::size_t everyThird = 0;
    for (const auto* part : {&split.train, &split.validation}) {
        for (const train::SwingSample& s : *part) everyThird += s.record % 3 == 0;
    }
    const train::SwingSplit sparse = train::makeSwingSamples(records, 3);
    EXPECT_EQ(sparse.train.size() + sparse.validation.size(), everyThird);
}

// Targets that are a linear function of the latent are fit back from the
// loaded model's latents: the solver and the latent the forecast reads agree.
TEST(SwingFit, RecoversALinearFunctionOfTheLatent) {
    if (modelWeights() == nullptr) loadWeights();
    const std::vector<PackedPosition> records = randomGames(60, 30, 9);
    SwingHead truth;
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<float> weight(-0.2f, 0.2f);
    for (float& w : truth.weights) w = weight(rng);
    truth.bias = 2.0f;
    std::vector<train::SwingSample> samples;
    chess::Board board;
    for (std::size_t i = 0; i < records.size(); ++i) {
        selfplay::unpackToBoard(records[i], board);
        Accumulator slot;
        buildAccumulator(slot, board);
        float latent[LatentSize];
        clippedInput(slot, board.sideToMove, latent);
        samples.push_back({i, swingLogForecast(truth, latent), 0, 0});
    }
    const SwingHead fitted = train::fitSwingHead(records, samples, 1e-9, 2);
    double worst = 0;
    for (const train::SwingSample& s : samples) {
        selfplay::unpackToBoard(records[s.record], board);
        Accumulator slot;
        buildAccumulator(slot, board);
        float latent[LatentSize];
        clippedInput(slot, board.sideToMove, latent);
        worst = std::max(worst, std::abs(double(swingLogForecast(fitted, latent)) - s.target));
    }
    EXPECT_LT(worst, 1e-3);
}

}  // namespace
