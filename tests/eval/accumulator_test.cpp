#include "eval/accumulator.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <vector>

#include "chess/chess.h"
#include "chess/side_to_move.h"
#include "eval/dot.h"
#include "eval/evaluate.h"
#include "eval/piece_square.h"
#include "weights_fixture.h"

namespace quillorn {
namespace {

constexpr float FloatTolerance = 1e-4f;

class AccumulatorTest : public testing::Test {
  protected:
    void SetUp() override { ensureWeightsLoaded(); }
};

chess::Move legalMove(const chess::Board& board, const char* uci) {
    const chess::Move m = chess::parseUciMove(board, uci);
    EXPECT_TRUE(isLegal(board, m)) << uci;
    return m;
}

// Both perspectives summed in double straight from the definition: bias plus
// one row per piece, black's view with colours swapped and ranks mirrored.
void expectDefinitionSums(const Accumulator& slot, const chess::Board& board) {
    const float* model = modelWeights();
    for (int k = 0; k < 2; ++k) {
        for (int unit = 0; unit < HiddenSize; ++unit) {
            double sum = model[FeatureBiasOffset + unit];
            for (int s = 0; s < 64; ++s) {
                const int p = board.mailbox[s];
                if (p == chess::NoPiece) continue;
                const int row = k == 0 ? p * 64 + s : ((p + 6) % 12) * 64 + (s ^ 56);
                sum += model[FeatureWeightsOffset + row * HiddenSize + unit];
            }
            ASSERT_NEAR(slot.perspective[k][unit], sum, FloatTolerance)
                << "perspective " << k << " unit " << unit;
        }
    }
}

void expectMatchesRebuild(const Accumulator& updated, const chess::Board& after) {
    Accumulator rebuilt;
    buildAccumulator(rebuilt, after);
    ASSERT_EQ(updated.pstMg, rebuilt.pstMg);
    ASSERT_EQ(updated.pstEg, rebuilt.pstEg);
    for (int k = 0; k < 2; ++k) {
        for (int unit = 0; unit < HiddenSize; ++unit) {
            ASSERT_NEAR(updated.perspective[k][unit], rebuilt.perspective[k][unit], FloatTolerance)
                << "perspective " << k << " unit " << unit;
        }
    }
}

TEST_F(AccumulatorTest, BuildFollowsTheDefinition) {
    const char* fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 b - - 0 1",
    };
    for (const char* fen : fens) {
        SCOPED_TRACE(fen);
        const chess::Board board(fen);
        Accumulator slot;
        buildAccumulator(slot, board);
        expectDefinitionSums(slot, board);
        int mg = 0, eg = 0;
        for (int s = 0; s < 64; ++s) {
            if (board.mailbox[s] == chess::NoPiece) continue;
            mg += PieceSquareTables[0][board.mailbox[s]][s];
            eg += PieceSquareTables[1][board.mailbox[s]][s];
        }
        EXPECT_EQ(slot.pstMg, mg);
        EXPECT_EQ(slot.pstEg, eg);
    }
}

TEST_F(AccumulatorTest, StartingPositionIsBalanced) {
    const chess::Board board;
    Accumulator slot;
    buildAccumulator(slot, board);
    EXPECT_EQ(slot.pstMg, 0);
    EXPECT_EQ(slot.pstEg, 0);
    for (int unit = 0; unit < HiddenSize; ++unit) {
        ASSERT_NEAR(slot.perspective[0][unit], slot.perspective[1][unit], 1e-5f) << unit;
    }
}

struct MoveCase {
    const char* name;
    const char* fen;
    const char* move;
    int mgDelta;
    int egDelta;
};

TEST_F(AccumulatorTest, EveryKindOfMoveMatchesARebuild) {
    const MoveCase cases[] = {
        {"1. e4", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4", 20, 20},
        {"white O-O", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", 12, -16},
        {"black O-O-O", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", -6, 8},
        // e5xd6 takes the pawn on d5: +160 (d6) - 144 (e5) + 130 (black pawn d5).
        {"en passant", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3", "e5d6", 146,
         146},
        // +20 (knight c3 to d5) + 130 (black pawn d5).
        {"capture", "4k3/8/8/3p4/8/2N5/8/4K3 w - - 0 1", "c3d5", 150, 150},
        // +330 (knight b8) - 176 (pawn b7).
        {"promotion", "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8n", 154, 154},
        // +900 (queen a8) - 176 (pawn b7) + 500 (black rook a8).
        {"promotion with capture", "r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7a8q", 1224, 1224},
        {"black promotion with capture", "4k3/8/8/8/8/8/6p1/4K2R b - - 0 1", "g2h1q", -1224, -1224},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        chess::Board board(c.fen);
        Accumulator parent, child;
        buildAccumulator(parent, board);
        const chess::Move m = legalMove(board, c.move);
        updateAccumulator(child, parent, board, m);
        chess::makeMove(board, m);
        EXPECT_EQ(child.pstMg - parent.pstMg, c.mgDelta);
        EXPECT_EQ(child.pstEg - parent.pstEg, c.egDelta);
        expectMatchesRebuild(child, board);
    }
}

// Chess960 castling puts king and rook on the g- and f-file (c- and d-file)
// wherever they stood, also when the king stays or the two change places.
TEST_F(AccumulatorTest, Chess960CastlingMatchesARebuild) {
    const char* fens[] = {
        "k4r2/8/8/8/8/7p/7P/6KR w H - 0 1",
        "2rk4/8/8/8/8/8/8/K7 b c - 0 1",
        "7k/8/8/8/8/8/8/RK6 w A - 0 1",
        "r5kr/8/8/8/8/8/8/1RK4R w HBha - 0 1",
    };
    int castlings = 0;
    for (const char* fen : fens) {
        SCOPED_TRACE(fen);
        chess::Board board(fen, true);
        Accumulator parent, child;
        buildAccumulator(parent, board);
        chess::MoveList list;
        generateLegalMoves(list, board);
        for (std::uint32_t i = 0; i < list.count; ++i) {
            const chess::Move m = list.move(i);
            if (chess::moveType(m) != chess::Castling) continue;
            ++castlings;
            updateAccumulator(child, parent, board, m);
            chess::makeMove(board, m);
            ASSERT_NO_FATAL_FAILURE(expectMatchesRebuild(child, board))
                << chess::moveToUci(m, true);
            chess::unmakeMove(board, m);
        }
    }
    EXPECT_EQ(castlings, 5);
}

// A random move, but castling, en passant and promotion half the time they
// are available, so that every kind of update is exercised often.
chess::Move pickMove(const chess::MoveList& list, std::mt19937& rng) {
    chess::MoveList special;
    for (std::uint32_t i = 0; i < list.count; ++i) {
        if (chess::moveType(list.move(i)) != chess::Normal) special.push(list.move(i));
    }
    if (special.count != 0 && rng() % 2 == 0) return special.move(rng() % special.count);
    return list.move(rng() % list.count);
}

// A dot product summed along with an update is bit for bit the output head's
// dot product of the finished slot for the side to move.
void expectExactSideDot(const Accumulator& slot, int sideToMove) {
#ifdef QUILLORN_HAS_AVX2_FMA
    ASSERT_EQ(slot.dotColour, sideToMove);
#endif
    if (slot.dotColour < 0) return;
    alignas(32) float input[LatentSize];
    clippedInput(slot, sideToMove, input);
    const float expected = dotScalar(input, outputWeights(), LatentSize);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(slot.sideDot), std::bit_cast<std::uint32_t>(expected));
}

// Random games from positions rich in castling, en passant and promotions;
// every incremental slot must agree with a rebuild of the same position.
TEST_F(AccumulatorTest, RandomGamesMatchRebuilds) {
    const char* fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "4k3/1P4p1/8/2pP4/8/8/1p4P1/4K3 w - c6 0 1",
    };
    std::mt19937 rng(7);
    int seen[4] = {};
    int capturingPromotions = 0;
    for (const char* fen : fens) {
        SCOPED_TRACE(fen);
        for (int game = 0; game < 8; ++game) {
            chess::Board board(fen);
            std::vector<Accumulator> stack(121);
            buildAccumulator(stack[0], board);
            for (int ply = 0; ply < 120; ++ply) {
                chess::MoveList list;
                generateLegalMoves(list, board);
                if (list.count == 0) break;
                const chess::Move m = pickMove(list, rng);
                const int type = chess::moveType(m);
                ++seen[type];
                if (type == chess::Promotion && board.mailbox[chess::moveTo(m)] != chess::NoPiece) {
                    ++capturingPromotions;
                }
                updateAccumulator(stack[ply + 1], stack[ply], board, m);
                chess::makeMove(board, m);
                ASSERT_NO_FATAL_FAILURE(expectMatchesRebuild(stack[ply + 1], board))
                    << "game " << game << " ply " << ply << " move " << chess::moveToUci(m);
                ASSERT_NO_FATAL_FAILURE(expectExactSideDot(stack[ply + 1], board.sideToMove));
            }
        }
    }
    EXPECT_GT(seen[chess::Normal], 1000);
    EXPECT_GT(seen[chess::Castling], 0);
    EXPECT_GT(seen[chess::EnPassant], 0);
    EXPECT_GT(seen[chess::Promotion], 0);
    EXPECT_GT(capturingPromotions, 0);
}

}  // namespace
}  // namespace quillorn
