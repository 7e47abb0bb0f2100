// Which self-play records are taken for labelling or sampling, and how a
// record is written out: as FEN, and its game id in a file beside the FEN
// file, so that held-out games stay held out wherever the positions go.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/selfplay/training_record.h"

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

// The game ids beside a FEN file of self-play positions: "x.fen" gives "x.games".
std::string gamesPathOf(const std::string& fenPath);

}  // namespace quillorn::train
