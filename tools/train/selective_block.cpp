#include "tools/train/selective_block.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace quillorn::train {
namespace {

SelectiveHeader layoutHeader() {
    SelectiveHeader header{};
    std::memcpy(header.magic, "QLSNET1", 8);
    header.inputBuckets = SelectiveInputBuckets;
    header.hidden = SelectiveHidden;
    header.outputBuckets = SelectiveOutputBuckets;
    header.qa = SelectiveQA;
    header.qb = SelectiveQB;
    header.scale = SelectiveScale;
    header.mirrored = SelectiveMirrored ? 1 : 0;
    return header;
}

template <class Int>
void putValues(std::vector<std::uint8_t>& block, std::size_t offset,
               const std::vector<float>& values, float scale, long lo, long hi) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Int q = static_cast<Int>(std::clamp(std::lround(values[i] * scale), lo, hi));
        std::memcpy(block.data() + offset + i * sizeof(Int), &q, sizeof(Int));
    }
}

template <class Int>
std::vector<Int> getValues(const std::vector<std::uint8_t>& block, std::size_t offset,
                           std::size_t count) {
    std::vector<Int> values(count);
    std::memcpy(values.data(), block.data() + offset, count * sizeof(Int));
    return values;
}

std::vector<float> scaled(const auto& values, float scale) {
    std::vector<float> out(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) out[i] = static_cast<float>(values[i]) / scale;
    return out;
}

}  // namespace

std::vector<std::uint8_t> quantizeSelective(const SelectiveNetwork& network) {
    std::vector<std::uint8_t> block(SelectiveBlockBytes, 0);
    const SelectiveHeader header = layoutHeader();
    std::memcpy(block.data(), &header, sizeof header);
    constexpr float QA = SelectiveQA;
    constexpr long Limit = SelectiveOutputWeightLimit;
    putValues<std::int16_t>(block, SelectiveFeatureWeightsOffset, network.featureWeights, QA,
                            INT16_MIN, INT16_MAX);
    putValues<std::int16_t>(block, SelectiveFeatureBiasOffset, network.featureBias, QA, INT16_MIN,
                            INT16_MAX);
    putValues<std::int16_t>(block, SelectiveOutputWeightsOffset, network.outputWeights, SelectiveQB,
                            -Limit, Limit);
    putValues<std::int32_t>(block, SelectiveOutputBiasOffset, network.outputBias, QA * SelectiveQB,
                            INT32_MIN, INT32_MAX);
    return block;
}

SelectiveIntegerNetwork unpackSelectiveBlock(const std::vector<std::uint8_t>& block) {
    if (block.size() != SelectiveBlockBytes) {
        throw std::runtime_error("a selective block holds " + std::to_string(SelectiveBlockBytes) +
                                 " bytes, not " + std::to_string(block.size()));
    }
    const SelectiveHeader expected = layoutHeader();
    if (std::memcmp(block.data(), &expected, sizeof expected) != 0) {
        throw std::runtime_error("the selective block's header is not this build's layout");
    }
    SelectiveIntegerNetwork n;
    n.featureWeights = getValues<std::int16_t>(block, SelectiveFeatureWeightsOffset,
                                               std::size_t{SelectiveRows} * SelectiveHidden);
    n.featureBias = getValues<std::int16_t>(block, SelectiveFeatureBiasOffset, SelectiveHidden);
    n.outputWeights =
        getValues<std::int16_t>(block, SelectiveOutputWeightsOffset,
                                std::size_t{SelectiveOutputBuckets} * 2 * SelectiveHidden);
    n.outputBias =
        getValues<std::int32_t>(block, SelectiveOutputBiasOffset, SelectiveOutputBuckets);
    return n;
}

SelectiveNetwork dequantizeSelective(const SelectiveIntegerNetwork& integers) {
    SelectiveNetwork network;
    network.featureWeights = scaled(integers.featureWeights, SelectiveQA);
    network.featureBias = scaled(integers.featureBias, SelectiveQA);
    network.outputWeights = scaled(integers.outputWeights, SelectiveQB);
    network.outputBias = scaled(integers.outputBias, float{SelectiveQA * SelectiveQB});
    return network;
}

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot read");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) throw std::runtime_error(temporary.string() + ": cannot write");
    }
    std::filesystem::rename(temporary, path);
}

}  // namespace quillorn::train
