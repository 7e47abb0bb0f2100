// Runs the games of a match on worker threads, each with its own pair of
// engine processes, and keeps the running totals.
#pragma once

#include <iosfwd>
#include <vector>

#include "tools/match/config.h"
#include "tools/match/referee.h"
#include "tools/match/report.h"

namespace match {

struct MatchOutcome {
    MatchTotals totals;
    SprtStop sprtStop;
    bool failed = false;  // an engine could not be started
};

// Game g plays opening g / 2 (wrapping around the list), engine 1 taking
// white in even games. Progress lines go to `out` as games finish.
MatchOutcome runMatch(const MatchConfig& config, const std::vector<Opening>& openings,
                      std::ostream& out);

}  // namespace match
