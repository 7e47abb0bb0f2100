// The selective network's training positions: the quiet records of checked
// self-play files, each position once (its first record), split by game
// into training and held-out validation games as the evaluation's are.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "tools/selfplay/training_record.h"

namespace quillorn::train {

struct SelectiveData {
    std::vector<selfplay::PackedPosition> train;
    std::vector<selfplay::PackedPosition> validation;
    std::size_t records = 0;     // in the files
    std::size_t duplicates = 0;  // quiet records dropped as repeats
};

// The position mirrored left to right (files a-h to h-a): the same value,
// since the records keep no castling rights.
selfplay::PackedPosition mirroredFiles(const selfplay::PackedPosition& p);

// Throws selfplay::DataError for a file that fails its check. Only quiet
// records are held in memory.
SelectiveData loadSelectiveData(const std::vector<std::filesystem::path>& files);

}  // namespace quillorn::train
