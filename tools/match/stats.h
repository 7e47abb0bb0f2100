// Match statistics from engine 1's point of view: score, logistic Elo with a
// 95% interval, and the sequential probability ratio test. Each opening is
// played twice with colours swapped, and the two games share the opening's
// bias, so the unit of the statistics is the pair: engine 1's points over
// both games, 0 to 2 in half points (a pentanomial sample). Pairs whose
// results offset each other (a win with one colour, a loss with the other)
// are common, and treating the games as independent would overstate the
// spread. The interval uses the normal approximation of the pair
// distribution, the SPRT its exact likelihood; a per-game (trinomial)
// interval stands in where the pairs have no spread.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace match {

struct Tally {
    std::int64_t wins = 0;
    std::int64_t draws = 0;
    std::int64_t losses = 0;

    std::int64_t games() const { return wins + draws + losses; }
};

// Finished openings: counts[k] pairs in which engine 1 scored k half points
// over the opening's two games.
struct PairTally {
    std::array<std::int64_t, 5> counts{};

    std::int64_t pairs() const {
        std::int64_t n = 0;
        for (std::int64_t c : counts) n += c;
        return n;
    }
};

// A pair's score per game: 0, 1/4, 1/2, 3/4 or 1.
inline constexpr std::array<double, 5> PairScores = {0.0, 0.25, 0.5, 0.75, 1.0};

struct EloEstimate {
    double elo = 0.0;
    double lower = 0.0;   // 95% interval; the upper bound is +inf without losses,
    double upper = 0.0;   // the lower one -inf without wins
    bool wilson = false;  // the interval is the Wilson score interval (see estimateElo)
    bool perGame = true;  // from the per-game spread; false: from the opening pairs'
};

enum class SprtVerdict { Continue, AcceptH0, AcceptH1 };

struct SprtResult {
    double llr = 0.0;
    double lowerBound = 0.0;  // ln(beta / (1 - alpha)): accept H0 at or below
    double upperBound = 0.0;  // ln((1 - beta) / alpha): accept H1 at or above
    SprtVerdict verdict = SprtVerdict::Continue;
};

struct SprtConfig {
    double elo0 = 0.0;
    double elo1 = 10.0;
    double alpha = 0.05;
    double beta = 0.05;
};

inline constexpr double Z95 = 1.959963984540054;

inline double scoreOf(const Tally& t) {
    return t.games() == 0 ? 0.5 : (t.wins + 0.5 * t.draws) / static_cast<double>(t.games());
}

// Elo difference that makes the logistic model expect `score`.
inline double eloFromScore(double score) {
    if (score <= 0.0) return -std::numeric_limits<double>::infinity();
    if (score >= 1.0) return std::numeric_limits<double>::infinity();
    return -400.0 * std::log10(1.0 / score - 1.0) + 0.0;  // + 0.0 turns -0 into 0
}

inline double scoreFromElo(double elo) {
    return 1.0 / (1.0 + std::pow(10.0, -elo / 400.0));
}

// Variance of one game's result around the mean score.
inline double perGameVariance(const Tally& t) {
    const double n = static_cast<double>(t.games());
    if (n == 0.0) return 0.0;
    const double s = scoreOf(t);
    return (t.wins * (1.0 - s) * (1.0 - s) + t.draws * (0.5 - s) * (0.5 - s) + t.losses * s * s) /
           n;
}

// The normal interval from the per-game spread, unless it has no width
// (every game the same result) or reaches a score of 0 or 1 (one-sided
// tallies such as 9-1-0): then the Wilson score interval on the share of
// points, which stays inside (0, 1) except at a bound no game result has
// contradicted, and which is wider than the trinomial one, so it errs on
// the cautious side.
inline EloEstimate estimateElo(const Tally& t) {
    const double s = scoreOf(t);
    const double n = static_cast<double>(t.games());
    if (n == 0.0) return {};
    const double variance = perGameVariance(t);
    const double margin = Z95 * std::sqrt(variance / n);
    if (variance > 0.0 && s - margin > 0.0 && s + margin < 1.0) {
        return {eloFromScore(s), eloFromScore(s - margin), eloFromScore(s + margin)};
    }
    const double z2n = Z95 * Z95 / n;
    const double centre = (s + z2n / 2) / (1 + z2n);
    const double half = Z95 * std::sqrt(s * (1 - s) / n + z2n / (4 * n)) / (1 + z2n);
    return {eloFromScore(s),
            t.losses == t.games() ? eloFromScore(0.0) : eloFromScore(centre - half),
            t.wins == t.games() ? eloFromScore(1.0) : eloFromScore(centre + half), true};
}

