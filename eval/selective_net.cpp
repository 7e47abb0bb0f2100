/*
 * Checks the network block linked into the program, copies its tensors into one heap object and
 * publishes that object through selectiveBuffer. loadSelectiveNet drives the path: the embedded
 * bytes go to checkSelectiveBlock, and only a block it accepts goes on to readSelectiveBlock. The
 * reader repeats none of the checks, so it relies on a known layout and an exact size. Both take
 * their positions from selectiveBlockOffsets, so the size that was checked is the size that is
 * copied.
 */
#include "eval/selective_net.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Start and end of the block, placed in read-only data by embedded_blocks.S.
extern "C" {
extern const unsigned char quillornSelectiveBlock[];
extern const unsigned char quillornSelectiveBlockEnd[];
}

namespace quillorn {

std::unique_ptr<SelectiveWeights> selectiveBuffer;

namespace {

constexpr char SelectiveMagic[8] = {'Q', 'L', 'S', 'N', 'E', 'T', '1', '\0'};

// Copies bytes as they are: the block needs no alignment, but the host must be little-endian like
// the block. No bounds are checked, so offset + bytes has to lie within a block whose size was
// checked.
void copyValues(void* tensor, std::span<const unsigned char> block, std::size_t offset,
                std::size_t bytes) {
    std::memcpy(tensor, block.data() + offset, bytes);
}

SelectiveHeader headerOf(std::span<const unsigned char> block) {
    SelectiveHeader header;
    std::memcpy(&header, block.data(), sizeof(header));
    return header;
}

// The known layout that the header names, or null.
const SelectiveKingLayout* layoutOf(const SelectiveHeader& header) {
    // The range test comes before the cast, so a huge unsigned count never becomes a negative int.
    // A count in range that no layout has, such as 5, still gives null.
    const SelectiveKingLayout* layout =
        header.inputBuckets <= SelectiveMaxInputBuckets
            ? selectiveKingLayout(static_cast<int>(header.inputBuckets))
            : nullptr;
    // The flag has to be exactly 0 or 1 and agree with the layout: 4 buckets with mirrored 0 or 2
    // give null.
    return layout != nullptr && header.mirrored == (layout->mirrored ? 1u : 0u) ? layout : nullptr;
}

}  // namespace

std::string checkSelectiveBlock(std::span<const unsigned char> block) {
    if (block.size() < sizeof(SelectiveHeader)) {
        return "has " + std::to_string(block.size()) + " bytes, expected a header of " +
               std::to_string(sizeof(SelectiveHeader));
    }
    const SelectiveHeader header = headerOf(block);
    if (std::memcmp(header.magic, SelectiveMagic, sizeof(SelectiveMagic)) != 0) {
        return "does not start with QLSNET1";
    }
    // Value-initialised, so the reserved bytes are expected to be zero. The bucket count and
    // mirror flag are copied from the header itself, which leaves them out of the comparison
    // below; layoutOf judges them next, with a message of its own.
    SelectiveHeader expected{};
    std::memcpy(expected.magic, SelectiveMagic, sizeof(SelectiveMagic));
    expected.inputBuckets = header.inputBuckets;
    expected.hidden = SelectiveHidden;
    expected.outputBuckets = SelectiveOutputBuckets;
    expected.qa = SelectiveQA;
    expected.qb = SelectiveQB;
    expected.scale = SelectiveScale;
    expected.mirrored = header.mirrored;
    if (std::memcmp(&header, &expected, sizeof(header)) != 0) {
        return "has a header whose shape or scales differ from this build's";
    }
    const SelectiveKingLayout* layout = layoutOf(header);
    if (layout == nullptr) {
        return "has a header whose king buckets (" + std::to_string(header.inputBuckets) +
               ", mirrored " + std::to_string(header.mirrored) + ") this build does not know";
    }
    const SelectiveBlockOffsets at = selectiveBlockOffsets(layout->buckets);
    // An exact match, so trailing bytes are refused too. One bucket gives 64 + 786432 + 1024 +
    // 16384 + 32 = 803936 bytes.
    if (block.size() != at.bytes) {
        return "has " + std::to_string(block.size()) + " bytes, expected " +
               std::to_string(at.bytes);
    }
    for (std::size_t k = 0; k < std::size_t{SelectiveOutputBuckets} * 2 * SelectiveHidden; ++k) {
        std::int16_t weight;
        std::memcpy(&weight, block.data() + at.outputWeights + 2 * k, 2);
        // The 16-bit product in the output sum depends on this: 255 * 127 = 32385 fits in an
        // int16, while 255 * 129 = 32895 would wrap.
        if (weight < -SelectiveOutputWeightLimit || weight > SelectiveOutputWeightLimit) {
            return "has an output weight of " + std::to_string(weight) + ", beyond +-" +
                   std::to_string(SelectiveOutputWeightLimit);
        }
    }
    return {};
}

std::unique_ptr<SelectiveWeights> readSelectiveBlock(std::span<const unsigned char> block) {
    // make_unique value-initialises the object, which is what leaves the feature rows of unused
    // buckets zero.
    auto weights = std::make_unique<SelectiveWeights>();
    // The layout is a constant that lives as long as the program, so its address may be kept in
    // the weights.
    const SelectiveKingLayout& layout = *layoutOf(headerOf(block));
    weights->layout = &layout;
    weights->kingViews = layout.buckets > 1 || layout.mirrored;
    for (int perspective = 0; perspective < 2; ++perspective) {
        for (int king = 0; king < 64; ++king) {
            // With 4 buckets, black's king on e8 (60) flips to 4, on the e-file, so the mirror is
            // added: flip 63, square 3, bucket 1.
            weights->views[static_cast<std::size_t>(perspective)][static_cast<std::size_t>(king)] =
                selectiveView(layout, perspective, king);
        }
    }
    const SelectiveBlockOffsets at = selectiveBlockOffsets(layout.buckets);
    // Only the rows the block holds are copied, so the length comes from the offsets and not from
    // the array, which has room for 8 buckets.
    copyValues(weights->featureWeights.data(), block, at.featureWeights,
               at.featureBias - at.featureWeights);
    copyValues(weights->featureBias.data(), block, at.featureBias, sizeof(weights->featureBias));
    copyValues(weights->outputWeights.data(), block, at.outputWeights,
               sizeof(weights->outputWeights));
    copyValues(weights->outputBias.data(), block, at.outputBias, sizeof(weights->outputBias));
    return weights;
}

std::span<const unsigned char> embeddedSelectiveBlock() {
    return {quillornSelectiveBlock, quillornSelectiveBlockEnd};
}

void loadSelectiveNet() {
    const std::span<const unsigned char> block = embeddedSelectiveBlock();
    if (const std::string error = checkSelectiveBlock(block); !error.empty()) {
        // The reason starts with a verb so that it completes this sentence.
        std::fprintf(stderr, "the selective search's network block %s\n", error.c_str());
        std::exit(EXIT_FAILURE);
    }
    selectiveBuffer = readSelectiveBlock(block);
}

}  // namespace quillorn
