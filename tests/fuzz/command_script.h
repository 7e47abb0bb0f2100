// Turns fuzz input into the command lines the command harness feeds the
// loop: split the way the loop reads them, with every search, perft and
// table size cut down so that one input runs in milliseconds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chess/board.h"

namespace quillorn::fuzz {

constexpr int TameDepth = 3;
constexpr int TameNodes = 256;
constexpr int TamePerftDepth = 2;
constexpr int TameHashMebibytes = 2;

// Lines as std::getline gives them, up to and including the first whose
// command word is "quit" (the loop reads nothing after it).
std::vector<std::string> commandLines(std::string_view input);

// The first whitespace-separated word, as the loop takes it.
std::string commandWord(const std::string& line);

// "go ..." becomes "go depth D nodes N" with the line's own depth and node
// limits (read by parseGoLimits for that position) capped at TameDepth and
// TameNodes; its time limits are dropped (a go line the loop refuses is kept
// as it is, and starts no search). "perft" deeper than TamePerftDepth
// and a Hash value above TameHashMebibytes are capped. Other lines are
// returned unchanged.
std::string tameCommand(const std::string& line, const chess::Board& board);

// Whether the loop refuses this go line (a malformed number or word) in this
// position, starting no search.
bool refusedGo(const std::string& line, const chess::Board& board);

}  // namespace quillorn::fuzz
