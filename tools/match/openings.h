// Where the games start: positions read from a FEN/EPD file, or short random
// move sequences from the initial position.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/match/referee.h"

namespace match {

// One position a line; blank lines and '#' comments are skipped. EPD lines
// (four fields and operations) get "0 1" as counters. Throws
// std::runtime_error naming the file and line of an unusable position.
std::vector<Opening> loadOpenings(const std::string& path);

// `count` distinct openings of `plies` random legal moves, the same for the
// same seed, keeping only positions with equal material and a legal move.
std::vector<Opening> randomOpenings(int count, int plies, std::uint64_t seed);

}  // namespace match
