// The staged picker hands out every legal move once, in its stages' order,
// whatever the table move, killers and counter move hold; quiescence gets
// only the captures and promotions that do not lose by exchange.
#include "search/move_picker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "chess/chess.h"
#include "chess/side_to_move.h"
#include "search/gives_check.h"
#include "search/ordering.h"
#include "search/see.h"
#include "search/threats.h"

namespace quillorn {
namespace {

const char* const Fens[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "8/8/8/k2pP2R/8/8/8/4K3 w - d6 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",  // in check
};

std::vector<chess::Move> legalMoves(const chess::Board& board) {
    chess::MoveList list;
    generateLegalMoves(list, board);
    return {list.moves, list.moves + list.count};
}

struct Picked {
    chess::Move move;
    PickStage stage;
};

std::vector<Picked> pickAll(MovePicker& picker) {
    std::vector<Picked> picked;
    for (chess::Move move = picker.next(); move != chess::NoMove; move = picker.next()) {
        picked.push_back({move, picker.stage()});
    }
    return picked;
}

TEST(MovePicker, HandsOutEveryLegalMoveOnceInStageOrder) {
    auto tables = std::make_unique<SelectiveTables>();
    for (const char* fen : Fens) {
        const chess::Board board(fen);
        const std::vector<chess::Move> legal = legalMoves(board);
        std::vector<chess::Move> quiets;
        for (const chess::Move m : legal) {
            if (!isTactical(board, m)) quiets.push_back(m);
        }
        ASSERT_GE(quiets.size(), 3u) << fen;
        // Refutations that are quiet and legal, a capture, an illegal code
        // and repeats of the table move.
        const std::vector<std::vector<chess::Move>> setups = {
            {chess::NoMove, chess::NoMove, chess::NoMove, chess::NoMove},
            {quiets[0], quiets[1], quiets[2], quiets[0]},
            {legal.back(), quiets[0], quiets[0], quiets[1]},
            {chess::makeMoveCode(0, 63), chess::makeMoveCode(1, 62), quiets[2], quiets[2]},
        };
        for (const auto& setup : setups) {
            clearSelectiveTables(*tables);
            tables->at(0).killers[0] = setup[1];
            tables->at(0).killers[1] = setup[2];
            tables->at(-1).pieceTo = 5 * 64 + 10;
            tables->counter[5][10] = setup[3];
            MovePicker picker(board, *tables, 0, setup[0], false);
            const std::vector<Picked> picked = pickAll(picker);

            std::vector<chess::Move> moves;
            for (const Picked& p : picked) moves.push_back(p.move);
            std::sort(moves.begin(), moves.end());
            std::vector<chess::Move> expected = legal;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(moves, expected) << fen;

            for (std::size_t i = 1; i < picked.size(); ++i) {
                EXPECT_LE(picked[i - 1].stage, picked[i].stage) << fen;
            }
            for (const Picked& p : picked) {
                const bool tactical = isTactical(board, p.move);
                switch (p.stage) {
                    case PickStage::TableMove:
                        EXPECT_EQ(p.move, setup[0]);
                        break;
                    case PickStage::GoodTactical:
                        EXPECT_TRUE(tactical && seeAtLeast(board, p.move, 0));
                        break;
                    case PickStage::BadTactical:
                        EXPECT_TRUE(tactical && !seeAtLeast(board, p.move, 0));
                        break;
                    case PickStage::FirstKiller:
                    case PickStage::SecondKiller:
                    case PickStage::Counter:
                        EXPECT_FALSE(tactical);
                        EXPECT_TRUE(p.move == setup[1] || p.move == setup[2] || p.move == setup[3]);
                        break;
                    default:
                        EXPECT_FALSE(tactical);
                        break;
                }
            }
        }
    }
}

// Quiet moves whose histories share a few values, so that ties are common.
void seedQuietHistories(SelectiveTables& tables) {
    clearSelectiveTables(tables);
    for (auto& side : tables.quiet) {
        // Each attacked-square split gets its own values, so that a move
        // scored from the wrong split shows.
        for (int leaves = 0; leaves < 2; ++leaves) {
            for (int enters = 0; enters < 2; ++enters) {
                for (int from = 0; from < 64; ++from) {
                    for (int to = 0; to < 64; ++to) {
                        side[leaves][enters][from][to] = static_cast<std::int16_t>(
                            (from * 7 + to * 13 + leaves * 2 + enters) % 5 * 100 - 200);
                    }
                }
            }
        }
    }
}

TEST(MovePicker, QuietMovesComeByHistoryUntilTheyAreLate) {
    auto tables = std::make_unique<SelectiveTables>();
    seedQuietHistories(*tables);
    for (const char* fen : Fens) {
        const chess::Board board(fen);
        MovePicker picker(board, *tables, 0, chess::NoMove, false);
        int previous = HistoryLimit;
        for (chess::Move move = picker.next(); move != chess::NoMove; move = picker.next()) {
            if (picker.stage() != PickStage::Quiet) continue;
            EXPECT_EQ(picker.history(),
                      quietEntry(*tables, board.sideToMove, threatenedSquares(board),
                                 chess::moveFrom(move), chess::moveTo(move)));
            EXPECT_LE(picker.history(), previous) << fen;
            previous = picker.history();
        }
    }
}

// Once late-move pruning has begun only checks among the quiet moves are
// searched: the picker passes over the others itself and counts them, and
// hands out every quiet move again as soon as it is told the node is no
// longer late (a mate score can end the pruning).
TEST(MovePicker, LateQuietMovesAreOnlyTheChecksTheRestCounted) {
    const char* const checkFens[] = {
        "4k3/8/8/8/8/2N5/8/Q3K2R w K - 0 1",
        "5k2/8/8/8/8/8/8/4K2R w K - 0 1",     // castling checks along the f-file
        "4k3/8/8/4N3/8/8/8/4R1K1 w - - 0 1",  // the knight uncovers the rook
        "rnbqkbnr/ppp2ppp/8/3pp3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 0 3",
    };
    auto tables = std::make_unique<SelectiveTables>();
    seedQuietHistories(*tables);
    for (const char* fen : checkFens) {
        const chess::Board board(fen);
        chess::MoveList quiet;
        generateQuietMoves(quiet, board);
        const std::vector<chess::Move> quiets(quiet.moves, quiet.moves + quiet.count);
        std::vector<chess::Move> checks;
        for (const chess::Move m : quiets) {
            if (givesCheck(board, m)) checks.push_back(m);
        }
        ASSERT_FALSE(checks.empty()) << fen;

        MovePicker late(board, *tables, 0, chess::NoMove, false);
        late.setLateQuiets(true);
        std::vector<chess::Move> handedOut;
        std::uint32_t passedOver = 0;
        for (chess::Move move = late.next(); move != chess::NoMove; move = late.next()) {
            passedOver += late.takePassedOver();
            if (late.stage() == PickStage::Quiet) handedOut.push_back(move);
        }
        passedOver += late.takePassedOver();
        EXPECT_EQ(handedOut, checks) << fen;  // in generation order
        EXPECT_EQ(passedOver, quiets.size() - checks.size()) << fen;

        // Late until the first check is handed out: the quiet moves before
        // it were passed over, all after it follow in generation order.
        MovePicker ending(board, *tables, 0, chess::NoMove, false);
        ending.setLateQuiets(true);
        std::vector<chess::Move> rest;
        passedOver = 0;
        for (chess::Move move = ending.next(); move != chess::NoMove; move = ending.next()) {
            passedOver += ending.takePassedOver();
            if (ending.stage() != PickStage::Quiet) continue;
            rest.push_back(move);
            ending.setLateQuiets(false);
        }
        const auto first = std::find(quiets.begin(), quiets.end(), checks[0]);
        EXPECT_EQ(rest, std::vector<chess::Move>(first, quiets.end())) << fen;
        EXPECT_EQ(passedOver, static_cast<std::uint32_t>(first - quiets.begin())) << fen;
    }
}

TEST(MovePicker, QuiescenceGetsOnlyCapturesThatDoNotLose) {
    auto tables = std::make_unique<SelectiveTables>();
    clearSelectiveTables(*tables);
    for (const char* fen : Fens) {
        const chess::Board board(fen);
        std::vector<chess::Move> expected;
        for (const chess::Move m : legalMoves(board)) {
            if (isTactical(board, m) && seeAtLeast(board, m, 0)) expected.push_back(m);
        }
        // A quiet table move is left to the main search.
        MovePicker picker(board, *tables, 0, legalMoves(board).front(), true);
        std::vector<chess::Move> moves;
        for (const Picked& p : pickAll(picker)) moves.push_back(p.move);
        std::sort(moves.begin(), moves.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(moves, expected) << fen;
    }
}

TEST(MovePicker, APromotionOntoAnEmptySquareTakesNothing) {
    const chess::Board board("3r3k/4P3/8/8/8/8/8/K7 w - - 0 1");
    auto tables = std::make_unique<SelectiveTables>();
    clearSelectiveTables(*tables);
    const chess::Move push = chess::makeMoveCode(52, 60, chess::Promotion, 3);
    const chess::Move capture = chess::makeMoveCode(52, 59, chess::Promotion, 3);
    EXPECT_EQ(victimValue(board, push), 0);
    EXPECT_EQ(victimValue(board, capture), SeeValues[chess::Rook]);
    EXPECT_EQ(&captureHistory(*tables, board, push),
              &tables->capture[chess::pieceCode(chess::White, chess::Pawn)][60][NoVictim]);
    EXPECT_EQ(&captureHistory(*tables, board, capture),
              &tables->capture[chess::pieceCode(chess::White, chess::Pawn)][59][chess::Rook]);
}

}  // namespace
}  // namespace quillorn
