// Labelling positions with how their searched score moves: which quiet
// self-play positions are taken, and the search of one of them, by
// iterative deepening with the full window at every depth so that each
// iteration's score is the search's own, not an aspiration bound.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tools/train/volatility_file.h"

namespace quillorn::train {

struct LabelSelection {
    int every = 20;           // every K-th quiet record, counted over the files in order
    std::uint64_t limit = 0;  // at most this many of them in all shards (0: all)
    int shardIndex = 0;       // this process takes those with index % shardCount == shardIndex
    int shardCount = 1;
};

std::vector<selfplay::PackedPosition> selectPositions(
    const std::vector<std::filesystem::path>& files, const LabelSelection& selection);

// The record's position as FEN: no castling rights, no en-passant square,
// halfmove clock 0 (the record keeps none of them).
std::string fenOfRecord(const selfplay::PackedPosition& p);

// Searches the position from cleared tables with the reference search,
// depth 1 to `depth` (at most MaxLabelDepth), each with the full window;
// returns the record and the nodes searched.
std::uint64_t labelPosition(Engine& engine, const selfplay::PackedPosition& p, int depth,
                            VolatilityRecord& out);

}  // namespace quillorn::train
