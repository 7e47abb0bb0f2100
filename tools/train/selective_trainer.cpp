/*
 * Trains the float network in batches with Adam on the squared error of a sigmoid score. For each
 * batch the threads run forward and backward over their slices into gradients of their own; these
 * are then merged into one step, so the weights stay fixed while gradients are computed. After
 * each epoch the validation loss is measured with the floats and again with the network quantized,
 * and a report goes to the callback. Network, optimizer state and epoch count live in the
 * checkpoint, which is updated in place.
 */
#include "tools/train/selective_trainer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <random>

#include "tools/train/parallel.h"
#include "tools/train/selective_integer.h"
#include "tools/train/selective_samples.h"

namespace quillorn::train {
namespace {

constexpr int H = SelectiveHidden;

// What a forward pass leaves for backward. acc holds the sums before clipping, because backward
// must tell the units inside the clip from those outside it.
struct Forward {
    SelectiveFeatureRows features;
    int bucket;
    int us;
    float outCp;
    alignas(64) float acc[2][H];  // by perspective
};

float clip01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

const float* outputWeightsOf(const SelectiveNetwork& network, int bucket) {
    return network.outputWeights.data() + static_cast<std::size_t>(bucket) * 2 * H;
}

// Each step has its counterpart in selectiveIntegerScore. Changing one without the other would
// make the float and quantized validation losses measure different networks, not the cost of
// quantizing.
void forward(const SelectiveNetwork& network, const selfplay::PackedPosition& p, Forward& f) {
    f.features = selectiveFeatureRows(p, *network.layout);
    for (int perspective = 0; perspective < 2; ++perspective) {
        float* acc = f.acc[perspective];
        std::copy_n(network.featureBias.data(), H, acc);
        for (int k = 0; k < f.features.count; ++k) {
            const float* row = network.featureWeights.data() +
                               static_cast<std::size_t>(f.features.rows[perspective][k]) * H;
            for (int i = 0; i < H; ++i) acc[i] += row[i];
        }
    }
    f.bucket = selectiveOutputBucketOf(p);
    f.us = selfplay::sideToMoveOf(p);
    const float* w = outputWeightsOf(network, f.bucket);
    float sum = network.outputBias[static_cast<std::size_t>(f.bucket)];
    for (int half = 0; half < 2; ++half) {
        const float* acc = f.acc[half == 0 ? f.us : f.us ^ 1];
        const float* wh = w + half * H;
        for (int i = 0; i < H; ++i) {
            const float c = clip01(acc[i]);
            sum += c * c * wh[i];
        }
    }
    f.outCp = sum * SelectiveScale;
}

// Measures against blendedTarget alone. The teacher's share enters only the training targets, so
// with a teacher the training and validation losses are not taken against the same kind of target.
float squaredError(float scoreCp, const selfplay::PackedPosition& p,
                   const SelectiveTrainSettings& settings) {
    const float e = sigmoid(scoreCp / settings.target.scale) - blendedTarget(p, settings.target);
    return e * e;
}

// One thread's gradients; feature rows are summed only where touched.
struct Gradients {
    std::vector<float> featureWeights;
    std::vector<std::uint8_t> touched;  // per feature row
    std::vector<float> featureBias;
    std::vector<float> outputWeights;
    std::vector<float> outputBias;
    double loss = 0;

    explicit Gradients(std::size_t rows)
        : featureWeights(rows * H),
          touched(rows),
          featureBias(H),
          outputWeights(std::size_t{SelectiveOutputBuckets} * 2 * H),
          outputBias(SelectiveOutputBuckets) {}

