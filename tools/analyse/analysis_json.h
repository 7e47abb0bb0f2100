// The analysis as the JSON object the report page embeds:
// {"search":"selective","games":[{"headers":{...},"plies":[{"move":"e4",
// "bestMove":"e2e4","evalCp":31,"concepts":[[w,b],...],"driftMse":0.0012,
// "windowCp":40,"bestMoveSan":"e4","judgement":null,"bestLine":["e4","e5"],
// "evalAfterCp":31},...],"players":{"white":{"accuracy":91.2,"acpl":14.5,
// "inaccuracies":1,"mistakes":0,"blunders":0},"black":{...}}}]}
// with "search" "selective" or "reference"; per ply the evaluation of the
// position the move was played in (evalCp, with "mate":N after it for a mate
// score), the engine's best line there in SAN, and the played move's score
// in the same search (evalAfterCp, with "mateAfter":N), a certain result
// ("knownResult", "knownResultAfter": "1-0", "1/2-1/2", "0-1") where there is
// one, white's expected score before and after the move ("expectedScore",
// "expectedScoreAfter"), the mover's "expectedLoss" and "lossCp"; "judgement" one of
// "inaccuracy", "mistake", "blunder" or null, and accuracy and acpl null for
// a side without moves.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/analyse/game_analysis.h"

namespace analyse {

// A JSON string literal; <, > and & are escaped too, so the text can stand
// inside an HTML script element.
std::string jsonString(std::string_view text);

std::string analysisJson(const std::vector<GameAnalysis>& games, const AnalysisSettings& settings);

}  // namespace analyse
