// The "info depth ..." progress line written after every completed depth.
#pragma once

#include <string>

#include "search/search_engine.h"

namespace quillorn {

struct InfoFields {
    int depth;
    int selDepth;
    int score;
    std::uint64_t nodes;
    std::int64_t elapsedMs;
    int hashfull;
    int multiPv = 0;       // the line's rank among the root moves; 0 prints no multipv field
    bool showWdl = false;  // "wdl W D L" after the score, from the root's material
    int material = 0;
    bool certainDraw = false;  // the score 0 is a sure draw: "wdl 0 1000 0"
    std::int64_t tbHits = -1;  // tablebase hits; printed only when a SyzygyPath is set (0 or more)
};

// The score a line shows for a search's score at a root of known result: a
// mate the search proved, else the tables' band (TablebaseWin at the root
// itself, above any evaluation) for a win or a loss, and 0 for a draw.
int reportedScore(RootResult result, int score);

std::string formatInfoLine(const InfoFields& fields, const std::string& pvText);
// The line of the running search, its score as engine.rootResult makes it.
void printInfoLine(const SearchEngine& engine, int depth, int score, const std::string& pvText,
                   int multiPv = 0);

}  // namespace quillorn