    // Untouched rows are already zero, so only the rows used since the last clear are wiped. Code
    // that writes to featureWeights must therefore set touched, or old gradients would leak into
    // the next batch.
    void clear() {
        for (std::size_t row = 0; row < touched.size(); ++row) {
            if (touched[row] == 0) continue;
            std::fill_n(featureWeights.data() + row * H, H, 0.0f);
            touched[row] = 0;
        }
        std::fill(featureBias.begin(), featureBias.end(), 0.0f);
        std::fill(outputWeights.begin(), outputWeights.end(), 0.0f);
        std::fill(outputBias.begin(), outputBias.end(), 0.0f);
        loss = 0;
    }
};

void backward(const SelectiveNetwork& network, const selfplay::PackedPosition& p, float target,
              const SelectiveTrainSettings& settings, Gradients& g) {
    Forward f;
    forward(network, p, f);
    const float predicted = sigmoid(f.outCp / settings.target.scale);
    const float error = predicted - target;
    // The derivative below is the chain rule on this square: 2 * error, then predicted * (1 -
    // predicted) for the sigmoid, then the factor inside its argument. With predicted 0.75 and
    // target 0.5, the part before the scales is 2 * 0.25 * 0.75 * 0.25 = 0.09375.
    g.loss += error * error;
    // d loss / d output, in network units (before the scale to centipawns).
    const float d =
        2.0f * error * predicted * (1.0f - predicted) * SelectiveScale / settings.target.scale;
    const float* w = outputWeightsOf(network, f.bucket);
    float* gw = g.outputWeights.data() + static_cast<std::size_t>(f.bucket) * 2 * H;
    g.outputBias[static_cast<std::size_t>(f.bucket)] += d;
    alignas(64) float dAcc[2][H];
    for (int half = 0; half < 2; ++half) {
        const int perspective = half == 0 ? f.us : f.us ^ 1;
        const float* acc = f.acc[perspective];
        for (int i = 0; i < H; ++i) {
            const float c = clip01(acc[i]);
            // A unit clipped to 1 still trains its output weight, by d, though nothing flows back
            // to its accumulator; a unit clipped to 0 trains neither.
            gw[half * H + i] += d * c * c;
            // The clip passes no gradient outside (0, 1).
            dAcc[perspective][i] =
                acc[i] > 0.0f && acc[i] < 1.0f ? 2.0f * d * c * w[half * H + i] : 0.0f;
        }
    }
    for (int perspective = 0; perspective < 2; ++perspective) {
        // Both perspectives share one bias and one table of rows, so their gradients add up in the
        // same entries.
        for (int i = 0; i < H; ++i) g.featureBias[i] += dAcc[perspective][i];
        for (int k = 0; k < f.features.count; ++k) {
            const auto row = static_cast<std::size_t>(f.features.rows[perspective][k]);
            float* gr = g.featureWeights.data() + row * H;
            for (int i = 0; i < H; ++i) gr[i] += dAcc[perspective][i];
            g.touched[row] = 1;
        }
    }
}

// Sums the threads' gradients over the batch and takes one Adam step, the
// feature rows split over the threads.
void applyGradients(SelectiveCheckpoint& state, const std::vector<Gradients>& grads,
                    float learningRate, std::size_t batch, int threads) {
    SelectiveNetwork& network = state.network;
    SelectiveOptimizer& opt = state.optimizer;
    // Steps count from 1, as Adam's bias correction needs: at step 0 its divisor 1 - beta^step
    // would be zero.
    const AdamStep step = adamStep(learningRate, ++opt.step);
    const float inv = 1.0f / static_cast<float>(batch);
    // Overwrites sum with the batch mean of sum.size() gradients starting at `at`. Adding in the
    // order of grads keeps the rounding independent of which thread finished first, though not of
    // the number of threads.
    const auto summed = [&](std::vector<float>& sum, auto member, std::size_t at) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (const Gradients& g : grads) {
            const float* part = (g.*member).data() + at;
            for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += part[i] * inv;
        }
    };
    runThreads(threads, [&](int t) {
        const Slice rows = sliceOf(selectiveRowsOf(*network.layout), t, threads);
        std::vector<float> sum(H);
        for (std::size_t row = rows.begin; row < rows.end; ++row) {
            // A row that no position used keeps its weights and moments as they are for this step.
            // The flag decides, not the gradient: a touched row whose gradient is zero still goes
            // through Adam.
            if (std::none_of(grads.begin(), grads.end(),
                             [row](const Gradients& g) { return g.touched[row] != 0; })) {
                continue;
            }
            const std::size_t at = row * H;
            summed(sum, &Gradients::featureWeights, at);
            adamUpdate(network.featureWeights.data() + at, sum.data(),
                       opt.featureWeights.m.data() + at, opt.featureWeights.v.data() + at, H, step,
                       SelectiveFeatureRange);
        }
        // Thread 0 alone updates the remaining tensors, after its share of the rows, so each of
        // them is stepped once per batch.
        if (t != 0) return;
        const auto update = [&](std::vector<float>& w, auto member, AdamMoments& m,
                                ValueRange range) {
            std::vector<float> total(w.size());
            summed(total, member, 0);
            adamUpdate(w.data(), total.data(), m.m.data(), m.v.data(), w.size(), step, range);
        };
        update(network.featureBias, &Gradients::featureBias, opt.featureBias,
               SelectiveFeatureRange);
        update(network.outputWeights, &Gradients::outputWeights, opt.outputWeights,
               SelectiveOutputWeightRange);
        update(network.outputBias, &Gradients::outputBias, opt.outputBias,
               SelectiveOutputBiasRange);
    });
}

// Mean of lossOf over the positions, summed per thread and then in thread order.
template <class LossOf>
double meanLoss(const std::vector<selfplay::PackedPosition>& positions, int threads,
                LossOf&& lossOf) {
    std::vector<double> parts(static_cast<std::size_t>(threads), 0.0);
    runThreads(threads, [&](int t) {
        const Slice slice = sliceOf(positions.size(), t, threads);
        double sum = 0;
        for (std::size_t i = slice.begin; i < slice.end; ++i) sum += lossOf(positions[i]);
        parts[static_cast<std::size_t>(t)] = sum;
    });
    const double total = std::accumulate(parts.begin(), parts.end(), 0.0);
    // The lower bound of 1 makes the mean of no positions 0 instead of 0 / 0.
    return total / static_cast<double>(std::max<std::size_t>(positions.size(), 1));
}

}  // namespace

