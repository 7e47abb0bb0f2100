// The "info depth ..." progress line written after every completed depth.
#pragma once

#include <string>

#include "engine/engine.h"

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
    std::int64_t tbHits = -1;  // tablebase hits; printed only when a SyzygyPath is set (0 or more)
};

std::string formatInfoLine(const InfoFields& fields, const std::string& pvText);
void printInfoLine(const Engine& engine, int depth, int score, const std::string& pvText,
                   int multiPv = 0);

}  // namespace quillorn
