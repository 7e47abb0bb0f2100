// The values of the UCI options that change how the engine searches. The
// command thread sets them between searches; a search reads them at its start.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace quillorn {

// The Syzygy options and what loading the tables found.
struct TablebaseSettings {
    std::string path;               // SyzygyPath: folders separated by ':'; empty = no tables
    std::int32_t probeDepth = 1;    // the searches probe only at this remaining depth or more
    bool rule50 = true;             // wins and losses beyond the fifty-move rule count as draws
    std::int32_t probeLimit = 7;    // positions with more pieces are not probed
    std::int32_t loadedPieces = 0;  // pieces of the largest tables found; 0 = none loaded
    // min(probeLimit, loadedPieces): positions with at most this many pieces
    // are probed; 0 = no probes at all.
    std::int32_t probePieces = 0;
    // Every win/draw/loss table found was mapped while loading, so the
    // searches' threads may probe side by side; otherwise each probe takes
    // `prober`. The prober library maps a table on the first probe that
    // needs it, without a lock of its own.
    bool allTablesMapped = false;
    // One lock for the library, shared by every engine the settings are
    // copied to: root probes always take it (they may map distance tables).
    std::shared_ptr<std::mutex> prober = std::make_shared<std::mutex>();
};

struct EngineOptions {
    std::int32_t multiPv = 1;         // root moves reported with their own line
    bool ponder = false;              // bestmove names the expected reply
    std::int32_t moveOverheadMs = 0;  // taken off the clock before the budget rule
    TablebaseSettings tablebase;
    bool limitStrength = false;  // UCI_LimitStrength: play at the level of `elo`
    std::int32_t elo = 1500;     // UCI_Elo
    bool showWdl = false;        // UCI_ShowWDL: info lines give win/draw/loss chances
};

}  // namespace quillorn
