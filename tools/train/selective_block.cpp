/*
 * Converts the selective network between the floats it is trained in and the integer block the
 * engine loads, and moves such bytes to and from disk. Both directions use the same scale for a
 * tensor, so those scales must change together. On the way back a block passes the engine's check
 * before its tensors are read. Rounding and clamping lose detail, so a network taken from a block
 * is close to the trained one but not equal to it.
 */
#include "tools/train/selective_block.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace quillorn::train {
namespace {

SelectiveHeader layoutHeader(const SelectiveKingLayout& kings) {
    SelectiveHeader header{};
    // Seven characters and the closing zero of the literal make up the eight bytes.
    std::memcpy(header.magic, "QLSNET1", 8);
    header.inputBuckets = static_cast<std::uint32_t>(kings.buckets);
    header.hidden = SelectiveHidden;
    header.outputBuckets = SelectiveOutputBuckets;
    header.qa = SelectiveQA;
    header.qb = SelectiveQB;
    header.scale = SelectiveScale;
    header.mirrored = kings.mirrored ? 1 : 0;
    return header;
}

// Rounds to the nearest integer and clamps before the cast, so a large value saturates instead of
// wrapping: at a scale of 100, 0.126 is stored as 13, and 400 in 16 bits as 32767, not as a
// negative number.
template <class Int>
void putValues(std::vector<std::uint8_t>& block, std::size_t offset,
               const std::vector<float>& values, float scale, long lo, long hi) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Int q = static_cast<Int>(std::clamp(std::lround(values[i] * scale), lo, hi));
        std::memcpy(block.data() + offset + i * sizeof(Int), &q, sizeof(Int));
    }
}

// The first out.size() values, divided by scale.
void scaled(std::vector<float>& out, const auto& values, float scale) {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(values[i]) / scale;
}

}  // namespace

std::vector<std::uint8_t> quantizeSelective(const SelectiveNetwork& network) {
    const SelectiveBlockOffsets at = selectiveBlockOffsets(network.layout->buckets);
    // Filled with zeros, so a gap between tensors would have fixed contents and equal networks
    // give equal blocks.
    std::vector<std::uint8_t> block(at.bytes, 0);
    const SelectiveHeader header = layoutHeader(*network.layout);
    std::memcpy(block.data(), &header, sizeof header);
    constexpr float QA = SelectiveQA;
    constexpr long Limit = SelectiveOutputWeightLimit;
    putValues<std::int16_t>(block, at.featureWeights, network.featureWeights, QA, INT16_MIN,
                            INT16_MAX);
    putValues<std::int16_t>(block, at.featureBias, network.featureBias, QA, INT16_MIN, INT16_MAX);
    // Output weights are held to their own limit instead of the range of their 16-bit type.
    putValues<std::int16_t>(block, at.outputWeights, network.outputWeights, SelectiveQB, -Limit,
                            Limit);
    // The bias has the scale of a product of a value in QA units and a weight in QB units, hence
    // the product of both here and the wider type.
    putValues<std::int32_t>(block, at.outputBias, network.outputBias, QA * SelectiveQB, INT32_MIN,
                            INT32_MAX);
    return block;
}

std::unique_ptr<SelectiveWeights> selectiveWeightsOf(const std::vector<std::uint8_t>& block) {
    if (const std::string error = checkSelectiveBlock(block); !error.empty()) {
        throw std::runtime_error("the selective block " + error);
    }
    return readSelectiveBlock(block);
}

// The float tensors take their sizes from the layout of the weights. A value that was clamped
// comes back as its limit, and a 13 stored at a scale of 100 as 0.13.
SelectiveNetwork dequantizeSelective(const SelectiveWeights& weights) {
    SelectiveNetwork network(*weights.layout);
    scaled(network.featureWeights, weights.featureWeights, SelectiveQA);
    scaled(network.featureBias, weights.featureBias, SelectiveQA);
    scaled(network.outputWeights, weights.outputWeights, SelectiveQB);
    scaled(network.outputBias, weights.outputBias, float{SelectiveQA * SelectiveQB});
    return network;
}

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot read");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // Placed beside the target, so the rename stays within one directory.
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename. A failed write throws first, which
        // leaves the previous file at `path` as it was.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) throw std::runtime_error(temporary.string() + ": cannot write");
    }
    std::filesystem::rename(temporary, path);
}

}  // namespace quillorn::train
