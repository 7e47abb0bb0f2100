// Reading and writing weight blocks as files, and swapping a block into the
// engine's buffers so that a tool can search with a candidate network.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace quillorn::selfplay {

// Throws std::runtime_error unless the file holds exactly `floats` floats.
std::vector<float> readBlock(const std::filesystem::path& path, std::size_t floats);
// Writes through a temporary file and a rename, so a reader never sees half a block.
void writeBlock(const std::filesystem::path& path, const std::vector<float>& floats);

// Copy a block over the loaded model / predictor buffer (loadWeights first).
void installModel(const std::vector<float>& floats);
void installPredictor(const std::vector<float>& floats);

}  // namespace quillorn::selfplay
