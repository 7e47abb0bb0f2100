// Syzygy endgame tables through the system's prober library: loading the
// tables SyzygyPath names, the win/draw/loss probe the node searches make
// after captures and pawn moves, and the root filter that keeps only the root
// moves that hold the tables' best result.
#pragma once

#include <string>

#include "chess/chess.h"
#include "search/search_engine.h"

namespace quillorn {

// A won table position scores this less its ply, above any evaluation and
// below every mate score; a lost one the negative.
constexpr int TablebaseWin = 20000;

// Loads the tables in the folders of `path` (separated by ':') and records
// in `settings` what was found; an empty path unloads them. Returns the
// "info string" line that reports the outcome.
std::string loadTablebases(TablebaseSettings& settings, const std::string& path);
// Sets SyzygyProbeLimit and with it the positions that are probed.
void setProbeLimit(TablebaseSettings& settings, int limit);

// The probe result of the prober library's encoding (0 loss, 1 loss the
// fifty-move rule saves, 2 draw, 3 win the fifty-move rule spoils, 4 win) as
// a score for the side to move `ply` plies from the root.
int tablebaseScore(unsigned wdl, bool rule50, int ply);

// The probe itself; false when the position is not in the tables.
bool probeWinDrawLoss(ThreadState& thread, int ply, int& score);

// The node searches' hook: after a capture or a pawn move (the halfmove
// clock is 0), deep enough, with few enough pieces and no castling right
// left, a table position's value is known exactly.
inline bool tablebaseCutoff(ThreadState& thread, int depth, int ply, int& score) {
    const TablebaseSettings& settings = thread.engine.options.tablebase;
    if (settings.probePieces == 0 || ply == 0 || thread.board.halfmoveClock != 0 ||
        depth < settings.probeDepth) {
        return false;
    }
    return probeWinDrawLoss(thread, ply, score);
}

struct TableRoot {
    // The root moves among the allowed ones that keep the best result the
    // tables give the root; empty when the root is not in the tables.
    chess::MoveList moves;
    RootResult result = RootResult::Unknown;  // that best result
};

// The root's result among `allowed` (the fifty-move rule counted as
// SyzygyRule50 says: a win it spoils is a draw) and the moves that keep it:
// when winning those that reach the next capture or pawn move soonest, when
// losing latest. Counts a hit on the main thread when the root is in the
// tables.
TableRoot tablebaseRoot(SearchEngine& engine, const chess::MoveList& allowed);

// Successful probes of the running search, all threads together.
std::uint64_t tablebaseHits(const SearchEngine& engine);

}  // namespace quillorn
