// The self-play data file: PackedPosition records back to back, each game's
// records written together. Reading it back and resuming an interrupted run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <span>
#include <unordered_set>
#include <vector>

#include "tools/selfplay/training_record.h"

namespace quillorn::selfplay {

std::vector<PackedPosition> readRecords(const std::filesystem::path& path);

// Prepares `path` for appending: cuts a torn trailing record, drops the last
// game written (it may be incomplete) and returns the ids of the games kept.
std::unordered_set<std::uint32_t> resumeDataFile(const std::filesystem::path& path);

// The records of the file's first game (none for an empty file).
std::vector<PackedPosition> firstGameOf(const std::filesystem::path& path);

struct DataWriter {
    std::FILE* file = nullptr;
    std::mutex lock;
    std::uint64_t positions = 0;
};

// Opens for appending; throws std::runtime_error when it cannot.
void openWriter(DataWriter& writer, const std::filesystem::path& path);
// Appends one game and flushes it to the file.
void writeGame(DataWriter& writer, std::span<const PackedPosition> records);
void closeWriter(DataWriter& writer);

}  // namespace quillorn::selfplay
