// The selective network's trainer: the block it writes is the integer
// network the engine computes, its checkpoints resume the same run, and it
// learns.
#include "tools/train/selective_trainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "chess/chess.h"
#include "eval/accumulator.h"
#include "eval/evaluate.h"
#include "eval/weights.h"
#include "tools/selfplay/data_file.h"
#include "tools/selfplay/shard_check.h"
#include "tools/train/selective_block.h"
#include "tools/train/selective_checkpoint.h"
#include "tools/train/selective_integer.h"
#include "tools/train/selective_samples.h"
#include "tools/train/selective_teacher.h"

namespace {

using namespace quillorn;
using namespace quillorn::train;
using selfplay::PackedPosition;

// The balance is signed: the given colour's pieces add and the other's subtract, so the two
// colours get opposite numbers. A side that is a rook up gets 500 and its opponent -500. Kings
// count nothing.
int materialFor(const chess::Board& board, int colour) {
    // Indexed by chess::typeOf, so the order of these values has to follow the order of the piece
    // types.
    constexpr std::array<int, 6> Values{100, 300, 300, 500, 900, 0};
    int total = 0;
    for (int sq = 0; sq < 64; ++sq) {
        const int piece = board.mailbox[sq];
        if (piece == chess::NoPiece) continue;
        total += (chess::colourOf(piece) == colour ? 1 : -1) * Values[chess::typeOf(piece)];
    }
    return total;
}

// A game of random legal moves, scored by material from the side to move's
// view; every third position is not quiet.
std::vector<PackedPosition> randomGame(std::uint32_t id, int plies, std::mt19937_64& rng) {
    chess::Board board;
    std::vector<PackedPosition> game;
    for (int ply = 0; ply < plies; ++ply) {
        chess::MoveList list;
        if (board.sideToMove == chess::White) {
            chess::generateLegalMoves<chess::White>(list, board, chess::AllPieces);
        } else {
            chess::generateLegalMoves<chess::Black>(list, board, chess::AllPieces);
        }
        // Leaving before the push means every stored record has at least one legal move, and the
        // modulo below never sees a count of zero.
        if (list.count == 0) break;
        // The last argument is the quiet flag: plies 1, 4, 7 and so on are stored as not quiet,
        // while ply 0 is quiet. The data test relies on that for its count of repeated start
        // positions.
        game.push_back(
            selfplay::packPosition(board, materialFor(board, board.sideToMove), ply, ply % 3 != 1));
        game.back().game = id;
        chess::makeMove(board, list.move(static_cast<std::uint32_t>(rng() % list.count)));
    }
    // The winner is whoever has more material on the last board, after the final move, and not
    // whoever gave mate. It is known only once the game is over, so the result is written into all
    // records in a second pass.
    const int white = materialFor(board, chess::White);
    const auto result = white > 0   ? selfplay::GameResult::WhiteWins
                        : white < 0 ? selfplay::GameResult::BlackWins
                                    : selfplay::GameResult::Draw;
    for (PackedPosition& p : game) selfplay::setResult(p, result);
    return game;
}

// One generator runs through all the games, so they differ from each other while the same seed
// gives the same set again. Game ids count from 0, and the records of a game stay together in ply
// order.
std::vector<PackedPosition> randomPositions(int games, int plies, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<PackedPosition> all;
    for (int g = 0; g < games; ++g) {
        const auto game = randomGame(static_cast<std::uint32_t>(g), plies, rng);
        all.insert(all.end(), game.begin(), game.end());
    }
    return all;
}

template <class T>
T valueAt(const std::vector<std::uint8_t>& block, std::size_t offset, std::size_t index) {
    // Copying the bytes avoids reading through a misaligned or wrongly typed pointer. The offset
    // counts bytes and the index counts elements of T; nothing checks that the read stays inside
    // the block.
    T v;
    std::memcpy(&v, block.data() + offset + index * sizeof(T), sizeof(T));
    return v;
}

// The engine's arithmetic written out plainly from the block's bytes, in
// the king layout `kings`.
int referenceScore(const std::vector<std::uint8_t>& block, const chess::Board& board,
                   const SelectiveKingLayout& kings) {
    // The sections move with the number of king buckets, so the offsets must be computed for the
    // same layout the block was written in.
    const SelectiveBlockOffsets at = selectiveBlockOffsets(kings.buckets);
    std::array<std::array<int, SelectiveHidden>, 2> acc{};
    for (int p = 0; p < 2; ++p) {
        // XOR with 56 flips the rank for the second perspective and keeps the file: square 60
        // becomes 4. Both sides thus look up their king as if playing from the same end of the
        // board.
        const int king = board.kingSquare(p) ^ (p == 0 ? 0 : 56);
        // XOR with 7 reverses the file, so in a mirrored layout a king on file 6 is looked up on
        // file 1 and the bucket table is read only at files 0 to 3. A layout without mirroring
        // uses the king's square as it is.
        const int mirror = kings.mirrored && king % 8 >= 4 ? 7 : 0;
        const int bucket = kings.bucket[static_cast<unsigned>(king ^ mirror)];
        for (int i = 0; i < SelectiveHidden; ++i) {
            acc[p][i] = valueAt<std::int16_t>(block, at.featureBias, i);
        }
        for (int sq = 0; sq < 64; ++sq) {
            if (board.mailbox[sq] == chess::NoPiece) continue;
            // The mirror chosen by the king applies to every piece of this perspective, or the
            // pieces would no longer stand in the right relation to the king. Each bucket owns
            // SelectiveFeatures consecutive rows, so the bucket number skips whole tables.
            const int row =
                bucket * SelectiveFeatures + featureRowIndex(p, board.mailbox[sq], sq ^ mirror);
            for (int i = 0; i < SelectiveHidden; ++i) {
                acc[p][i] += valueAt<std::int16_t>(
                    block, at.featureWeights, static_cast<std::size_t>(row) * SelectiveHidden + i);
            }
        }
    }
    const int bucket = selectiveOutputBucket(std::popcount(board.occupied()));
    const int us = board.sideToMove;
    std::int64_t sum = 0;
    // The side to move always fills the first half of the output weights and its opponent the
    // second, so the same board can score differently when the turn passes. The expression 1 - us
    // needs the colours to be 0 and 1.
    for (int half = 0; half < 2; ++half) {
        for (int i = 0; i < SelectiveHidden; ++i) {
            // Negative activations become 0 before squaring, since a square would otherwise turn
            // them positive. Each is capped at SelectiveQA, which stands for 1.0.
            const std::int64_t c = std::clamp(acc[half == 0 ? us : 1 - us][i], 0, SelectiveQA);
            sum += c * c *
                   valueAt<std::int16_t>(block, at.outputWeights,
                                         static_cast<std::size_t>(bucket) * 2 * SelectiveHidden +
                                             half * SelectiveHidden + i);
        }
    }
    // No sum of these networks leaves 32 bits, so wrapping never shows.
    EXPECT_LT(std::abs(sum), std::int64_t{1} << 31);
    // The squared activation leaves the sum one factor of SelectiveQA above the bias, so that
    // factor is divided out before the bias is added. Integer division drops the fraction toward
    // zero: with a divisor of 255, a sum of -300 gives -1. Adding the bias first, or dividing only
    // once at the end, could therefore give another score.
    const std::int64_t out = static_cast<std::int32_t>(sum) / SelectiveQA +
                             valueAt<std::int32_t>(block, at.outputBias, bucket);
    return static_cast<int>(out * SelectiveScale / (SelectiveQA * SelectiveQB));
}

// Positions from 32 pieces down to 3, both sides to move, kings on either wing.
std::vector<chess::Board> sampleBoards() {
    std::vector<chess::Board> boards;
    // In the spreading test the fourth board, with both kings on the c-file, is the only one to
    // take the queenside branch. The sixth has its kings on a5 and h4 and takes neither branch;
    // the others take the kingside one.
    for (const char* fen : {
             "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
             "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
             "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
             "2kr3r/ppp2ppp/2n5/8/8/2N5/PPP2PPP/2KR3R w - - 0 1",
             "6k1/5ppp/8/8/8/8/5PPP/1R4K1 b - - 0 1",
             "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
             "8/8/8/8/8/5k2/4p3/4K3 w - - 0 1",
         }) {
        boards.emplace_back(fen);
    }
    return boards;
}

TEST(SelectiveBlock, HoldsTheHeaderAndTheIntegerNetworkTheEngineComputes) {
    for (const SelectiveKingLayout* kings : SelectiveKingLayouts) {
        SCOPED_TRACE(kings->name);
        const SelectiveNetwork network = randomSelectiveNetwork(3, *kings);
        const std::vector<std::uint8_t> block = quantizeSelective(network);
        ASSERT_EQ(block.size(), selectiveBlockOffsets(kings->buckets).bytes);

        SelectiveHeader header;
        std::memcpy(&header, block.data(), sizeof header);
        // The comparison covers all eight bytes of the magic, the closing zero included.
        EXPECT_EQ(std::memcmp(header.magic, "QLSNET1\0", 8), 0);
        EXPECT_EQ(header.inputBuckets, static_cast<unsigned>(kings->buckets));
        EXPECT_EQ(header.hidden, unsigned{SelectiveHidden});
        EXPECT_EQ(header.outputBuckets, unsigned{SelectiveOutputBuckets});
        EXPECT_EQ(header.qa, unsigned{SelectiveQA});
        EXPECT_EQ(header.qb, unsigned{SelectiveQB});
        EXPECT_EQ(header.scale, unsigned{SelectiveScale});
        EXPECT_EQ(header.mirrored, kings->mirrored ? 1u : 0u);
        EXPECT_TRUE(std::all_of(std::begin(header.reserved), std::end(header.reserved),
                                [](std::uint8_t b) { return b == 0; }));

        const auto weights = selectiveWeightsOf(block);
        for (const chess::Board& board : sampleBoards()) {
            const PackedPosition p = selfplay::packPosition(board, 0, 0, true);
            const int score = selectiveIntegerScore(*weights, p);
            // The expected score comes straight from the block's bytes and the board, without the
            // weights object or the packed record. A wrong offset, feature row or output bucket on
            // one side alone therefore shows up as a difference.
            EXPECT_EQ(score, referenceScore(block, board, *kings)) << board.sideToMove;
            // The float form of the block agrees up to the integer divisions,
            // and the unrounded network up to the rounding of its small random
            // output weights (a sixty-fourth each), which this fixture keeps
            // within 40 cp on one bucket: the scales are the same.
            EXPECT_NEAR(selectiveFloatScore(dequantizeSelective(*weights), p), score, 2.0f);
            if (kings->buckets == 1) {
                EXPECT_NEAR(selectiveFloatScore(network, p), score, 40.0f);
            }
        }
    }
}

// Spread over mirrored buckets, a network scores alike wherever both kings
// stand on files e-h, and as the mirror image where both stand on a-d.
TEST(SelectiveBlock, SpreadingOverKingBucketsCopiesEveryBucket) {
    const SelectiveNetwork flat = randomSelectiveNetwork(6);
    const SelectiveNetwork spread = spreadOverKingBuckets(flat, SelectiveKings8);
    // Layouts are compared by address, so the network has to point at the shared SelectiveKings8
    // object and not at a copy of it.
    ASSERT_EQ(spread.layout, &SelectiveKings8);
    for (const chess::Board& board : sampleBoards()) {
        const PackedPosition p = selfplay::packPosition(board, 0, 0, true);
        const bool queenside = chess::fileOf(board.kingSquare(chess::White)) < 4 &&
                               chess::fileOf(board.kingSquare(chess::Black)) < 4;
        const bool kingside = chess::fileOf(board.kingSquare(chess::White)) >= 4 &&
                              chess::fileOf(board.kingSquare(chess::Black)) >= 4;
        // A mirrored layout reverses the files when the king stands on e-h, yet the score must
        // equal that of the flat network, which reverses nothing. The spread rows must therefore
        // hold the flat rows with their files reversed, so that the two reversals cancel.
        if (kingside) {
            EXPECT_FLOAT_EQ(selectiveFloatScore(spread, p), selectiveFloatScore(flat, p));
        }
        // With kings on a-d the layout does not reverse the files, so only the reversal stored in
        // the rows remains. That equals the flat network looking at the mirrored board.
        if (queenside) {
            const PackedPosition mirrored = mirroredFiles(p);
            // The rows are summed in another order.
            EXPECT_NEAR(selectiveFloatScore(spread, p), selectiveFloatScore(flat, mirrored), 0.01f);
        }
    }
}

TEST(SelectiveBlock, RoundsToTheScalesClampsOutputWeightsAndReadsBack) {
    SelectiveNetwork network = randomSelectiveNetwork(4);
    // Each value tests one rounding case. With SelectiveQA at 255, 1.98 becomes 504.9 and rounds
    // up to 505, while -0.5 becomes -127.5, an exact half that must go to -128.
    network.featureWeights[5] = 1.98f;
    network.featureBias[7] = -0.5f;
    // At the scale of SelectiveQB these two lie beyond the allowed output weight and must stop at
    // the limit on either side, while 0.25 fits and is stored exactly.
    network.outputWeights[0] = 3.0f;
    network.outputWeights[1] = -3.0f;
    network.outputWeights[2] = 0.25f;
    // The output bias carries the product of both scales, because it is added after the sum has
    // been divided by SelectiveQA once.
    network.outputBias[1] = -0.125f;
    const std::vector<std::uint8_t> block = quantizeSelective(network);
    constexpr SelectiveBlockOffsets at = selectiveBlockOffsets(1);
    EXPECT_EQ(valueAt<std::int16_t>(block, at.featureWeights, 5), 505);
    EXPECT_EQ(valueAt<std::int16_t>(block, at.featureBias, 7), -128);  // -127.5
    EXPECT_EQ(valueAt<std::int16_t>(block, at.outputWeights, 0), SelectiveOutputWeightLimit);
    EXPECT_EQ(valueAt<std::int16_t>(block, at.outputWeights, 1), -SelectiveOutputWeightLimit);
    EXPECT_EQ(valueAt<std::int16_t>(block, at.outputWeights, 2), SelectiveQB / 4);
    EXPECT_EQ(valueAt<std::int32_t>(block, at.outputBias, 1), -SelectiveQA * SelectiveQB / 8);

    // Read back into floats and rounded again, the block is unchanged.
    EXPECT_EQ(quantizeSelective(dequantizeSelective(*selectiveWeightsOf(block))), block);

    // A block that is a single byte short must be refused by its size, before anything is read
    // past its end.
    std::vector<std::uint8_t> shorter(block.begin(), block.end() - 1);
    EXPECT_THROW(selectiveWeightsOf(shorter), std::runtime_error);
    std::vector<std::uint8_t> otherShape = block;
    // The size is still right here, so only a check of the header fields can refuse this block.
    otherShape[12] ^= 1;  // the hidden width
    EXPECT_THROW(selectiveWeightsOf(otherShape), std::runtime_error);
}

// The epochs setting is a total counted from the start of the run, not a number to add: a state
// that has already done one epoch and is given smallRun(2) trains for just one more.
SelectiveTrainSettings smallRun(int epochs) {
    SelectiveTrainSettings settings;
    settings.epochs = epochs;
    settings.batchSize = 64;
    settings.threads = 3;
    settings.learningRate = 2e-3f;
    return settings;
}

TEST(SelectiveTrainer, LossFallsOnATinySetAndQuantizingCostsLittle) {
    const std::vector<PackedPosition> positions = randomPositions(8, 60, 5);
    SelectiveCheckpoint state;
    state.network = randomSelectiveNetwork(1);
    const SelectiveTrainSettings settings = smallRun(30);
    // Measured before training, because trainSelective changes the state in place and the starting
    // network is gone afterwards.
    const double start = selectiveFloatLoss(state.network, positions, settings);
    std::vector<SelectiveEpochReport> reports;
    // The same positions serve for training and validation, so the falling loss shows that the
    // network can fit them and says nothing about unseen games.
    trainSelective(state, positions, positions, settings,
                   [&](const SelectiveEpochReport& r) { reports.push_back(r); });
    // One report arrives per epoch, and they are numbered from 1, so the last of thirty carries
    // the number 30.
    ASSERT_EQ(reports.size(), 30u);
    EXPECT_EQ(reports.back().epoch, 30);
    EXPECT_LT(reports.back().validationLoss, 0.25 * start);
    EXPECT_LT(reports.back().trainLoss, reports.front().trainLoss);
    // The quantized loss is that of the rounded integer network. A gap wider than this would mean
    // that the float network learned something the written block cannot hold.
    EXPECT_NEAR(reports.back().quantizedValidationLoss, reports.back().validationLoss, 0.002);
    // Training keeps every value inside its integer range.
    for (const float w : state.network.featureWeights) {
        ASSERT_LE(std::abs(w), SelectiveFeatureRange.hi);
    }
    for (const float w : state.network.outputWeights) {
        ASSERT_LE(std::abs(w), SelectiveOutputWeightRange.hi);
    }
}

TEST(SelectiveTrainer, ACheckpointResumesTheSameRun) {
    for (const SelectiveKingLayout* kings : {&SelectiveFlatKings, &SelectiveKings8}) {
        SCOPED_TRACE(kings->name);
        const std::vector<PackedPosition> positions = randomPositions(4, 50, 6);
        SelectiveCheckpoint straight(randomSelectiveNetwork(2, *kings));
        // Copied before any training, so both runs begin with identical weights and optimizer
        // state.
        SelectiveCheckpoint resumed = straight;
        const auto ignore = [](const SelectiveEpochReport&) {};
        trainSelective(straight, positions, positions, smallRun(2), ignore);

        const auto path = std::filesystem::temp_directory_path() / "quillorn_selective_test.ckpt";
        // The interrupted run stops after one epoch, goes through the file and then continues from
        // what was read, so anything the checkpoint fails to store is lost here.
        trainSelective(resumed, positions, positions, smallRun(1), ignore);
        writeSelectiveCheckpoint(path, resumed);
        resumed = readSelectiveCheckpoint(path);
        // Removed before the checks, so a failing one leaves no file behind.
        std::filesystem::remove(path);
        EXPECT_EQ(resumed.epochs, 1);
        trainSelective(resumed, positions, positions, smallRun(2), ignore);

        // The comparisons are exact, without a tolerance. They hold only if the optimizer's state
        // and the order of the samples carry on as in the unbroken run, and if the three worker
        // threads give the same sums each time.
        EXPECT_EQ(resumed.optimizer.step, straight.optimizer.step);
        EXPECT_EQ(resumed.network.featureWeights, straight.network.featureWeights);
        EXPECT_EQ(resumed.network.outputWeights, straight.network.outputWeights);
        EXPECT_EQ(resumed.network.outputBias, straight.network.outputBias);
        // An address again: reading a checkpoint has to find the shared layout object that matches
        // the file.
        EXPECT_EQ(resumed.network.layout, kings);
    }
}

TEST(SelectiveTrainer, TheTeacherGivesTheEvaluationsExpectedScoreAndJoinsTheTarget) {
    // The weights are global to the process, so they are loaded only if no earlier test has done
    // so.
    if (modelWeights() == nullptr) loadWeights();
    const auto bytes = embeddedModelBlock();
    // The embedded block is a run of bytes, and copying it into a vector of floats gives the
    // values their proper alignment. Its length in floats is a quarter of its length in bytes.
    std::vector<float> block(bytes.size() / 4);
    std::memcpy(block.data(), bytes.data(), block.size() * 4);
    std::vector<PackedPosition> positions;
    for (const chess::Board& board : sampleBoards()) {
        positions.push_back(selfplay::packPosition(board, 0, 0, true));
    }
    const TargetSettings target;
    const std::vector<float> teacher =
        teacherTargets(networkFromBlock(block), positions, target, 2);
    chess::Board board;
    Accumulator slot;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        selfplay::unpackToBoard(positions[i], board);
        buildAccumulator(slot, board);
        // Targets are expected scores between 0 and 1 and not centipawns, so the engine's
        // evaluation goes through the same sigmoid and scale before the two are compared.
        EXPECT_NEAR(teacher[i], sigmoid(static_cast<float>(evaluate(slot, board)) / target.scale),
                    0.002f);
    }

