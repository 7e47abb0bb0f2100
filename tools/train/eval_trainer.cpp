#include "tools/train/eval_trainer.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <random>

#include "eval/accumulator.h"
#include "tools/swing/swing_measures.h"
#include "tools/train/parallel.h"

namespace quillorn::train {
namespace {

struct FeatureRows {
    int count = 0;
    int rows[2][32];  // by colour
};

FeatureRows featureRowsOf(const selfplay::PackedPosition& p) {
    FeatureRows features;
    const auto mailbox = selfplay::unpackMailbox(p);
    for (std::uint64_t rest = p.occupancy; rest != 0; rest &= rest - 1) {
        const int sq = std::countr_zero(rest);
        features.rows[0][features.count] = featureRowIndex(0, mailbox[sq], sq);
        features.rows[1][features.count] = featureRowIndex(1, mailbox[sq], sq);
        ++features.count;
    }
    return features;
}

float clip01(float v) {
    return std::min(std::max(v, 0.0f), 1.0f);
}

void accumulate(const EvalNetwork& network, const FeatureRows& features, EvalForward& out) {
    for (int colour = 0; colour < 2; ++colour) {
        float* acc = out.accumulator[colour];
        std::copy_n(network.featureBias.data(), HiddenSize, acc);
        for (int i = 0; i < features.count; ++i) {
            const float* row =
                network.featureWeights.data() + features.rows[colour][i] * HiddenSize;
            for (int u = 0; u < HiddenSize; ++u) acc[u] += row[u];
        }
    }
}

float headOf(const EvalNetwork& network, const EvalForward& f, int stm) {
    float sum = 0.0f;
    for (int half = 0; half < 2; ++half) {
        const float* acc = f.accumulator[half == 0 ? stm : stm ^ 1];
        const float* w = network.outputWeights.data() + half * HiddenSize;
        for (int u = 0; u < HiddenSize; ++u) sum += w[u] * clip01(acc[u]);
    }
    return sum;
}

void clipLatent(const EvalForward& f, int stm, float out[LatentSize]) {
    for (int half = 0; half < 2; ++half) {
        const float* acc = f.accumulator[half == 0 ? stm : stm ^ 1];
        for (int u = 0; u < HiddenSize; ++u) out[half * HiddenSize + u] = clip01(acc[u]);
    }
}

float evalOf(const EvalNetwork& network, const EvalSample& sample, const EvalForward& f) {
    const int stm = selfplay::sideToMoveOf(sample.position);
    const float net = 100.0f * (headOf(network, f, stm) + FixedOutputBias);
    return 0.5f * (net + static_cast<float>(sample.pst));
}

struct ConceptError {
    float squared = 0;
    float diff[2][ConceptCount];
};

ConceptError conceptErrorOf(const EvalSample& sample, const EvalForward& f) {
    ConceptError e;
    for (int colour = 0; colour < 2; ++colour) {
        for (int c = 0; c < ConceptCount; ++c) {
            const float target = sample.concepts[colour][c] / 255.0f;
            const float d = clip01(f.accumulator[colour][FirstConceptUnit + c]) - target;
            e.diff[colour][c] = d;
            e.squared += d * d;
        }
    }
    return e;
}

struct Gradients {
    std::vector<float> featureWeights;
    std::vector<float> featureBias;
    std::vector<float> outputWeights;
    std::vector<std::uint8_t> touched;  // per feature row
    std::vector<float> head;            // the volatility head's, as blockFromHead lays it out
    EvalLoss loss;
    double volatilityLoss = 0;

    Gradients()
        : featureWeights(FeatureCount * HiddenSize),
          featureBias(HiddenSize),
          outputWeights(LatentSize),
          touched(FeatureCount),
          head(VolatilityHeadFloats) {}