float selectiveFloatScore(const SelectiveNetwork& network, const selfplay::PackedPosition& p) {
    Forward f;
    forward(network, p, f);
    return f.outCp;
}

double selectiveFloatLoss(const SelectiveNetwork& network,
                          const std::vector<selfplay::PackedPosition>& positions,
                          const SelectiveTrainSettings& settings) {
    return meanLoss(positions, settings.threads, [&](const selfplay::PackedPosition& p) {
        Forward f;
        forward(network, p, f);
        return squaredError(f.outCp, p, settings);
    });
}

double selectiveIntegerLoss(const SelectiveWeights& weights,
                            const std::vector<selfplay::PackedPosition>& positions,
                            const SelectiveTrainSettings& settings) {
    return meanLoss(positions, settings.threads, [&](const selfplay::PackedPosition& p) {
        return squaredError(static_cast<float>(selectiveIntegerScore(weights, p)), p, settings);
    });
}

// settings.epochs is the total, not a number to add: with 10 epochs done and 12 set, two more run,
// and with 12 done none does. teacher is either empty or holds one value per training position, in
// the order of train.
void trainSelective(SelectiveCheckpoint& state, const std::vector<selfplay::PackedPosition>& train,
                    const std::vector<selfplay::PackedPosition>& validation,
                    const SelectiveTrainSettings& settings,
                    const std::function<void(const SelectiveEpochReport&)>& onEpoch,
                    const std::vector<float>& teacher) {
    const int threads = settings.threads;
    std::vector<Gradients> grads(static_cast<std::size_t>(threads),
                                 Gradients(selectiveRowsOf(*state.network.layout)));
    std::vector<std::uint32_t> order(train.size());
    const auto batchSize = static_cast<std::size_t>(settings.batchSize);
    for (int epoch = state.epochs; epoch < settings.epochs; ++epoch) {
        // Each epoch's order comes from the seed and the epoch alone, so a
        // resumed run sees the same batches.
        std::iota(order.begin(), order.end(), 0u);
        std::mt19937_64 rng(settings.seed * 1000003u + static_cast<std::uint64_t>(epoch));
        std::shuffle(order.begin(), order.end(), rng);
        // Derived from the epoch number, not carried along, so a resumed run needs no stored rate.
        // A rate of 0.001 with decay 0.5 gives 0.00025 in epoch 2.
        const float learningRate =
            settings.learningRate * std::pow(settings.learningRateDecay, static_cast<float>(epoch));
        const auto start = std::chrono::steady_clock::now();
        double lossSum = 0;
        for (std::size_t first = 0; first < order.size(); first += batchSize) {
            const std::size_t batch = std::min(batchSize, order.size() - first);
            runThreads(threads, [&](int t) {
                Gradients& g = grads[static_cast<std::size_t>(t)];
                // Clearing comes before the slice is looked at, so a thread left without positions
                // in a short last batch does not add its previous gradients again.
                g.clear();
                const Slice slice = sliceOf(batch, t, threads);
                for (std::size_t i = slice.begin; i < slice.end; ++i) {
                    const std::uint32_t k = order[first + i];
                    float target = blendedTarget(train[k], settings.target);
                    if (!teacher.empty()) {
                        // Moves the target from the label toward the teacher: label 0.5, teacher
                        // 0.7 and weight 0.25 give 0.55.
                        target += settings.teacherWeight * (teacher[k] - target);
                    }
                    // The parity mirrors about half of the positions in an epoch and swaps the
                    // halves in the next, so two epochs in a row show both forms: position 3 is
                    // plain in epoch 1 and mirrored in epoch 2.
                    if (settings.mirror && ((k + static_cast<std::uint32_t>(epoch)) & 1) != 0) {
                        backward(state.network, mirroredFiles(train[k]), target, settings, g);
                    } else {
                        backward(state.network, train[k], target, settings, g);
                    }
                }
            });
            // Read before the next batch clears it. Each batch's loss comes from the weights
            // before its step, so the training loss is an average over a changing network, not the
            // loss of the epoch's final weights.
            for (const Gradients& g : grads) lossSum += g.loss;
            applyGradients(state, grads, learningRate, batch, threads);
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Set once all steps of the epoch are taken and before the callback, so a state saved
        // there resumes with the next epoch.
        state.epochs = epoch + 1;

        SelectiveEpochReport report;
        report.epoch = epoch + 1;
        report.learningRate = learningRate;
        report.trainLoss = lossSum / static_cast<double>(std::max<std::size_t>(train.size(), 1));
        report.validationLoss = selectiveFloatLoss(state.network, validation, settings);
        report.quantizedValidationLoss = selectiveIntegerLoss(
            *selectiveWeightsOf(quantizeSelective(state.network)), validation, settings);
        report.positionsPerSecond = static_cast<double>(train.size()) / std::max(seconds, 1e-9);
        onEpoch(report);
    }
}

}  // namespace quillorn::train