    // Taught by a teacher alone that every position is worth 0.75, the network
    // learns that on average, whatever the games said.
    const std::vector<PackedPosition> games = randomPositions(4, 60, 7);
    SelectiveTrainSettings settings = smallRun(20);
    // Batches a quarter of the usual 64 give about four times as many updates per epoch, so twenty
    // epochs are enough to reach the target.
    settings.batchSize = 16;
    settings.teacherWeight = 1.0f;
    SelectiveCheckpoint state;
    state.network = randomSelectiveNetwork(3);
    // The last argument holds one teacher value per training position, in the same order, so its
    // length has to equal games.size().
    trainSelective(
        state, games, games, settings, [](const SelectiveEpochReport&) {},
        std::vector<float>(games.size(), 0.75f));
    double mean = 0;
    // Only the mean is checked: single positions may still lie off 0.75 while the average has
    // settled there.
    for (const PackedPosition& p : games) {
        mean += sigmoid(selectiveFloatScore(state.network, p) / target.scale);
    }
    EXPECT_NEAR(mean / static_cast<double>(games.size()), 0.75, 0.01);
}

TEST(SelectiveData, MirrorsFilesKeepingEverythingElse) {
    PackedPosition p = selfplay::packPosition(
        chess::Board("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b - - 0 1"), -42, 31,
        true);
    // The game id is no argument of packPosition, so it is set by hand. The expected record never
    // gets one, which is why the fields are compared one by one and the id against the source
    // record.
    p.game = 17;
    // The same position written with every rank reversed, for example r3k2r as r2k3r. Both boards
    // have no castling rights, since the mirrored king stands on the d-file.
    const PackedPosition expected = selfplay::packPosition(
        chess::Board("r2k3r/1bpqpp1p/1pnp2nb/3NP3/3P2p1/p1Q2N2/PPPBBPPP/R2K3R b - - 0 1"), -42, 31,
        true);
    const PackedPosition m = mirroredFiles(p);
    EXPECT_EQ(m.occupancy, expected.occupancy);
    EXPECT_EQ(std::memcmp(m.pieces, expected.pieces, sizeof m.pieces), 0);
    EXPECT_EQ(m.score, p.score);
    EXPECT_EQ(m.info, p.info);
    EXPECT_EQ(m.game, p.game);
}