    void clear() {
        std::fill(featureWeights.begin(), featureWeights.end(), 0.0f);
        std::fill(featureBias.begin(), featureBias.end(), 0.0f);
        std::fill(outputWeights.begin(), outputWeights.end(), 0.0f);
        std::fill(touched.begin(), touched.end(), 0);
        std::fill(head.begin(), head.end(), 0.0f);
        loss = {};
        volatilityLoss = 0;
    }
};

// Adds the accumulators' gradients (by colour) to the feature bias and to
// the rows of the position's pieces.
void addFirstLayerGradients(const FeatureRows& features, const float dAcc[2][HiddenSize],
                            Gradients& g) {
    for (int colour = 0; colour < 2; ++colour) {
        for (int u = 0; u < HiddenSize; ++u) g.featureBias[u] += dAcc[colour][u];
        for (int i = 0; i < features.count; ++i) {
            const int row = features.rows[colour][i];
            float* gr = g.featureWeights.data() + row * HiddenSize;
            for (int u = 0; u < HiddenSize; ++u) gr[u] += dAcc[colour][u];
            g.touched[row] = 1;
        }
    }
}

// Adds one sample's gradients and losses to g.
void backward(const EvalNetwork& network, const EvalSample& sample,
              const EvalTrainSettings& settings, Gradients& g) {
    const FeatureRows features = featureRowsOf(sample.position);
    EvalForward f;
    accumulate(network, features, f);
    const int stm = selfplay::sideToMoveOf(sample.position);
    const float eval = evalOf(network, sample, f);
    const float predicted = sigmoid(eval / settings.scale);
    const float error = predicted - sample.target;
    const ConceptError conceptError = conceptErrorOf(sample, f);
    g.loss.evaluation += error * error;
    g.loss.concepts += conceptError.squared;

    // d loss / d (head dot product): through the sigmoid, the 1/2 blend and x100.
    const float dHead =
        2.0f * error * predicted * (1.0f - predicted) / settings.scale * 0.5f * 100.0f;
    alignas(32) float dAcc[2][HiddenSize];
    for (int half = 0; half < 2; ++half) {
        const int colour = half == 0 ? stm : stm ^ 1;
        const float* acc = f.accumulator[colour];
        const float* w = network.outputWeights.data() + half * HiddenSize;
        float* gw = g.outputWeights.data() + half * HiddenSize;
        for (int u = 0; u < HiddenSize; ++u) {
            const float x = clip01(acc[u]);
            gw[u] += dHead * x;
            dAcc[colour][u] = (acc[u] > 0.0f && acc[u] < 1.0f) ? dHead * w[u] : 0.0f;
        }
    }
    // Concept units learn their targets straight through the clip, so a unit
    // stuck outside [0, 1] is still pulled back.
    for (int colour = 0; colour < 2; ++colour) {
        for (int c = 0; c < ConceptCount; ++c) {
            dAcc[colour][FirstConceptUnit + c] +=
                2.0f * settings.conceptWeight * conceptError.diff[colour][c];
        }
    }
    addFirstLayerGradients(features, dAcc, g);
}

// Adds one labelled position's head gradients and loss to g, and with
// share > 0 its gradient through the clip into the first layer, times share.
void backwardVolatility(const EvalNetwork& network, const VolatilityHead& head,
                        const VolatilitySample& sample, float share, Gradients& g) {
    const FeatureRows features = featureRowsOf(sample.position);
    EvalForward f;
    accumulate(network, features, f);
    const int stm = selfplay::sideToMoveOf(sample.position);
    alignas(32) float x[LatentSize];
    clipLatent(f, stm, x);
    const float error = headForecast(head, x) - sample.target;
    g.volatilityLoss += error * error;
    for (int i = 0; i < LatentSize; ++i) g.head[i] += 2.0f * error * x[i];
    g.head[LatentSize] += 2.0f * error;
    if (share == 0.0f) return;
    alignas(32) float dAcc[2][HiddenSize];
    for (int half = 0; half < 2; ++half) {
        const int colour = half == 0 ? stm : stm ^ 1;
        const float* acc = f.accumulator[colour];
        const float* w = head.weights.data() + half * HiddenSize;
        for (int u = 0; u < HiddenSize; ++u) {
            dAcc[colour][u] = (acc[u] > 0.0f && acc[u] < 1.0f) ? share * 2.0f * error * w[u] : 0.0f;
        }
    }
    addFirstLayerGradients(features, dAcc, g);
}

constexpr ValueRange HeadRange{-1e6f, 1e6f};

// One Adam step of the head from the threads' gradients, summed over `batch`
// positions; returns their summed squared error.
double stepHead(VolatilityHead& head, const std::vector<Gradients>& grads, AdamMoments& moments,
                long step, float learningRate, std::size_t batch) {
    std::vector<float> sum(VolatilityHeadFloats, 0.0f);
    double loss = 0;
    const float inv = 1.0f / static_cast<float>(batch);
    for (const Gradients& g : grads) {
        for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += g.head[i] * inv;
        loss += g.volatilityLoss;
    }
    std::vector<float> block = blockFromHead(head);
    adamUpdate(block.data(), sum.data(), moments.m.data(), moments.v.data(), block.size(),
               adamStep(learningRate, step), HeadRange);
    head = headFromBlock(block);
    return loss;
}

struct EvalOptimizer {
    AdamMoments featureWeights{FeatureCount * HiddenSize};
    AdamMoments featureBias{HiddenSize};
    AdamMoments outputWeights{LatentSize};
    long step = 0;
};

// Sums the threads' gradients and applies one Adam step, rows split across threads.
void applyGradients(EvalNetwork& network, std::vector<Gradients>& grads, EvalOptimizer& opt,
                    float learningRate, std::size_t batch, int threads) {
    const AdamStep step = adamStep(learningRate, ++opt.step);
    const float inv = 1.0f / static_cast<float>(batch);
    runThreads(threads, [&](int t) {
        const Slice rows = sliceOf(FeatureCount, t, threads);
        std::vector<float> sum(HiddenSize);
        for (std::size_t row = rows.begin; row < rows.end; ++row) {
            bool touched = false;
            for (const Gradients& g : grads) touched = touched || g.touched[row] != 0;
            if (!touched) continue;
            std::fill(sum.begin(), sum.end(), 0.0f);
            for (const Gradients& g : grads) {
                const float* gr = g.featureWeights.data() + row * HiddenSize;
                for (int u = 0; u < HiddenSize; ++u) sum[u] += gr[u] * inv;
            }
            const std::size_t at = row * HiddenSize;
            adamUpdate(network.featureWeights.data() + at, sum.data(),
                       opt.featureWeights.m.data() + at, opt.featureWeights.v.data() + at,
                       HiddenSize, step, FeatureWeightRange);
        }
        if (t != 0) return;
        std::vector<float> bias(HiddenSize, 0.0f);
        std::vector<float> head(LatentSize, 0.0f);
        for (const Gradients& g : grads) {
            for (int u = 0; u < HiddenSize; ++u) bias[u] += g.featureBias[u] * inv;
            for (int i = 0; i < LatentSize; ++i) head[i] += g.outputWeights[i] * inv;
        }
        adamUpdate(network.featureBias.data(), bias.data(), opt.featureBias.m.data(),
                   opt.featureBias.v.data(), HiddenSize, step, FeatureBiasRange);
        adamUpdate(network.outputWeights.data(), head.data(), opt.outputWeights.m.data(),
                   opt.outputWeights.v.data(), LatentSize, step, OutputWeightRange);
    });
}

EvalLoss meanLoss(const std::vector<Gradients>& grads, std::size_t samples) {
    EvalLoss total;
    for (const Gradients& g : grads) {
        total.evaluation += g.loss.evaluation;
        total.concepts += g.loss.concepts;
    }
    const double n = static_cast<double>(std::max<std::size_t>(samples, 1));
    return {total.evaluation / n, total.concepts / (n * 2 * ConceptCount)};
}

}  // namespace

void forwardEval(const EvalNetwork& network, const EvalSample& sample, EvalForward& out) {
    accumulate(network, featureRowsOf(sample.position), out);
    out.eval = evalOf(network, sample, out);
}

void clippedLatent(const EvalNetwork& network, const selfplay::PackedPosition& p,
                   float out[LatentSize]) {
    EvalForward f;
    accumulate(network, featureRowsOf(p), f);
    clipLatent(f, selfplay::sideToMoveOf(p), out);
}

VolatilityFit measureVolatility(const EvalNetwork& network, const VolatilityHead& head,
                                const std::vector<VolatilitySample>& samples, int threads) {
    std::vector<double> forecasts(samples.size());
    std::vector<double> targets(samples.size());
    runThreads(threads, [&](int t) {
        const Slice slice = sliceOf(samples.size(), t, threads);
        alignas(32) float x[LatentSize];
        for (std::size_t i = slice.begin; i < slice.end; ++i) {
            clippedLatent(network, samples[i].position, x);
            forecasts[i] = headForecast(head, x);
            targets[i] = samples[i].target;
        }
    });
    double loss = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        loss += (forecasts[i] - targets[i]) * (forecasts[i] - targets[i]);
    }
    return {loss / static_cast<double>(std::max<std::size_t>(samples.size(), 1)),
            swing::pearson(forecasts, targets)};
}

