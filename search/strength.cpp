#include "search/strength.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "search/node_search.h"
#include "search/splitmix64.h"

namespace quillorn {
namespace {

// Calibration points against Stockfish 15.1 at the same UCI_Elo, at 10+0.1
// (docs/results/engine.md, Strength levels): the node limit per move and the
// choice's temperature at each level; levels between two points take the
// geometric mean of their nodes and interpolate the temperature linearly.
// MaximumElo is the full search without a node limit.
struct Level {
    int elo;
    double nodes;
    int temperatureCp;
};

constexpr std::array<Level, 6> Levels = {{
    {MinimumElo, 600, 55},
    {1500, 3200, 37},
    {2000, 31000, 0},
    {2400, 400000, 0},
    {2500, 1200000, 0},
    {MaximumElo, 4000000, 0},
}};

// Levels from here up search with the selective search alone.
constexpr int SelectiveFromElo = 2000;

}  // namespace

StrengthPlan strengthPlan(int elo) {
    elo = std::clamp(elo, MinimumElo, MaximumElo);
    std::size_t upper = 1;
    while (upper + 1 < Levels.size() && Levels[upper].elo < elo) ++upper;
    const Level& a = Levels[upper - 1];
    const Level& b = Levels[upper];
    const double t = static_cast<double>(elo - a.elo) / (b.elo - a.elo);
    StrengthPlan plan;
    plan.active = true;
    plan.nodes = elo == MaximumElo ? std::numeric_limits<std::uint64_t>::max()
                                   : static_cast<std::uint64_t>(std::exp(
                                         std::log(a.nodes) * (1 - t) + std::log(b.nodes) * t));
    plan.temperatureCp =
        static_cast<int>(std::lround(a.temperatureCp * (1 - t) + b.temperatureCp * t));
    plan.selective = elo >= SelectiveFromElo;
    plan.lines = plan.selective ? 1 : 4;
    return plan;
}

std::size_t chooseLine(const std::vector<int>& scores, int temperatureCp, std::uint64_t& random) {
    if (scores.size() < 2 || temperatureCp <= 0 || std::abs(scores[0]) >= 10000) return 0;
    std::vector<double> weights;
    double total = 0;
    for (const int score : scores) {
        const int behind = scores[0] - score;
        if (behind > 3 * temperatureCp) break;
        weights.push_back(std::exp(-static_cast<double>(behind) / temperatureCp));
        total += weights.back();
    }
    SplitMix64 generator{random};
    const double pick = static_cast<double>(generator.next() >> 11) * 0x1.0p-53 * total;
    random = generator.state;
    double sum = 0;
    for (std::size_t k = 0; k < weights.size(); ++k) {
        sum += weights[k];
        if (pick < sum) return k;
    }
    return weights.size() - 1;
}

}  // namespace quillorn
