/*
 * Checks the path from accumulator to score: rounding and clamping, clipping of the inputs, the
 * network score, and the blend with the piece-square sums. The fixture loads the shared weights
 * before each test, and setPosition must run before root() or evaluate() is used, since both read
 * the slot it builds. Some tests feed random slots straight to the network, so they reach values
 * no position need produce. Others build slots from real positions and compare scores across
 * colours, phases and kernels.
 */
#include "eval/evaluate.h"

#include <gtest/gtest.h>

#include <random>

#include "chess/chess.h"
#include "chess/side_to_move.h"
#include "weights_fixture.h"

namespace quillorn {
namespace {

// 0.49999997f is the largest float below one half, and adding 0.5f to it in float gives exactly 1,
// so rounding by "add a half and truncate" would return 1 instead of 0. The values of 1.0e30f do
// not fit an int, so the clamp has to come before the conversion.
TEST(RoundScore, RoundsHalvesAwayFromZeroAndClamps) {
    const struct {
        float v;
        int expected;
    } cases[] = {
        {0.5f, 1},         {-0.5f, -1},         {2.5f, 3},         {-2.5f, -3},
        {0.49999997f, 0},  {-0.49999997f, 0},   {-0.0f, 0},        {0.0f, 0},
        {1.49f, 1},        {-1.51f, -2},        {19999.5f, 20000}, {20000.0f, 20000},
        {25000.0f, 20000}, {-30000.0f, -20000}, {1.0e30f, 20000},  {-1.0e30f, -20000},
    };
    for (const auto& c : cases) EXPECT_EQ(roundScore(c.v), c.expected) << c.v;
}

class EvaluateTest : public testing::Test {
  protected:
    void SetUp() override { ensureWeightsLoaded(); }

    // Sets the board and builds its slot.
    void setPosition(const char* fen) {
        // The slot is computed from the board, so the board must be replaced first.
        board = chess::Board(fen);
        buildAccumulator(slot, board);
    }
    const Accumulator& root() const { return slot; }

