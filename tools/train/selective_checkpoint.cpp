/*
 * Saves a training run as one binary file and restores it. A fixed header is followed by each
 * tensor's weights and its two Adam moments as raw floats, and forEachTensor gives that order to
 * writer and reader alike. The file stores no tensor lengths: the reader derives them from the
 * bucket count in the header, and then accepts just a file whose length fits them exactly.
 */
#include "tools/train/selective_checkpoint.h"

#include <cstring>
#include <stdexcept>

#include "tools/train/selective_block.h"

namespace quillorn::train {
namespace {

constexpr char Magic[8] = "QLSCKP1";

// Copied to and from the file as raw bytes, so a change to a field's type or place changes the
// file format. The fields fill 8 + 4 * 4 + 8 = 32 bytes, with the 64-bit step aligned at byte 24.
struct CheckpointHeader {
    char magic[8];
    std::uint32_t inputBuckets;
    std::uint32_t hidden;
    std::uint32_t outputBuckets;
    std::uint32_t epochs;
    std::uint64_t step;
};

// The layout is named by its bucket count, which no two layouts share.
CheckpointHeader headerOf(const SelectiveKingLayout& kings, int epochs, long step) {
    CheckpointHeader h{};
    std::memcpy(h.magic, Magic, sizeof Magic);
    h.inputBuckets = static_cast<std::uint32_t>(kings.buckets);
    h.hidden = SelectiveHidden;
    h.outputBuckets = SelectiveOutputBuckets;
    h.epochs = static_cast<std::uint32_t>(epochs);
    h.step = static_cast<std::uint64_t>(step);
    return h;
}

// Each tensor with its two moments, in the network's order.
template <class Fn>
void forEachTensor(auto& network, auto& optimizer, Fn&& fn) {
    // The order of these calls is part of the file format. Both parameters are deduced types, so
    // the writer can pass constant objects and the reader ones to fill.
    fn(network.featureWeights, optimizer.featureWeights);
    fn(network.featureBias, optimizer.featureBias);
    fn(network.outputWeights, optimizer.outputWeights);
    fn(network.outputBias, optimizer.outputBias);
}

}  // namespace

void writeSelectiveCheckpoint(const std::filesystem::path& path, const SelectiveCheckpoint& c) {
    std::vector<std::uint8_t> bytes(sizeof(CheckpointHeader));
    const CheckpointHeader header = headerOf(*c.network.layout, c.epochs, c.optimizer.step);
    std::memcpy(bytes.data(), &header, sizeof header);
    const auto append = [&bytes](const std::vector<float>& values) {
        const std::size_t at = bytes.size();
        bytes.resize(at + values.size() * sizeof(float));
        std::memcpy(bytes.data() + at, values.data(), values.size() * sizeof(float));
    };
    forEachTensor(c.network, c.optimizer, [&](const std::vector<float>& w, const AdamMoments& m) {
        append(w);
        append(m.m);
        append(m.v);
    });
    writeFileBytes(path, bytes);
}

SelectiveCheckpoint readSelectiveCheckpoint(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = readFileBytes(path);
    CheckpointHeader header{};
    // A file shorter than the header leaves it zeroed, and the size test below refuses it.
    if (bytes.size() >= sizeof header) std::memcpy(&header, bytes.data(), sizeof header);
    // The bound is tested before the cast to int, since a damaged file can hold a count that no
    // int can represent.
    const SelectiveKingLayout* kings =
        header.inputBuckets <= SelectiveMaxInputBuckets
            ? selectiveKingLayout(static_cast<int>(header.inputBuckets))
            : nullptr;
    // Used just for the compiled hidden size and output bucket count, so any layout can stand in
    // when none was found; the null pointer itself is refused in the test below.
    const CheckpointHeader expected =
        headerOf(kings != nullptr ? *kings : SelectiveFlatKings, 0, 0);
    if (bytes.size() < sizeof header || std::memcmp(header.magic, Magic, sizeof Magic) != 0 ||
        kings == nullptr || header.hidden != expected.hidden ||
        header.outputBuckets != expected.outputBuckets) {
        throw std::runtime_error(path.string() + ": not a checkpoint of this network's shape");
    }
    // Building the network and optimizer for this layout sizes their tensors, and those sizes tell
    // `take` how many floats to read.
    SelectiveCheckpoint c{SelectiveNetwork(*kings)};
    std::size_t at = sizeof header;
    const auto take = [&](std::vector<float>& values) {
        const std::size_t n = values.size() * sizeof(float);
        // Tested before the copy, so a short file throws instead of being read past its end.
        if (at + n > bytes.size())
            throw std::runtime_error(path.string() + ": checkpoint cut short");
        std::memcpy(values.data(), bytes.data() + at, n);
        at += n;
    };
    forEachTensor(c.network, c.optimizer, [&](std::vector<float>& w, AdamMoments& m) {
        take(w);
        take(m.m);
        take(m.v);
    });
    // Bytes left over mean that the file does not match the sizes derived from its header.
    if (at != bytes.size()) throw std::runtime_error(path.string() + ": checkpoint too long");
    c.epochs = static_cast<int>(header.epochs);
    // Adam's step count must return together with the moments; counting from 0 again would apply
    // the early bias correction to moments that are already built up.
    c.optimizer.step = static_cast<long>(header.step);
    return c;
}

}  // namespace quillorn::train
