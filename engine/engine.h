// The one engine-state object shared by the command thread and the search
// threads: the search's shared state and what only the commands read.
#pragma once

#include "search/search_engine.h"

namespace quillorn {

struct Engine : SearchEngine {
    // The UCI_Chess960 option: the castling rules and notation the next
    // position command reads its board with.
    bool chess960 = false;
};

constexpr int MaxThreads = 256;

// Keeps `count` search threads in all (1..MaxThreads): the main thread and
// count - 1 helpers. Helpers that stay keep their tables.
void setThreadCount(Engine& engine, int count);

// Forgets what every search thread has learned: the reference search's
// history and killers and every table of the selective search.
void clearLearnedTables(Engine& engine);

}  // namespace quillorn
