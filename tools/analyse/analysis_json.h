// The analysis as the JSON object the report page embeds:
// {"games":[{"headers":{...},"plies":[{"move":"e4","bestMove":"e2e4",
// "evalCp":31,"concepts":[[w,b],...],"driftMse":0.0012,"windowCp":40,
// "bestMoveSan":"e4","judgement":null},...],"players":{"white":{"accuracy":
// 91.2,"acpl":14.5,"inaccuracies":1,"mistakes":0,"blunders":0},"black":{...}}}]}
// with "mate":N after "evalCp" for a mate score, "judgement" one of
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

std::string analysisJson(const std::vector<GameAnalysis>& games);

}  // namespace analyse
