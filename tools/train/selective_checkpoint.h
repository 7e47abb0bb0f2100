// The trainer's checkpoint: the float network, its optimizer state and the
// epochs done, so that a run resumes exactly where it stopped.
#pragma once

#include <filesystem>
#include <utility>

#include "tools/train/selective_network.h"

namespace quillorn::train {

struct SelectiveCheckpoint {
    SelectiveNetwork network;
    SelectiveOptimizer optimizer;
    int epochs = 0;

    SelectiveCheckpoint() = default;
    // A fresh run from `start`, the optimizer sized for its layout.
    explicit SelectiveCheckpoint(SelectiveNetwork start)
        : network(std::move(start)), optimizer(*network.layout) {}
};

// Writes through a temporary file and a rename.
void writeSelectiveCheckpoint(const std::filesystem::path& path, const SelectiveCheckpoint& c);
// Throws std::runtime_error for a file that is not a checkpoint of this
// build's layout.
SelectiveCheckpoint readSelectiveCheckpoint(const std::filesystem::path& path);

}  // namespace quillorn::train
