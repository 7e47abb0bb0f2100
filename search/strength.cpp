#include "search/strength.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "search/node_search.h"

namespace quillorn {
namespace {

// Calibration points against Stockfish 15.1's UCI_Elo (README, Strength
// levels): the node limit per move and the choice's temperature at each
// level; levels between two points take the geometric mean of their nodes
// and interpolate the temperature linearly.
struct Level {
    int elo;
    double nodes;
    int temperatureCp;
};

constexpr std::array<Level, 6> Levels = {{
    {1320, 150, 70},
    {1500, 600, 55},
    {1900, 6000, 30},
    {2000, 25000, 0},
    {2400, 400000, 0},
    {2500, 2000000, 0},
}};

// Levels from here up search with the selective search alone.
constexpr int SelectiveFromElo = 2000;

// splitmix64: a fast generator with a 64-bit state.
std::uint64_t nextRandom(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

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
    plan.nodes =
        static_cast<std::uint64_t>(std::exp(std::log(a.nodes) * (1 - t) + std::log(b.nodes) * t));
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
    const double pick = static_cast<double>(nextRandom(random) >> 11) * 0x1.0p-53 * total;
    double sum = 0;
    for (std::size_t k = 0; k < weights.size(); ++k) {
        sum += weights[k];
        if (pick < sum) return k;
    }
    return weights.size() - 1;
}

}  // namespace quillorn
