// One self-play game with the engine's own search: a random, balanced
// opening, then a fixed node budget per move until the game ends or is
// adjudicated. Every position after the opening becomes a record.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/engine.h"
#include "tools/selfplay/training_record.h"

namespace quillorn::selfplay {

struct GameSettings {
    std::uint64_t nodesPerMove = 5000;
    bool selective = false;     // both sides (and the opening check) use Selective Search
    int randomPlies = 8;        // uniformly random legal moves from the start
    int openingNodes = 2000;    // balance check of the opening
    int openingMaxScore = 200;  // openings scored beyond this are redrawn
    int maxPlies = 400;         // then a draw
    int resignScore = 1000;     // adjudicated a win after resignPlies beyond this
    int resignPlies = 6;
    int drawScore = 10;  // adjudicated a draw after drawPlies within this,
    int drawPlies = 12;  // from ply drawFromPly on
    int drawFromPly = 80;
    std::uint64_t seed = 1;
};

// The game's positions with their result set. The engine's transposition,
// history and killer tables are cleared first, so a game depends only on
// the seed and its id.
std::vector<PackedPosition> playGame(Engine& engine, const GameSettings& settings,
                                     std::uint32_t gameId);

}  // namespace quillorn::selfplay