    chess::Board board;
    Accumulator slot{};
};

// Draws only the perspective values; the piece-square sums keep their initial state, which is
// enough for tests that stop at the network score.
Accumulator randomSlot(std::mt19937& rng, float lo, float hi) {
    std::uniform_real_distribution<float> value(lo, hi);
    Accumulator slot{};
    for (auto& perspective : slot.perspective) {
        for (float& v : perspective) v = value(rng);
    }
    return slot;
}

TEST_F(EvaluateTest, ClippedInputPutsTheGivenColourFirst) {
    std::mt19937 rng(3);
    const Accumulator slot = randomSlot(rng, -2.0f, 3.0f);
    // The slot's range reaches past both 0 and 1, so both clipping bounds are exercised. Black is
    // index 1, hence its half is expected first.
    float input[LatentSize];
    clippedInput(slot, chess::Black, input);
    for (int i = 0; i < HiddenSize; ++i) {
        EXPECT_EQ(input[i], std::fmin(std::fmax(slot.perspective[1][i], 0.0f), 1.0f));
        EXPECT_EQ(input[HiddenSize + i], std::fmin(std::fmax(slot.perspective[0][i], 0.0f), 1.0f));
    }
}

// Of every three units, the first sits at 0 against something below it, the second at 1 against
// something above it, and the third is left equal in both slots. Equal scores then show that
// clipping discards the excess entirely. Writing i + 1 stays in bounds as long as HiddenSize does
// not leave remainder 1 when divided by 3.
TEST_F(EvaluateTest, ValuesOutsideTheUnitRangeCountAsTheirBound) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> excess(0.001f, 1.0e6f);
    for (int trial = 0; trial < 50; ++trial) {
        Accumulator inRange = randomSlot(rng, 0.0f, 1.0f);
        Accumulator outside = inRange;
        for (int k = 0; k < 2; ++k) {
            for (int i = 0; i < HiddenSize; i += 3) {
                inRange.perspective[k][i] = 0.0f;
                outside.perspective[k][i] = -excess(rng);
                inRange.perspective[k][i + 1] = 1.0f;
                outside.perspective[k][i + 1] = 1.0f + excess(rng);
            }
        }
        EXPECT_EQ(networkScore(outside, trial % 2), networkScore(inRange, trial % 2));
    }
}

TEST_F(EvaluateTest, FastAndScalarNetworkScoresAgree) {
    std::mt19937 rng(5);
    for (int trial = 0; trial < 2000; ++trial) {
        const Accumulator slot = randomSlot(rng, -0.5f, 1.5f);
        ASSERT_EQ(networkScore(slot, trial % 2), networkScoreScalar(slot, trial % 2)) << trial;
    }
    chess::Board board;
    for (int ply = 0; ply < 400; ++ply) {
        chess::MoveList list;
        generateLegalMoves(list, board);
        // A finished game restarts from a fresh board, and the modulo below would divide by zero
        // on an empty list.
        if (list.count == 0) {
            board = chess::Board();
            continue;
        }
        chess::makeMove(board, list.move(rng() % list.count));
        Accumulator slot;
        buildAccumulator(slot, board);
        for (int colour = 0; colour < 2; ++colour) {
            ASSERT_EQ(networkScore(slot, colour), networkScoreScalar(slot, colour)) << ply;
        }
    }
}

struct PhaseCase {
    const char* fen;
    bool endGame;
};

TEST_F(EvaluateTest, PieceCountPicksThePhaseAndBlackNegatesIt) {
    const PhaseCase cases[] = {
        {"r3k3/ppppp3/8/8/8/8/PPPPP3/R5K1 w - - 0 1", false},  // 14 pieces
        {"r3k3/ppppp3/8/8/8/8/PPPPP3/R5K1 b - - 0 1", false},
        {"r3k3/pppp4/8/8/8/8/PPPPP3/R5K1 w - - 0 1", true},  // 13 pieces
        {"r3k3/pppp4/8/8/8/8/PPPPP3/R5K1 b - - 0 1", true},
    };
    for (const PhaseCase& c : cases) {
        SCOPED_TRACE(c.fen);
        setPosition(c.fen);
        // Equal sums would let the test pass whichever phase evaluate() chose.
        ASSERT_NE(root().pstMg, root().pstEg);
        const int side = board.sideToMove;
        const int pst = c.endGame ? root().pstEg : root().pstMg;
        // The piece-square sums are from White's view, so Black subtracts them, while the network
        // score is already relative to the side given. The halving truncates toward zero: a total
        // of -7 gives -3.
        const int expected = (networkScore(root(), side) + (side == chess::White ? pst : -pst)) / 2;
        EXPECT_EQ(evaluate(slot, board), expected);
    }
}

TEST_F(EvaluateTest, MirroredPositionsScoreAlike) {
    const char* pairs[][2] = {
        {"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
         "rnbqkb1r/pppp1ppp/5n2/4p3/4P3/2N5/PPPP1PPP/R1BQKBNR b KQkq - 2 3"},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", "8/4p1p1/8/1r3P1K/kp5R/3P4/2P5/8 b - - 0 1"},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair[0]);
        setPosition(pair[0]);
        // This must be a copy, because the second setPosition overwrites the slot that root()
        // refers to.
        const Accumulator white = root();
        const int whiteScore = evaluate(slot, board);
        setPosition(pair[1]);
        EXPECT_EQ(root().pstMg, -white.pstMg);
        EXPECT_EQ(root().pstEg, -white.pstEg);
        // The integer sums above mirror exactly, but float additions made in another order may
        // round differently, so the scores get one point of slack.
        EXPECT_NEAR(networkScore(root(), chess::Black), networkScore(white, chess::White), 1);
        EXPECT_NEAR(evaluate(slot, board), whiteScore, 1);
    }
}

TEST_F(EvaluateTest, StartIsNearEvenAndAQueenUpIsWinning) {
    setPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    // Within half a pawn: the trained net gives the side to move the
    // first-move advantage its self-play games show.
    EXPECT_LE(std::abs(evaluate(slot, board)), 50);

    setPosition("rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    // Without the queen on d8 the table entries sum to +900, so a network score of 400 already
    // gives (400 + 900) / 2 = 650, above the 600 asked for next.
    EXPECT_GE(networkScore(root(), chess::White), 400);
    EXPECT_GE(evaluate(slot, board), 600);
    setPosition("rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
    EXPECT_LE(evaluate(slot, board), -600);
}

}  // namespace
}  // namespace quillorn
