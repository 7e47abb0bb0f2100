/*
 * Trains a two-layer residual network on pairs of record indices. For each batch, runPairs
 * rebuilds both latents of a pair and has trainPair add losses and gradients to the buffer of the
 * running thread; applyPredictorGradients then merges the buffers into one Adam step. Validation
 * takes the same path without gradients, after the last step of an epoch. measureDriftSpread
 * stands apart from this: it asks the engine's installed predictor, not a block passed to it, so
 * the block must be installed before the call.
 */
#include "tools/train/predictor_trainer.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "eval/evaluate.h"
#include "latent/predictor.h"
#include "tools/train/parallel.h"

namespace quillorn::train {
namespace {

// The product wraps modulo 2^32 and its upper 16 bits decide, which holds out about one game in
// twenty. Because the game id alone counts, the positions of one game stay on one side and the
// split is the same in each run. Game 0 gives 0 and is held out; game 1 gives 2654435761 >> 16 =
// 40503, and 40503 % 20 = 3, so it is trained on.
bool heldOut(std::uint32_t game) {
    return (game * 2654435761u >> 16) % 20 == 0;
}

// Builds latents with the engine's code: one board and one slot per thread.
struct LatentBuilder {
    chess::Board board;
    Accumulator slot;

    void build(const selfplay::PackedPosition& p, float out[LatentSize]) {
        selfplay::unpackToBoard(p, board);
        buildAccumulator(slot, board);
        // The latent is built for the side to move. Present and future can be compared value by
        // value because the horizon is even; an odd one would set one side's view against the
        // other's.
        clippedInput(slot, board.sideToMove, out);
    }
};

// What one thread gathers in a pass: gradients in the layout of the weight block, and plain sums
// of squared errors for the forecast and for leaving x unchanged. Averaging is left to runPairs
// and applyPredictorGradients.
struct PredictorGradients {
    std::vector<float> g = std::vector<float>(PredictorFloats);
    double loss = 0;
    double stay = 0;
};

// Forward pass of one pair, its losses, and with withGradients its gradients.
void trainPair(const std::vector<float>& w, const float* x, const float* target,
               PredictorGradients& grads, bool withGradients) {
    // Kept beside hidden because the backward pass must know which units the relu cut off.
    alignas(32) float pre[PredictorHidden];
    alignas(32) float hidden[PredictorHidden];
    for (int i = 0; i < PredictorHidden; ++i) {
        const float* row = w.data() + PredictorW1Offset + i * LatentSize;
        float s = 0.0f;
        for (int k = 0; k < LatentSize; ++k) s += row[k] * x[k];
        pre[i] = s + w[PredictorB1Offset + i];
        hidden[i] = std::max(pre[i], 0.0f);
    }
    // Gradient of the pair's loss by output value. Its division by LatentSize makes it the
    // gradient of a mean, while grads.loss collects the undivided sum.
    alignas(32) float dOut[LatentSize];
    for (int i = 0; i < LatentSize; ++i) {
        const float* row = w.data() + PredictorW2Offset + i * PredictorHidden;
        float t = 0.0f;
        for (int k = 0; k < PredictorHidden; ++k) t += row[k] * hidden[k];
        // The network learns the change, not the latent itself: the output layer is added to x and
        // the sum clipped to 0..1. With x = 0.9 and a change of 0.3 the forecast is 1.0, not 1.2.
        const float y = std::min(std::max(t + x[i] + w[PredictorB2Offset + i], 0.0f), 1.0f);
        const float e = y - target[i];
        const float stay = x[i] - target[i];
        grads.loss += e * e;
        grads.stay += stay * stay;
        // Straight through the clip: a clipped output whose target lies
        // inside still gets pulled towards it.
        dOut[i] = 2.0f * e / LatentSize;
    }
    if (!withGradients) return;
    float* g = grads.g.data();
    // Each hidden unit's gradient is a sum over the outputs, so the output layer's loop has to
    // finish before the first layer's starts.
    alignas(32) float dHidden[PredictorHidden] = {};
    for (int i = 0; i < LatentSize; ++i) {
        const float* row = w.data() + PredictorW2Offset + i * PredictorHidden;
        float* gRow = g + PredictorW2Offset + i * PredictorHidden;
        for (int k = 0; k < PredictorHidden; ++k) {
            gRow[k] += dOut[i] * hidden[k];
            dHidden[k] += dOut[i] * row[k];
        }
        g[PredictorB2Offset + i] += dOut[i];
    }
    for (int i = 0; i < PredictorHidden; ++i) {
        // A unit at or below 0 put out 0 and had no part in the forecast, so this pair leaves its
        // weights and bias without a gradient.
        if (pre[i] <= 0.0f) continue;
        float* gRow = g + PredictorW1Offset + i * LatentSize;
        for (int k = 0; k < LatentSize; ++k) gRow[k] += dHidden[i] * x[k];
        g[PredictorB1Offset + i] += dHidden[i];
    }
}

// Means per latent value, unlike the sums of the same names in PredictorGradients.
struct PassResult {
    double loss;
    double stay;
};

// One pass over pairs[first, first + n) split across threads.
PassResult runPairs(const std::vector<float>& w,
                    const std::vector<selfplay::PackedPosition>& records,
                    const std::vector<LatentPair>& pairs, std::size_t first, std::size_t n,
                    std::vector<PredictorGradients>& grads, bool withGradients, int threads) {
    // Each thread writes to its own grads[t], so no lock is needed. The sum after the join runs
    // over the whole of grads, which must therefore have exactly `threads` entries, or old losses
    // would be counted in.
    runThreads(threads, [&](int t) {
        PredictorGradients& g = grads[t];
        // A validation pass can leave old gradients standing, since the next training pass clears
        // them before it adds.
        if (withGradients) std::fill(g.g.begin(), g.g.end(), 0.0f);
        g.loss = 0;
        g.stay = 0;
        LatentBuilder builder;
        alignas(32) float x[LatentSize];
        alignas(32) float target[LatentSize];
        const Slice slice = sliceOf(n, t, threads);
        for (std::size_t i = slice.begin; i < slice.end; ++i) {
            // Latents are rebuilt at each visit rather than stored, so a pair costs two indices in
            // memory.
            builder.build(records[pairs[first + i].present], x);
            builder.build(records[pairs[first + i].future], target);
            trainPair(w, x, target, g, withGradients);
        }
    });
    PassResult result{0, 0};
    for (const PredictorGradients& g : grads) {
        result.loss += g.loss;
        result.stay += g.stay;
    }
    // The lower bound of 1 makes an empty pass report a loss of 0 instead of dividing 0 by 0.
    const double values = static_cast<double>(std::max<std::size_t>(n, 1)) * LatentSize;
    return {result.loss / values, result.stay / values};
}

// Turns the per-thread sums into a mean over the batch and updates the four tensors, each with its
// own value range. `step` counts from 1, as Adam's bias correction needs; trainPredictor raises it
// before the call.
void applyPredictorGradients(std::vector<float>& w, std::vector<PredictorGradients>& grads,
                             AdamMoments& moments, long step, float learningRate,
                             std::size_t batch) {
    std::vector<float> sum(PredictorFloats, 0.0f);
    const float inv = 1.0f / static_cast<float>(batch);
    for (const PredictorGradients& g : grads) {
        for (std::size_t i = 0; i < PredictorFloats; ++i) sum[i] += g.g[i] * inv;
    }
    const AdamStep s = adamStep(learningRate, step);
    const auto update = [&](std::size_t offset, std::size_t n, ValueRange range) {
        adamUpdate(w.data() + offset, sum.data() + offset, moments.m.data() + offset,
                   moments.v.data() + offset, n, s, range);
    };
    // A weight matrix is taken to run up to the offset of its bias, so its length is the
    // difference of the two.
    update(PredictorW1Offset, PredictorB1Offset - PredictorW1Offset, PredictorW1Range);
    update(PredictorB1Offset, PredictorHidden, PredictorB1Range);
    update(PredictorW2Offset, PredictorB2Offset - PredictorW2Offset, PredictorW2Range);
    update(PredictorB2Offset, LatentSize, PredictorB2Range);
}

}  // namespace

LatentPairSplit makeLatentPairs(const std::vector<selfplay::PackedPosition>& records) {
    LatentPairSplit split;
    // Adding the horizon to i, rather than subtracting it from size(), keeps the unsigned bound
    // from wrapping when there are fewer than four records.
    for (std::size_t i = 0; i + ForecastHorizon < records.size(); ++i) {
        const std::size_t j = i + ForecastHorizon;
        // Four records on need not be four plies on. If a game has plies 10, 11, 13, 14 and 15,
        // the first record meets ply 15 instead of 14 and the pair is dropped.
        if (records[j].game != records[i].game ||
            selfplay::plyOf(records[j]) != selfplay::plyOf(records[i]) + ForecastHorizon) {
            continue;
        }
        const LatentPair pair{static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j)};
        (heldOut(records[i].game) ? split.validation : split.train).push_back(pair);
    }
    return split;
}

