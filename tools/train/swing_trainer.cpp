/*
 * Turns game records into labelled samples and fits a linear head to them by ridge regression in
 * closed form. makeSwingSamples finds unbroken runs of plies, labels the records with enough of
 * their run ahead, and splits them by game. fitSwingHead then rebuilds each sample's latent from
 * its record, gathers the normal equations over threads and solves them by Cholesky. Samples hold
 * indices, so the fit needs the same records vector the samples were made from, and the evaluation
 * weights must be loaded before it.
 */
#include "tools/train/swing_trainer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "eval/evaluate.h"
#include "tools/train/eval_samples.h"
#include "tools/train/parallel.h"

namespace quillorn::train {

namespace {

// The stored score is from the side to move's view, which changes each ply; without the flip a
// steady advantage would look like a large swing. Black to move with -150 gives +150 for white.
int whiteScore(const selfplay::PackedPosition& p) {
    const int s = std::clamp<int>(p.score, -swing::SwingScoreClip, swing::SwingScoreClip);
    return selfplay::sideToMoveOf(p) == 0 ? s : -s;
}

constexpr std::size_t Inputs = swing::SwingHeadFloats;  // the latent and a constant 1

// Solves A x = b for a symmetric positive definite A (row-major, n x n) by
// Cholesky; A is overwritten.
std::vector<double> solveCholesky(std::vector<double>& a, std::vector<double> b, std::size_t n) {
    // Builds the factor L column by column in the lower triangle, the only part of A that is read.
    // Each column needs the finished columns to its left, so the order of j matters.
    for (std::size_t j = 0; j < n; ++j) {
        double d = a[j * n + j];
        for (std::size_t k = 0; k < j; ++k) d -= a[j * n + k] * a[j * n + k];
        // A pivot at or below 0 means A is not positive definite in doubles; the root or the
        // division below would give NaN or infinity.
        if (d <= 0) throw std::runtime_error("swing fit: the normal equations are singular");
        const double l = std::sqrt(d);
        a[j * n + j] = l;
        for (std::size_t i = j + 1; i < n; ++i) {
            double s = a[i * n + j];
            for (std::size_t k = 0; k < j; ++k) s -= a[i * n + k] * a[j * n + k];
            a[i * n + j] = s / l;
        }
    }
    // Forward substitution: solves L y = b in place, from the first row down.
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < i; ++k) b[i] -= a[i * n + k] * b[k];
        b[i] /= a[i * n + i];
    }
    // Back substitution with the transpose of L, from the last row up; a[k * n + i] reads the
    // lower triangle as the transpose's upper one. The test i-- > 0 stops the unsigned index
    // before it wraps.
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t k = i + 1; k < n; ++k) b[i] -= a[k * n + i] * b[k];
        b[i] /= a[i * n + i];
    }
    return b;
}

}  // namespace

// Measures each later score against the first one, not against its neighbour. With 20 now and then
// 50 and -30, the changes are 30 and 50, so the swing is 50.
int gameSwingCp(const selfplay::PackedPosition* game) {
    const int now = whiteScore(game[0]);
    int swing = 0;
    for (int j = 1; j <= swing::SwingPlies; ++j)
        swing = std::max(swing, std::abs(whiteScore(game[j]) - now));
    return swing;
}

SwingSplit makeSwingSamples(const std::vector<selfplay::PackedPosition>& records, int every) {
    // runEnd[i]: one past the last record that continues record i's game ply by ply.
    std::vector<std::size_t> runEnd(records.size());
    // Goes backwards so that runEnd[i + 1] is known when record i takes it over. Three records of
    // one game at plies 10, 11 and 13 get 2, 2 and 3: the gap ends the first run.
    for (std::size_t i = records.size(); i-- > 0;) {
        const bool continued = i + 1 < records.size() && records[i + 1].game == records[i].game &&
                               selfplay::plyOf(records[i + 1]) == selfplay::plyOf(records[i]) + 1;
        runEnd[i] = continued ? runEnd[i + 1] : i + 1;
    }
    SwingSplit split;
    // At least 1, since a step of 0 would never end the loop.
    const auto step = static_cast<std::size_t>(std::max(every, 1));
    for (std::size_t i = 0; i < records.size(); i += step) {
        // The label reads up to record i + SwingPlies, which must lie inside the run. The last
        // SwingPlies records of a run therefore give no sample.
        if (i + swing::SwingPlies >= runEnd[i]) continue;
        const int swingCp = gameSwingCp(&records[i]);
        // The logarithm keeps a few huge swings from ruling the squared error. No swing gives 0,
        // and a swing of SwingUnitCp gives log 2, about 0.693.
        const SwingSample sample{i, static_cast<float>(std::log1p(swingCp / swing::SwingUnitCp)),
                                 swingCp, whiteScore(records[i])};
        (isHeldOutGame(records[i].game) ? split.validation : split.train).push_back(sample);
    }
    return split;
}

