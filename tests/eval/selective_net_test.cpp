/*
 * Checks the selective network from its raw byte block up to its score. Blocks, embedded or
 * randomly generated, go through checkSelectiveBlock, and readSelectiveBlock turns them into
 * weights whose tensors are compared with the bytes at the computed offsets. Further tests cover
 * how a king's square selects the bucket and board flip that decide the input rows, and when a
 * king move forces a rebuild. The last one recomputes the score in 64-bit integers and holds both
 * kernels to it.
 */
#include "eval/selective_net.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "eval/accumulator.h"
#include "eval/selective_accumulator.h"
#include "eval/selective_evaluate.h"
#include "tools/selective_block/random_block.h"

namespace quillorn {
namespace {

// The offset counts bytes, not elements, and the caller must leave two bytes of room after it.
// Copying with memcpy avoids any alignment demand on the block.
void putInt16(std::vector<unsigned char>& block, std::size_t offset, std::int16_t value) {
    std::memcpy(block.data() + offset, &value, 2);
}

// These offsets hold only for a block with one king bucket, which is what randomSelectiveBlock
// makes when given no layout. More buckets lengthen the feature weights and move every tensor
// behind them.
constexpr SelectiveBlockOffsets FlatBlock = selectiveBlockOffsets(1);

TEST(SelectiveNetTest, TheEmbeddedBlockFitsTheLayout) {
    EXPECT_EQ(checkSelectiveBlock(embeddedSelectiveBlock()), "");
    // Running the generator through every known layout shows that it and the check agree, which
    // the corruption test below depends on.
    for (const SelectiveKingLayout* kings : SelectiveKingLayouts) {
        EXPECT_EQ(checkSelectiveBlock(randomSelectiveBlock(1, {}, *kings)), "") << kings->name;
    }
}

TEST(SelectiveNetTest, RefusesABlockThatDisagreesWithTheLayout) {
    // The reason is a fragment that must occur in the message, so the rest of the wording can
    // change freely. The lambdas capture nothing, which lets them convert to plain function
    // pointers.
    struct Corruption {
        const char* name;
        void (*apply)(std::vector<unsigned char>&);
        const char* reason;
    };
    // Header fields are altered through their first byte, which holds the low bits on a
    // little-endian machine. The two weight cases write one step past the limit, 128 and -128, at
    // weight 700 and at the very last weight, which lies two bytes before the biases.
    const Corruption corruptions[] = {
        {"one byte short", [](auto& b) { b.pop_back(); }, "bytes, expected"},
        {"one byte long", [](auto& b) { b.push_back(0); }, "bytes, expected"},
        {"magic", [](auto& b) { b[6] = '2'; }, "QLSNET1"},
        {"hidden size", [](auto& b) { b[offsetof(SelectiveHeader, hidden)] ^= 1; }, "header"},
        {"scale", [](auto& b) { b[offsetof(SelectiveHeader, scale)] ^= 1; }, "header"},
        {"mirrored", [](auto& b) { b[offsetof(SelectiveHeader, mirrored)] ^= 1; },
         "king buckets (1, mirrored 1) this build does not know"},
        {"unknown bucket count", [](auto& b) { b[offsetof(SelectiveHeader, inputBuckets)] = 2; },
         "king buckets (2, mirrored 0)"},
        {"buckets without their rows",
         [](auto& b) {
             // Eight mirrored buckets are a known layout, so the header itself is acceptable and
             // the refusal has to come from the size: the block still holds the rows of one
             // bucket.
             b[offsetof(SelectiveHeader, inputBuckets)] = 8;
             b[offsetof(SelectiveHeader, mirrored)] = 1;
         },
         "bytes, expected"},
        {"shorter than a header", [](auto& b) { b.resize(40); }, "expected a header of 64"},
        {"reserved", [](auto& b) { b[63] = 1; }, "header"},
        {"output weight",
         [](auto& b) {
             putInt16(b, FlatBlock.outputWeights + 2 * 700, SelectiveOutputWeightLimit + 1);
         },
         "output weight of 128"},
        {"negative output weight",
         [](auto& b) { putInt16(b, FlatBlock.outputBias - 2, -SelectiveOutputWeightLimit - 1); },
         "output weight of -128"},
    };
    for (const Corruption& c : corruptions) {
        SCOPED_TRACE(c.name);
        // A fresh block for each case keeps the corruptions from adding up, so the message can
        // only stem from this one.
        std::vector<unsigned char> block = randomSelectiveBlock(3);
        c.apply(block);
        EXPECT_NE(checkSelectiveBlock(block).find(c.reason), std::string::npos)
            << checkSelectiveBlock(block);
    }
}

TEST(SelectiveNetTest, ReadsEveryTensorFromItsOffset) {
    for (const SelectiveKingLayout* kings : {&SelectiveFlatKings, &SelectiveKings8}) {
        SCOPED_TRACE(kings->name);
        const std::vector<unsigned char> block = randomSelectiveBlock(5, {}, *kings);
        const auto weights = readSelectiveBlock(block);
        const SelectiveBlockOffsets at = selectiveBlockOffsets(kings->buckets);
        // Reads through memcpy because the block is a byte vector, and casting its pointer to
        // int16_t would break the aliasing rules.
        const auto int16At = [&](std::size_t offset) {
            std::int16_t v;
            std::memcpy(&v, block.data() + offset, 2);
            return v;
        };
        EXPECT_EQ(weights->layout, kings);
        // Index of the first weight in the last row of the last bucket. Adding 511 reaches the
        // final weight, so a reader that dropped the later buckets would be caught.
        const std::size_t lastRow =
            (std::size_t{SelectiveFeatures} * kings->buckets - 1) * SelectiveHidden;
        EXPECT_EQ(weights->featureWeights[0], int16At(at.featureWeights));
        EXPECT_EQ(weights->featureWeights[lastRow + 511],
                  int16At(at.featureWeights + 2 * (lastRow + 511)));
        // Each tensor's last element is looked up just before the start of the next tensor, which
        // also verifies that they follow one another without a gap.
        EXPECT_EQ(weights->featureBias[SelectiveHidden - 1], int16At(at.outputWeights - 2));
        EXPECT_EQ(weights->outputRow(SelectiveOutputBuckets - 1)[2 * SelectiveHidden - 1],
                  int16At(at.outputBias - 2));
        // The output biases are 32 bits wide, unlike the other tensors, and the last one ends the
        // block.
        std::int32_t lastBias;
        std::memcpy(&lastBias, block.data() + at.bytes - 4, 4);
        EXPECT_EQ(weights->outputBias[SelectiveOutputBuckets - 1], lastBias);
        for (const auto* tensor : {static_cast<const void*>(weights->featureWeights.data()),
                                   static_cast<const void*>(weights->featureBias.data()),
                                   static_cast<const void*>(weights->outputWeights.data())}) {
            // 64 bytes is the width of a 512-bit vector, so aligned loads may start at any of
            // these tensors.
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(tensor) % 64, 0u);
        }
    }
}

// Each perspective's king, seen from its own side and mirrored onto files
// a-d, picks the bucket; the view flips the board for black and mirrors it
// for a king on files e-h.
TEST(SelectiveNetTest, TheEightBucketViewOfAKing) {
    struct Case {
        int perspective;
        const char* king;
        int bucket;
        int flip;
    };
    // The flip is XORed into a square: 7 mirrors files, 56 flips ranks and 63 does both. Black's
    // king on g8 is square 62, and 62 ^ 63 = 1 is b1, hence bucket 1, the same as White's king on
    // g1 with 6 ^ 7 = 1. Files a to d of the first rank have buckets of their own, while squares
    // further up share them: c3 and d4 both give 6.
    const Case cases[] = {
        {chess::White, "a1", 0, 0},  {chess::White, "h1", 0, 7},  {chess::White, "g1", 1, 7},
        {chess::White, "e1", 3, 7},  {chess::White, "d1", 3, 0},  {chess::White, "c1", 2, 0},
        {chess::White, "b2", 4, 0},  {chess::White, "f2", 5, 7},  {chess::White, "e4", 6, 7},
        {chess::White, "d5", 7, 0},  {chess::Black, "g8", 1, 63}, {chess::Black, "e8", 3, 63},
        {chess::Black, "b8", 1, 56}, {chess::Black, "g1", 7, 63}, {chess::Black, "c6", 6, 56},
    };
    const auto weights = readSelectiveBlock(randomSelectiveBlock(1, {}, SelectiveKings8));
    for (const Case& c : cases) {
        const int square = (c.king[0] - 'a') + 8 * (c.king[1] - '1');
        const SelectiveView expected{static_cast<std::uint8_t>(c.bucket),
                                     static_cast<std::uint8_t>(c.flip)};
        EXPECT_EQ(weights->view(c.perspective, square), expected) << c.perspective << " " << c.king;
    }
    // From d1 to e1 the king keeps its bucket but crosses the mirror line,
    // which rebuilds its perspective; with one bucket, unmirrored, nothing does.
    const chess::Board board("4k3/8/8/8/8/8/8/3K4 w - - 0 1");
    // Squares 3 and 4 are d1 and e1. The change is computed from the board before the move, which
    // is not played here.
    const AccumulatorChange crossing = accumulatorChange(board, chess::makeMoveCode(3, 4));
    EXPECT_TRUE(selectiveRefreshes(crossing, *weights));
    const auto flat = readSelectiveBlock(randomSelectiveBlock(1));
    EXPECT_FALSE(selectiveRefreshes(crossing, *flat));
}

// With one king bucket and no mirroring the inputs are the first network's.
TEST(SelectiveNetTest, OneBucketRowsAreTheFirstNetworksRows) {
    for (int perspective = 0; perspective < 2; ++perspective) {
        for (int king = 0; king < 64; ++king) {
            // featureRowIndex takes no king, so agreement for all 64 king squares also proves that
            // the flat view does not depend on where the king stands.
            const SelectiveView view = selectiveView(SelectiveFlatKings, perspective, king);
            for (int piece = 0; piece < 12; ++piece) {
                for (int square = 0; square < 64; ++square) {
                    ASSERT_EQ(selectiveRow(perspective, view, piece, square),
                              featureRowIndex(perspective, piece, square));
                }
            }
        }
    }
}

// The score's arithmetic as the trainer reads the block: the output sum over
// squared clipped sums modulo 2^32, divided by QA, plus the bias, times
// Scale over QA * QB, each division truncating toward zero.
TEST(SelectiveNetTest, ScoresByTheBlocksArithmetic) {
    struct Case {
        std::int16_t accumulator;  // every unit of both perspectives
        int clipped;               // what the activation sees
        std::int16_t usWeight;
        std::int16_t themWeight;
        std::int32_t bias;
    };
    // In the fifth case the exact sum is 255 * 255 * 512 * 254 = 8456371200, which wraps to
    // -133563392, so positive weights end in a negative score. Dividing by 255 then gives -523778.
    // In the third case the inputs clip to 0 and the bias alone remains.
    const Case cases[] = {
        {100, 100, 1, 0, 0},
        {100, 100, -1, 0, 0},  // truncated toward zero
        {-40, 0, 127, 127, 12345},
        {300, SelectiveQA, 2, -5, -7},
        {SelectiveQA, SelectiveQA, 127, 127, 0},  // 1024 * 255^2 * 127 passes 2^31
        {SelectiveQA, SelectiveQA, -127, -127, -99},
    };
    // The piece count of 32 must match the one passed to selectiveNetworkScore below, since only
    // this bucket's head is overwritten.
    const int bucket = selectiveOutputBucket(32);
    for (const Case& c : cases) {
        SelectiveAccumulator slot;
        for (auto& perspective : slot.values) {
            for (auto& value : perspective) value = c.accumulator;
        }
        auto weights = readSelectiveBlock(randomSelectiveBlock(1));
        // A head holds the weights for the side to move first and the opponent's after them,
        // SelectiveHidden each.
        std::int16_t* head = weights->outputWeights.data() + bucket * 2 * SelectiveHidden;
        for (int i = 0; i < SelectiveHidden; ++i) {
            head[i] = c.usWeight;
            head[SelectiveHidden + i] = c.themWeight;
        }
        weights->outputBias[bucket] = c.bias;
        // Starting from a 64-bit factor keeps the whole product exact, so the wrap happens in the
        // next line alone, where the cast to unsigned reduces it modulo 2^32.
        const std::int64_t exact =
            std::int64_t{c.clipped} * c.clipped * SelectiveHidden * (c.usWeight + c.themWeight);
        const auto wrapped = static_cast<std::int32_t>(static_cast<std::uint32_t>(exact));
        // The order matters: the first division truncates before the bias is added. Widening to 64
        // bits keeps the multiplication by the scale from overflowing.
        const auto expected = static_cast<int>((std::int64_t{wrapped / SelectiveQA} + c.bias) *
                                               SelectiveScale / (SelectiveQA * SelectiveQB));
        for (const SelectiveKernel kernel : {SelectiveKernel::Vector, SelectiveKernel::Scalar}) {
            EXPECT_EQ(selectiveNetworkScore(slot, chess::White, 32, *weights, kernel), expected)
                << "accumulator " << c.accumulator << " weights " << c.usWeight << " "
                << c.themWeight;
        }
    }
}

}  // namespace
}  // namespace quillorn
