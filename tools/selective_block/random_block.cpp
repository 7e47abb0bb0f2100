/*
 * Generates a complete weight block from a seed. The layout's offsets size a zeroed buffer, the
 * header is copied to its front, and each weight section is then filled with bounded random
 * integers stored low byte first. One generator state runs through all the sections, so their
 * order and sizes are part of what a seed means.
 */
#include "tools/selective_block/random_block.h"

#include <cstring>

#include "eval/selective_net_layout.h"

namespace quillorn {

namespace {

// The SplitMix64 generator. The state moves by a fixed odd step and wraps modulo 2^64, so any seed
// works, zero included.
std::uint64_t nextRandom(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Gives a value from -limit to limit, both included: a limit of 48 takes the remainder modulo 97,
// 0 to 96, and subtracts 48. `limit` must not be negative; 0 yields only 0.
std::int64_t uniform(std::uint64_t& state, std::int64_t limit) {
    return static_cast<std::int64_t>(nextRandom(state) %
                                     static_cast<std::uint64_t>(2 * limit + 1)) -
           limit;
}

void putLittleEndian(std::vector<unsigned char>& block, std::size_t offset, std::uint64_t value,
                     int bytes) {
    // Shifting makes the byte order independent of the host. Negative values keep their two's
    // complement form: -2 in two bytes is FE FF.
    for (int k = 0; k < bytes; ++k)
        block[offset + k] = static_cast<unsigned char>(value >> (8 * k));
}

// `count` values of `bytes` bytes each from `offset` on.
void fill(std::vector<unsigned char>& block, std::uint64_t& state, std::size_t offset,
          std::size_t count, int bytes, std::int64_t limit) {
    for (std::size_t k = 0; k < count; ++k) {
        putLittleEndian(block, offset + k * bytes,
                        static_cast<std::uint64_t>(uniform(state, limit)), bytes);
    }
}

}  // namespace

std::vector<unsigned char> randomSelectiveBlock(std::uint64_t seed, RandomBlockLimits limits,
                                                const SelectiveKingLayout& kings) {
    const SelectiveBlockOffsets at = selectiveBlockOffsets(kings.buckets);
    // Bytes that neither the header nor a fill covers stay zero, so the output has no undefined
    // content.
    std::vector<unsigned char> block(at.bytes, 0);
    SelectiveHeader header{{'Q', 'L', 'S', 'N', 'E', 'T', '1', '\0'},
                           static_cast<std::uint32_t>(kings.buckets),
                           SelectiveHidden,
                           SelectiveOutputBuckets,
                           SelectiveQA,
                           SelectiveQB,
                           SelectiveScale,
                           kings.mirrored ? 1u : 0u,
                           {}};
    std::memcpy(block.data(), &header, sizeof(header));
    std::uint64_t state = seed;
    constexpr std::size_t hidden = SelectiveHidden;
    // Reordering these fills, or adding one before the others, changes the bytes every later
    // section gets from the same seed.
    fill(block, state, at.featureWeights,
         static_cast<std::size_t>(kings.buckets) * SelectiveFeatures * hidden, 2, limits.feature);
    fill(block, state, at.featureBias, hidden, 2, limits.feature);
    fill(block, state, at.outputWeights, std::size_t{SelectiveOutputBuckets} * 2 * hidden, 2,
         limits.output);
    fill(block, state, at.outputBias, SelectiveOutputBuckets, 4, limits.bias);
    return block;
}

}  // namespace quillorn
