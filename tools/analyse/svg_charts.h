// The SVG charts of one analysed game.
#pragma once

#include <string>
#include <vector>

#include "tools/analyse/game_analysis.h"

namespace analyse {

// Every chart has a point per position, from the start (ply 0) to the one
// after the last move.

// White's expected score of every position: the start's from the first
// move's search, then each played move's.
std::vector<double> whiteExpectedScores(const GameAnalysis& game);

// White's expected score over the moves, the advantage shaded between the
// curve and the middle (white above, dark below), judged moves as dots
// (inaccuracy yellow, mistake orange, blunder red) at the position they led
// to, a cursor line (class "cursor") and a transparent strip per ply (class
// "ply-hit", data-ply="k") for the page's script.
std::string evaluationChart(const GameAnalysis& game);
// Four panels, one per concept: white's reading solid, black's dashed.
std::string conceptCharts(const GameAnalysis& game);
// The forecast drift on a numeric axis with the two window thresholds.
std::string driftChart(const GameAnalysis& game);

}  // namespace analyse