// Minimises the mean squared error plus lambda times the squared weights, by solving (X'X / n +
// lambda I) w = X'y / n with no penalty on the bias.
swing::SwingHead fitSwingHead(const std::vector<selfplay::PackedPosition>& records,
                              const std::vector<SwingSample>& samples, double lambda, int threads) {
    if (samples.empty()) throw std::runtime_error("swing fit: no samples");
    struct Sums {
        std::vector<double> xx = std::vector<double>(Inputs * Inputs, 0.0);  // upper triangle
        std::vector<double> xy = std::vector<double>(Inputs, 0.0);
    };
    // One set of sums per thread, so the workers add without locks.
    std::vector<Sums> sums(static_cast<std::size_t>(threads));
    runThreads(threads, [&](int t) {
        Sums& s = sums[static_cast<std::size_t>(t)];
        chess::Board board;
        Accumulator slot;
        float latent[LatentSize];
        double x[Inputs];
        const Slice slice = sliceOf(samples.size(), t, threads);
        for (std::size_t n = slice.begin; n < slice.end; ++n) {
            selfplay::unpackToBoard(records[samples[n].record], board);
            buildAccumulator(slot, board);
            clippedInput(slot, board.sideToMove, latent);
            std::copy_n(latent, LatentSize, x);
            // The constant input makes the bias an ordinary last weight of the regression.
            x[LatentSize] = 1.0;
            for (std::size_t i = 0; i < Inputs; ++i) {
                // A zero input adds nothing to its row or to xy, so the whole inner loop can be
                // skipped.
                if (x[i] == 0.0) continue;  // clipped units are often exactly 0
                double* row = s.xx.data() + i * Inputs;
                for (std::size_t j = i; j < Inputs; ++j) row[j] += x[i] * x[j];
                s.xy[i] += x[i] * samples[n].target;
            }
        }
    });
    const double count = static_cast<double>(samples.size());
    std::vector<double> a(Inputs * Inputs, 0.0);
    std::vector<double> b(Inputs, 0.0);
    // Added in thread order: floating-point sums depend on the order, and this keeps the result
    // the same for the same thread count.
    for (const Sums& s : sums) {
        for (std::size_t i = 0; i < Inputs; ++i) {
            // Dividing by the sample count makes lambda a penalty per sample, so its strength does
            // not change with the amount of data.
            b[i] += s.xy[i] / count;
            for (std::size_t j = i; j < Inputs; ++j)
                a[i * Inputs + j] += s.xx[i * Inputs + j] / count;
        }
    }
    for (std::size_t i = 0; i < Inputs; ++i) {
        // The sums fill only the upper triangle while solveCholesky reads the lower one, so it is
        // mirrored here.
        for (std::size_t j = 0; j < i; ++j) a[i * Inputs + j] = a[j * Inputs + i];
        // The last diagonal entry, the bias's, is left out so that the mean level of the target is
        // not pulled toward 0.
        if (i < LatentSize) a[i * Inputs + i] += lambda;
    }
    const std::vector<double> w = solveCholesky(a, b, Inputs);
    swing::SwingHead head;
    for (int i = 0; i < LatentSize; ++i) head.weights[i] = static_cast<float>(w[i]);
    head.bias = static_cast<float>(w[LatentSize]);
    return head;
}

}  // namespace quillorn::train