// The random W1 rows make the hidden units differ, since equal ones would get equal gradients and
// stay equal. With W2 at zero, dHidden is zero in the first batch, so the first gradients reach
// just the output layer. The bias of 0.1 tilts units towards the side of the relu that passes a
// gradient.
std::vector<float> initialPredictor(std::uint64_t seed) {
    std::vector<float> block(PredictorFloats, 0.0f);
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<float> weight(-0.05f, 0.05f);
    for (std::size_t i = PredictorW1Offset; i < PredictorB1Offset; ++i) block[i] = weight(rng);
    for (int i = 0; i < PredictorHidden; ++i) block[PredictorB1Offset + i] = 0.1f;
    return block;
}

// Changes `block` in place and also leaves `train` reordered. The reported training loss is
// averaged while the weights still move, whereas the validation loss belongs to the weights at the
// end of the epoch.
void trainPredictor(std::vector<float>& block, const std::vector<selfplay::PackedPosition>& records,
                    std::vector<LatentPair>& train, const std::vector<LatentPair>& validation,
                    const PredictorTrainSettings& settings,
                    const std::function<void(const PredictorEpochReport&)>& onEpoch) {
    std::mt19937_64 rng(settings.seed);
    AdamMoments moments(PredictorFloats);
    std::vector<PredictorGradients> grads(static_cast<std::size_t>(settings.threads));
    float learningRate = settings.learningRate;
    long step = 0;
    for (int epoch = 1; epoch <= settings.epochs; ++epoch) {
        const auto start = std::chrono::steady_clock::now();
        std::shuffle(train.begin(), train.end(), rng);
        double lossSum = 0;
        for (std::size_t first = 0; first < train.size(); first += settings.batchSize) {
            // The last batch takes what is left: 5000 pairs at 2048 give 2048, 2048 and 904. The
            // gradient mean and the weight of the batch in lossSum both use this real size.
            const std::size_t batch =
                std::min<std::size_t>(settings.batchSize, train.size() - first);
            const PassResult r =
                runPairs(block, records, train, first, batch, grads, true, settings.threads);
            lossSum += r.loss * static_cast<double>(batch);
            applyPredictorGradients(block, grads, moments, ++step, learningRate, batch);
        }
        // Taken before the validation pass, so the reported rate covers training alone.
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const PassResult valid = runPairs(block, records, validation, 0, validation.size(), grads,
                                          false, settings.threads);
        onEpoch({epoch, lossSum / static_cast<double>(std::max<std::size_t>(train.size(), 1)),
                 valid.loss, valid.stay, static_cast<double>(train.size()) / seconds});
        // Falls after the report, so the first epoch runs at the full rate: with the defaults
        // 0.001, 0.0007, 0.00049 and so on.
        learningRate *= settings.learningRateDecay;
    }
}