EvalLoss measureEvalLoss(const EvalNetwork& network, const std::vector<EvalSample>& samples,
                         const EvalTrainSettings& settings) {
    std::vector<EvalLoss> parts(static_cast<std::size_t>(settings.threads));
    runThreads(settings.threads, [&](int t) {
        const Slice slice = sliceOf(samples.size(), t, settings.threads);
        EvalForward f;
        for (std::size_t i = slice.begin; i < slice.end; ++i) {
            forwardEval(network, samples[i], f);
            const float error = sigmoid(f.eval / settings.scale) - samples[i].target;
            parts[t].evaluation += error * error;
            parts[t].concepts += conceptErrorOf(samples[i], f).squared;
        }
    });
    EvalLoss total;
    for (const EvalLoss& part : parts) {
        total.evaluation += part.evaluation;
        total.concepts += part.concepts;
    }
    const double n = static_cast<double>(std::max<std::size_t>(samples.size(), 1));
    return {total.evaluation / n, total.concepts / (n * 2 * ConceptCount)};
}

void trainEval(EvalNetwork& network, std::vector<EvalSample>& train,
               const std::vector<EvalSample>& validation, const EvalTrainSettings& settings,
               const std::function<void(const EpochReport&)>& onEpoch,
               VolatilityTraining* volatility) {
    std::mt19937_64 rng(settings.seed);
    EvalOptimizer optimizer;
    std::vector<Gradients> grads(static_cast<std::size_t>(settings.threads));
    float learningRate = settings.learningRate;
    // The head's batches come from a shuffle of their own, so that the
    // evaluation's order stays what it is without them.
    if (volatility != nullptr && volatility->train.empty()) volatility = nullptr;
    std::mt19937_64 headRng(settings.seed ^ 0x5851F42D4C957F2Dull);
    AdamMoments headMoments(VolatilityHeadFloats);
    long headSteps = 0;
    const std::size_t headBatch =
        volatility == nullptr
            ? 0
            : std::min(static_cast<std::size_t>(volatility->batchSize), volatility->train.size());
    std::size_t headNext = volatility == nullptr ? 0 : volatility->train.size();  // shuffle first
    for (int epoch = 1; epoch <= settings.epochs; ++epoch) {
        const auto start = std::chrono::steady_clock::now();
        std::shuffle(train.begin(), train.end(), rng);
        EvalLoss trainLoss;
        double headLoss = 0;
        std::size_t headSeen = 0;
        for (std::size_t first = 0; first < train.size(); first += settings.batchSize) {
            const std::size_t batch =
                std::min<std::size_t>(settings.batchSize, train.size() - first);
            std::size_t headFirst = 0;
            float share = 0.0f;
            if (volatility != nullptr) {
                if (headNext + headBatch > volatility->train.size()) {
                    std::shuffle(volatility->train.begin(), volatility->train.end(), headRng);
                    headNext = 0;
                }
                headFirst = headNext;
                headNext += headBatch;
                share =
                    volatility->weight * static_cast<float>(batch) / static_cast<float>(headBatch);
            }
            runThreads(settings.threads, [&](int t) {
                Gradients& g = grads[t];
                g.clear();
                const Slice slice = sliceOf(batch, t, settings.threads);
                for (std::size_t i = slice.begin; i < slice.end; ++i) {
                    backward(network, train[first + i], settings, g);
                }
                if (volatility == nullptr) return;
                const Slice heads = sliceOf(headBatch, t, settings.threads);
                for (std::size_t i = heads.begin; i < heads.end; ++i) {
                    backwardVolatility(network, volatility->head, volatility->train[headFirst + i],
                                       share, g);
                }
            });
            const EvalLoss batchLoss = meanLoss(grads, batch);
            trainLoss.evaluation += batchLoss.evaluation * static_cast<double>(batch);
            trainLoss.concepts += batchLoss.concepts * static_cast<double>(batch);
            if (volatility != nullptr) {
                const float headRate =
                    volatility->learningRate > 0.0f
                        ? volatility->learningRate * learningRate / settings.learningRate
                        : learningRate;
                headLoss += stepHead(volatility->head, grads, headMoments, ++headSteps, headRate,
                                     headBatch);
                headSeen += headBatch;
            }
            applyGradients(network, grads, optimizer, learningRate, batch, settings.threads);
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double n = static_cast<double>(std::max<std::size_t>(train.size(), 1));
        EpochReport report;
        report.epoch = epoch;
        report.train = {trainLoss.evaluation / n, trainLoss.concepts / n};
        report.validation = measureEvalLoss(network, validation, settings);
        report.positionsPerSecond = static_cast<double>(train.size()) / seconds;
        if (volatility != nullptr) {
            report.volatilityTrainLoss =
                headLoss / static_cast<double>(std::max<std::size_t>(headSeen, 1));
            report.volatilityValidation = measureVolatility(
                network, volatility->head, volatility->validation, settings.threads);
        }
        onEpoch(report);
        learningRate *= settings.learningRateDecay;
    }
}

}  // namespace quillorn::train
