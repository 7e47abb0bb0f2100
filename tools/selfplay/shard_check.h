// Checking self-play files before they are merged or trained on: every
// record must decode to a legal-looking position, every game's records must
// follow each other ply by ply, and no game may appear twice. A problem is
// reported as "file: offset N: reason", so nothing is dropped silently.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/selfplay/training_record.h"

namespace quillorn::selfplay {

struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The files of a comma-separated list; a folder in it stands for the
// finished shards it holds (shard-*.bin, in name order).
std::vector<std::filesystem::path> dataFilesOf(const std::string& list);

// Why a single record cannot be a self-play position; empty when it can.
std::string recordProblem(const PackedPosition& p);

struct GameSpan {
    std::uint32_t game;
    std::uint64_t first;  // record index in its file
    std::uint32_t count;
};

struct FileSummary {
    std::filesystem::path path;
    std::uint64_t records = 0;
    std::uint64_t quiet = 0;
    std::vector<GameSpan> games;  // in file order
};

// Reads and checks one file; throws DataError naming the file and the byte
// offset of the first bad record (a truncated tail included).
FileSummary checkDataFile(const std::filesystem::path& path);

// Checks every file and that no game id appears in two of them.
std::vector<FileSummary> checkDataFiles(const std::vector<std::filesystem::path>& paths);

// For a file named shard-K.bin: throws DataError unless it holds exactly the
// games K * shardGames .. (K + 1) * shardGames - 1. Other names are not checked.
void checkShardRange(const FileSummary& file, std::uint32_t shardGames);

// Checks the files and reads all their records, file after file. Game ids
// must be unique among the files of one folder (a generation); generations
// in different folders number their games from 0 alike.
std::vector<PackedPosition> readCheckedRecords(const std::vector<std::filesystem::path>& paths);

// Writes the games of checked files to `out`, ordered by game id, through a
// temporary file and a rename: the merged file depends only on the set of
// games, not on the order in which threads or machines finished them.
void mergeDataFiles(const std::vector<FileSummary>& files, const std::filesystem::path& out);

}  // namespace quillorn::selfplay
