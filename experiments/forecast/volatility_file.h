// The labelled-position file of the volatility labeller: a header with the
// settings that made it, then one record per position with the score of
// every iteration of a full-window iterative-deepening search.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/selfplay/training_record.h"

namespace quillorn::train {

constexpr int MaxLabelDepth = 16;
// A score slot with no finished iteration (depths beyond the labelled one).
constexpr std::int16_t UnfinishedScore = -32768;

struct VolatilityRecord {
    selfplay::PackedPosition position;
    // scores[d - 1]: the search's score at depth d, side to move's view, in
    // the engine's units: mate scores stay as the search gives them.
    std::int16_t scores[MaxLabelDepth];
};
static_assert(sizeof(VolatilityRecord) == 64);

struct VolatilityHeader {
    char magic[8];
    std::uint32_t depth;
    std::uint32_t every;  // every K-th quiet position of the inputs
    std::uint32_t shardIndex;
    std::uint32_t shardCount;
    std::uint64_t modelHash;  // of the evaluation block's bytes
};
static_assert(sizeof(VolatilityHeader) == 32);

VolatilityHeader makeVolatilityHeader(int depth, int every, int shardIndex, int shardCount,
                                      std::uint64_t modelHash);
// FNV-1a over the bytes of a weight block.
std::uint64_t blockHash(const std::vector<float>& block);

struct VolatilityFile {
    VolatilityHeader header;
    std::vector<VolatilityRecord> records;  // a torn last record is left out
};

// Throws std::runtime_error naming the file unless it starts with a header.
VolatilityFile readVolatilityFile(const std::filesystem::path& path);

// Prepares `path` for appending records made with `header`: writes the
// header into a new or empty file; for an existing one, cuts a torn last
// record and returns the records it holds, or throws std::runtime_error
// naming the setting that differs. (A larger --limit only takes more
// positions of the same selection, so the limit is not a setting here.)
std::vector<VolatilityRecord> resumeVolatilityFile(const std::filesystem::path& path,
                                                   const VolatilityHeader& header);

// Appends and flushes one record.
void appendVolatilityRecord(const std::filesystem::path& path, const VolatilityRecord& record);

}  // namespace quillorn::train
