/*
 * Compares the loaded weights with the embedded blocks and then tests properties of the values
 * themselves. The fixture loads the weights only when a buffer is missing, so the tests share one
 * copy and must not write to it. The byte comparison covers the loading, while the later tests go
 * through the accessors and so also catch a tensor read from a wrong offset.
 */
#include "eval/weights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "weights_fixture.h"

namespace quillorn {
namespace {

class Weights : public testing::Test {
  protected:
    void SetUp() override { ensureWeightsLoaded(); }
};

TEST_F(Weights, BuffersHoldExactlyTheEmbeddedBlocks) {
    // The sizes are asserted first because memcmp would read past the end of a shorter block.
    ASSERT_EQ(embeddedModelBlock().size(), ModelBytes);
    ASSERT_EQ(embeddedPredictorBlock().size(), PredictorBytes);
    EXPECT_EQ(std::memcmp(modelWeights(), embeddedModelBlock().data(), ModelBytes), 0);
    EXPECT_EQ(std::memcmp(predictorWeights(), embeddedPredictorBlock().data(), PredictorBytes), 0);
}

TEST_F(Weights, OutputBiasHasItsTellingBits) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(outputBias()), 0x3E55EC34u);
    // The same bits at this index tie the accessor to its place in the model buffer.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(modelWeights()[151'104]), 0x3E55EC34u);
}

TEST_F(Weights, ConceptHeadsSelectOneUnitEachWithZeroBias) {
    for (int c = 0; c < ConceptCount; ++c) {
        for (int h = 0; h < ConceptHeadCount; ++h) {
            // The head number picks the half of the latent input: head 0 reads the first
            // perspective's units, head 1 the second's.
            const int selected = h * HiddenSize + FirstConceptUnit + c;  // 188 + c or 380 + c
            const float* head = conceptHead(c, h);
            for (int i = 0; i < LatentSize; ++i) {
                ASSERT_EQ(head[i], i == selected ? 1.0f : 0.0f)
                    << "concept " << c << " head " << h << " input " << i;
            }
            // Comparing bits also rules out -0.0f, which would equal 0.0f as a float.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(conceptBias(c, h)), 0u);
        }
    }
}

TEST_F(Weights, EveryFeatureRowHasANonZeroWeight) {
    for (int row = 0; row < FeatureCount; ++row) {
        const float* weights = featureRow(row);
        // A row of zeros would make its feature invisible to the network.
        EXPECT_TRUE(std::any_of(weights, weights + HiddenSize, [](float w) { return w != 0.0f; }))
            << "row " << row;
    }
}

struct Range {
    const char* tensor;
    const float* first;
    int count;
    float lo;
    float hi;
};

TEST_F(Weights, TensorsStayWithinTheirRanges) {
    const Range ranges[] = {
        {"featureWeights", featureRow(0), FeatureCount * HiddenSize, -4.42f, 5.42f},
        {"featureBias", featureBias(), HiddenSize, -1.50f, 0.99f},
        {"outputWeights", outputWeights(), LatentSize, -7.79f, 4.78f},
        {"predictorW1", predictorW1Row(0), PredictorHidden * LatentSize, -14.07f, 3.55f},
        {"predictorB1", predictorB1(), PredictorHidden, -0.044f, 0.544f},
        {"predictorW2", predictorW2Row(0), LatentSize * PredictorHidden, -4.04f, 6.05f},
        {"predictorB2", predictorB2(), LatentSize, -0.70f, 0.38f},
    };
    for (const Range& r : ranges) {
        // Row 0 stands for the whole tensor here, which relies on the rows lying one after another
        // in memory. The search returns iterators, hence the dereferences below.
        const auto [lo, hi] = std::minmax_element(r.first, r.first + r.count);
        EXPECT_GE(*lo, r.lo) << r.tensor;
        EXPECT_LE(*hi, r.hi) << r.tensor;
    }
}

}  // namespace
}  // namespace quillorn
