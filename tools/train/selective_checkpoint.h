// The trainer's checkpoint: the float network, its optimizer state and the
// epochs done, so that a run resumes exactly where it stopped.
#pragma once

#include <filesystem>

#include "tools/train/selective_network.h"

namespace quillorn::train {

struct SelectiveCheckpoint {
    SelectiveNetwork network;
    SelectiveOptimizer optimizer;
    int epochs = 0;
};

// Writes through a temporary file and a rename.
void writeSelectiveCheckpoint(const std::filesystem::path& path, const SelectiveCheckpoint& c);
// Throws std::runtime_error for a file that is not a checkpoint of this
// build's layout.
SelectiveCheckpoint readSelectiveCheckpoint(const std::filesystem::path& path);

}  // namespace quillorn::train
