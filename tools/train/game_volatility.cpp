/*
 * Turns runs of consecutive self-play records into labelled volatility samples. One backward pass
 * finds where each game's run ends; a second labels the quiet records with enough plies left,
 * because gameVolatilityTarget reads ahead through a bare pointer and checks no bounds.
 */
#include "tools/train/game_volatility.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/train/eval_samples.h"

namespace quillorn::train {

float gameVolatilityTarget(const selfplay::PackedPosition* game, const GameVolatility& settings) {
    const auto clipped = [](int score) {
        return std::clamp(score, -VolatilityScoreClip, VolatilityScoreClip);
    };
    const int now = clipped(game[0].score);
    const int step = settings.everyPly ? 1 : 2;
    double sum = 0;
    int count = 0;
    for (int j = step; j <= 2 * settings.moves; j += step) {
        // Scores are the side to move's: an odd ply later it is the other side.
        const int later = clipped(game[j].score) * (j % 2 == 0 ? 1 : -1);
        // With moves = 2 and scores 20, 50 and -20 at plies 0, 2 and 4, the gaps are 30 and 40,
        // their mean 35.
        sum += std::abs(later - now);
        ++count;
    }
    return static_cast<float>(std::log1p(sum / count / VolatilityUnitCp));
}

void addGameVolatilitySamples(const std::vector<selfplay::PackedPosition>& records,
                              const GameVolatility& settings, VolatilitySplit& split) {
    // runEnd[i]: one past the last record that continues record i's game ply by ply.
    std::vector<std::size_t> runEnd(records.size());
    // Backwards, so runEnd[i + 1] is final before record i copies it.
    for (std::size_t i = records.size(); i-- > 0;) {
        const bool continued = i + 1 < records.size() && records[i + 1].game == records[i].game &&
                               selfplay::plyOf(records[i + 1]) == selfplay::plyOf(records[i]) + 1;
        runEnd[i] = continued ? runEnd[i + 1] : i + 1;
    }
    const std::size_t ahead = 2 * static_cast<std::size_t>(settings.moves);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The target reads up to game[ahead], so that index must still lie inside the run.
        if (!selfplay::isQuiet(records[i]) || i + ahead >= runEnd[i]) continue;
        const VolatilitySample sample{records[i], gameVolatilityTarget(&records[i], settings)};
        (isHeldOutGame(records[i].game) ? split.validation : split.train).push_back(sample);
    }
}

}  // namespace quillorn::train