// The residual is linear in W2 and B2, so W1 and B1 can stay as they are. Clamping to the training
// ranges breaks exact proportion for large values: at a scale of 2 a W2 weight of 3.5 becomes
// 6.05, not 7.
void scaleResidual(std::vector<float>& block, float scale) {
    for (std::size_t i = PredictorW2Offset; i < PredictorFloats; ++i) {
        const ValueRange range = i < PredictorB2Offset ? PredictorW2Range : PredictorB2Range;
        block[i] = std::clamp(block[i] * scale, range.lo, range.hi);
    }
}

DriftSpread measureDriftSpread(const std::vector<selfplay::PackedPosition>& records,
                               const std::vector<LatentPair>& pairs, int threads) {
    // Per thread: count and actual change per window, then the drift sum.
    std::vector<std::array<double, 7>> parts(static_cast<std::size_t>(threads));
    runThreads(threads, [&](int t) {
        LatentBuilder builder;
        LatentVector x;
        LatentVector y;
        LatentVector future;
        const Slice slice = sliceOf(pairs.size(), t, threads);
        for (std::size_t i = slice.begin; i < slice.end; ++i) {
            builder.build(records[pairs[i].present], x.v.data());
            builder.build(records[pairs[i].future], future.v.data());
            predictLatent(x, y);
            const double drift = latentDrift(x, y);
            // Maps window 20, 40 or 60 to 0, 1 or 2, as in 40 / 20 - 1 = 1. Another set of window
            // widths would need a new mapping and new array sizes here.
            const int bucket = windowForDrift(drift) / 20 - 1;
            parts[t][bucket] += 1;
            // Measured with the same function as the forecast drift, so the two can be compared
            // directly.
            parts[t][3 + bucket] += latentDrift(x, future);
            parts[t][6] += drift;
        }
    });
    std::array<double, 7> total{};
    for (const auto& part : parts) {
        for (int i = 0; i < 7; ++i) total[i] += part[i];
    }
    const double n = static_cast<double>(std::max<std::size_t>(pairs.size(), 1));
    DriftSpread spread{};
    for (int b = 0; b < 3; ++b) {
        spread.share[b] = total[b] / n;
        // A window that no position fell into reports a change of 0 instead of dividing by 0.
        spread.actualChange[b] = total[b] > 0 ? total[3 + b] / total[b] : 0.0;
    }
    spread.meanDrift = total[6] / n;
    return spread;
}

}  // namespace quillorn::train