TEST(SelectiveData, KeepsEachQuietPositionOnceAndHoldsOutWholeGames) {
    // Three held-out games and five others, in two files of one folder.
    std::vector<std::uint32_t> ids[2];
    // Ids are tried upward from 0 and sorted by isHeldOutGame until both lists are full; an id
    // whose list is already full is passed over. The test thus needs no knowledge of how games are
    // chosen.
    for (std::uint32_t id = 0; ids[0].size() < 3 || ids[1].size() < 5; ++id) {
        auto& side = ids[isHeldOutGame(id) ? 0 : 1];
        if (side.size() < (isHeldOutGame(id) ? 3u : 5u)) side.push_back(id);
    }
    const auto folder = std::filesystem::temp_directory_path() / "quillorn_selective_data";
    // Clears what an interrupted earlier run may have left, since stray shards would add to the
    // counts.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::mt19937_64 rng(9);
    std::size_t records = 0;
    std::size_t quiet = 0;
    for (int file = 0; file < 2; ++file) {
        selfplay::DataWriter writer;
        selfplay::openWriter(writer, folder / ("shard-000" + std::to_string(file) + ".bin"));
        // The first file gets only held-out games and the second only the others, so the split has
        // to come from the game ids and not from the order of the records.
        for (const std::uint32_t id : ids[file]) {
            const auto game = randomGame(id, 40, rng);
            records += game.size();
            quiet += static_cast<std::size_t>(
                std::count_if(game.begin(), game.end(), selfplay::isQuiet));
            selfplay::writeGame(writer, game);
        }
        // The writer is closed before loading, so that the whole shard is on disk.
        selfplay::closeWriter(writer);
    }
    // An unfinished shard has another ending and must not be picked up; its text is no valid
    // record.
    std::ofstream(folder / "shard-0002.bin.part") << "being written";

    const SelectiveData data = loadSelectiveData(selfplay::dataFilesOf(folder.string()));
    std::filesystem::remove_all(folder);
    EXPECT_EQ(data.records, records);
    // Every game starts from the same position: all but its first record repeat.
    EXPECT_GE(data.duplicates, 7u);
    // Each quiet record ends up in exactly one of the three groups, and records that are not quiet
    // are in none of them.
    EXPECT_EQ(data.train.size() + data.validation.size() + data.duplicates, quiet);
    for (const PackedPosition& p : data.train) {
        EXPECT_TRUE(selfplay::isQuiet(p));
        EXPECT_FALSE(isHeldOutGame(p.game));
    }
    ASSERT_FALSE(data.validation.empty());
    for (const PackedPosition& p : data.validation) {
        EXPECT_TRUE(selfplay::isQuiet(p));
        EXPECT_TRUE(isHeldOutGame(p.game));
    }
}

}  // namespace
