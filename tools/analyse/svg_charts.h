// The SVG charts of one analysed game.
#pragma once

#include <string>

#include "tools/analyse/game_analysis.h"

namespace analyse {

// Every chart has a point per position, from the start (ply 0) to the one
// after the last move.

// Evaluation over the plies (clipped to ±1000 cp for the drawing), judged
// moves as dots (inaccuracy yellow, mistake orange, blunder red) at the
// position they led to, a cursor line (class "cursor") and a transparent
// strip per ply (class "ply-hit", data-ply="k") for the page's script.
std::string evaluationChart(const GameAnalysis& game);
// Four panels, one per concept: white's reading solid, black's dashed.
std::string conceptCharts(const GameAnalysis& game);
// The forecast drift on a numeric axis with the two window thresholds.
std::string driftChart(const GameAnalysis& game);

}  // namespace analyse
