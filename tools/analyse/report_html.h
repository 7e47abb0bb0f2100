// One self-contained HTML page of an analysis: per game the players'
// accuracy and judged moves, a board to step through, SVG charts of the
// evaluation, the four concepts and the drift, a move table, and the analysis
// as embedded JSON. The page's own script draws the boards; nothing is
// fetched.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/analyse/game_analysis.h"

namespace analyse {

std::string htmlEscape(std::string_view text);

// `settingsText` describes the search, e.g. "depth 10, selective search".
std::string reportHtml(const std::vector<GameAnalysis>& games, const AnalysisSettings& settings,
                       const std::string& settingsText);

}  // namespace analyse