inline double scoreOf(const PairTally& t) {
    const double n = static_cast<double>(t.pairs());
    if (n == 0.0) return 0.5;
    double sum = 0.0;
    for (std::size_t k = 0; k < PairScores.size(); ++k) sum += t.counts[k] * PairScores[k];
    return sum / n;
}

// The normal interval from the spread of the pairs' scores, where it has a
// width and stays inside scores of 0 and 1; otherwise the per-game estimate
// of the same games.
inline EloEstimate estimateElo(const PairTally& pairs, const Tally& games) {
    const double n = static_cast<double>(pairs.pairs());
    const double s = scoreOf(pairs);
    double variance = 0.0;
    for (std::size_t k = 0; k < PairScores.size(); ++k) {
        variance += pairs.counts[k] * (PairScores[k] - s) * (PairScores[k] - s);
    }
    variance = n > 0.0 ? variance / n : 0.0;
    const double margin = Z95 * std::sqrt(variance / std::max(n, 1.0));
    if (variance > 0.0 && s - margin > 0.0 && s + margin < 1.0) {
        return {eloFromScore(s), eloFromScore(s - margin), eloFromScore(s + margin), false, false};
    }
    return estimateElo(games);
}

// Log-likelihood of the pair tally under the distribution on the pair scores
// that fits it best among those with mean `mean`, less the log-likelihood of
// its own frequencies. The best fit is p_i = q_i / (1 + lambda (x_i - mean))
// with lambda minimising the convex dual below; when the constraint pushes
// the optimum to an edge of lambda's range, the mass goes to a result that
// has not occurred yet.
inline double constrainedLogLikelihood(const PairTally& t, double mean) {
    const auto& xs = PairScores;
    const auto& counts = t.counts;
    // Slope of the dual sum c_i * -log(1 + lambda (x_i - mean)); increasing.
    const auto slope = [&](double lambda) {
        double sum = 0.0;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            if (counts[i] > 0) sum -= counts[i] * (xs[i] - mean) / (1.0 + lambda * (xs[i] - mean));
        }
        return sum;
    };
    double lo = -1.0 / (1.0 - mean);
    double hi = 1.0 / mean;
    for (int step = 0; step < 200; ++step) {
        const double mid = 0.5 * (lo + hi);
        (slope(mid) < 0.0 ? lo : hi) = mid;
    }
    const double lambda = 0.5 * (lo + hi);
    double sum = 0.0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (counts[i] > 0) sum -= counts[i] * std::log(1.0 + lambda * (xs[i] - mean));
    }
    return sum;
}

// Generalised SPRT with logistic Elo bounds: the ratio of the pentanomial
// likelihoods maximised under "expected score s1" and "expected score s0".
// This stays meaningful for runs of identical results, where the normal
// approximation has no variance to work with.
inline SprtResult evaluateSprt(const PairTally& t, const SprtConfig& c) {
    SprtResult r;
    r.lowerBound = std::log(c.beta / (1.0 - c.alpha));
    r.upperBound = std::log((1.0 - c.beta) / c.alpha);
    if (t.pairs() > 0) {
        r.llr = constrainedLogLikelihood(t, scoreFromElo(c.elo1)) -
                constrainedLogLikelihood(t, scoreFromElo(c.elo0));
    }
    if (r.llr >= r.upperBound) {
        r.verdict = SprtVerdict::AcceptH1;
    } else if (r.llr <= r.lowerBound) {
        r.verdict = SprtVerdict::AcceptH0;
    }
    return r;
}

}  // namespace match
