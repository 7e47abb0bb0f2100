/*
 * Trains a small predictor whose latent drift picks the aspiration window that costs the fewest
 * nodes. Positions become latents paired with their measured nodes per window; training lowers the
 * expected cost under a smooth version of the window rule, by full-batch gradient descent on a few
 * active weights. Progress is judged by the engine's own hard rule instead, which reads the
 * predictor installed in the engine, so a block must be installed before it is scored. Window
 * indices 0, 1 and 2 stand for 20, 40 and 60 throughout.
 */
#include "experiments/forecast/window_trainer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>

#include "chess/board.h"
#include "chess/fen.h"
#include "eval/accumulator.h"
#include "eval/evaluate.h"
#include "eval/weight_layout.h"
#include "tools/selfplay/block_file.h"
#include "tools/train/adam.h"
#include "tools/train/predictor_trainer.h"

namespace quillorn::train {

namespace {

// sampleLoss uses these copies while scoreWindows asks windowForDrift, so the two must agree or
// training would aim at another rule than the one it is scored by.
constexpr double NarrowDrift = 0.0008;  // the engine's window thresholds
constexpr double WideDrift = 0.0028;
constexpr int Units40 = 1;  // outputs moved by hidden unit 0
constexpr int Units60 = 2;  // by hidden unit 1

// The predictor's parameters that training moves; the rest of the block is 0.
struct ActiveUnits {
    std::array<int, Units40 + Units60> outputs;  // latent indices, the 40 one first
};

// Slot 0 hangs on hidden unit 0, slots 1 and 2 on hidden unit 1.
int hiddenOf(int slot) {
    return slot < Units40 ? 0 : 1;
}

// Latent units that stay nearest to 0 on the training positions (least mean
// square): moving them shows in the drift without depending on the
// position. The mean, not the peak: every unit of a trained net reaches
// large values on some position, and ranking by the peak picked units that
// sit at a third of their range on average, whose clip then decided the
// windows instead of the weights.
ActiveUnits chooseOutputs(const std::vector<WindowSample>& samples) {
    std::vector<std::pair<double, int>> spread(LatentSize);
    for (int i = 0; i < LatentSize; ++i) spread[i] = {0.0, i};
    for (const WindowSample& s : samples) {
        for (int i = 0; i < LatentSize; ++i)
            spread[i].first += static_cast<double>(s.x.v[i]) * s.x.v[i];
    }
    // Pairs compare by sum and then by index, so units with equal sums are taken in index order
    // and the choice is repeatable.
    std::sort(spread.begin(), spread.end());
    ActiveUnits units;
    for (std::size_t k = 0; k < units.outputs.size(); ++k) units.outputs[k] = spread[k].second;
    return units;
}

double sigmoid(double z) {
    return 1.0 / (1.0 + std::exp(-z));
}

// Laid out like the weight block, so one offset serves both; doubles keep the sum over many
// samples accurate.
struct Gradient {
    std::vector<double> g = std::vector<double>(PredictorFloats, 0.0);
};

// Expected node count of one sample under the softened window rule, and its
// gradient with respect to the active parameters.
double sampleLoss(const std::vector<float>& w, const ActiveUnits& units, const WindowSample& s,
                  const std::array<double, 3>& cost, double temperature, Gradient* grad) {
    const float* x = s.x.v.data();
    std::array<double, 2> pre{};
    std::array<double, 2> h{};
    for (int k = 0; k < 2; ++k) {
        const float* row = w.data() + PredictorW1Offset + k * LatentSize;
        double sum = w[PredictorB1Offset + k];
        for (int j = 0; j < LatentSize; ++j) sum += static_cast<double>(row[j]) * x[j];
        pre[k] = sum;
        h[k] = std::max(sum, 0.0);
    }
    std::array<double, Units40 + Units60> t{};
    std::array<double, Units40 + Units60> diff{};
    double drift = 0;
    for (std::size_t slot = 0; slot < units.outputs.size(); ++slot) {
        const int i = units.outputs[slot];
        const int k = hiddenOf(static_cast<int>(slot));
        // The hidden layer adds a change to the input unit, so zero weights and bias leave it as
        // it was. Only the slot's own hidden unit is counted, which holds because training keeps
        // the other weight at 0.
        t[slot] =
            x[i] + w[PredictorW2Offset + i * PredictorHidden + k] * h[k] + w[PredictorB2Offset + i];
        diff[slot] = std::clamp(t[slot], 0.0, 1.0) - x[i];
        drift += diff[slot] * diff[slot];
    }
    // Units outside the active slots do not move and add nothing, yet the mean is still over the
    // whole latent.
    drift /= LatentSize;
    // q1 and q2 are soft versions of "drift is past the threshold". The three weights below sum to
    // 1 and stay at or above 0, since the narrow threshold is the lower one. At drift 0.0018 and
    // temperature 0.0005, q1 is 0.88 and q2 is 0.12, giving weights 0.12, 0.76 and 0.12.
    const double q1 = sigmoid((drift - NarrowDrift) / temperature);
    const double q2 = sigmoid((drift - WideDrift) / temperature);
    const double loss = (1 - q1) * cost[0] + (q1 - q2) * cost[1] + q2 * cost[2];
    if (grad == nullptr) return loss;

    const double dq1 = q1 * (1 - q1) / temperature;
    const double dq2 = q2 * (1 - q2) / temperature;
    // The loss rearranged is cost[0] + q1 (cost[1] - cost[0]) + q2 (cost[2] - cost[1]), which
    // gives the two terms here.
    const double dDrift = dq1 * (cost[1] - cost[0]) + dq2 * (cost[2] - cost[1]);
    std::array<double, 2> dH{};
    for (std::size_t slot = 0; slot < units.outputs.size(); ++slot) {
        // Straight through the clip, so that a clipped output can come back.
        const int i = units.outputs[slot];
        const int k = hiddenOf(static_cast<int>(slot));
        // Uses the unclipped t where the loss used `diff`: with x = 0 and t = 1.2 the loss counts
        // a move of 1, but the gradient follows 1.2.
        const double dT = dDrift * 2 * (t[slot] - x[i]) / LatentSize;
        grad->g[PredictorW2Offset + i * PredictorHidden + k] += dT * h[k];
        grad->g[PredictorB2Offset + i] += dT;
        // Summed, because hidden unit 1 drives two outputs.
        dH[k] += dT * w[PredictorW2Offset + i * PredictorHidden + k];
    }
    for (int k = 0; k < 2; ++k) {
        // The forward pass gives 0 for a negative sum; the small slope here still lets a hidden
        // unit that is off for every sample be switched on again.
        const double dPre = pre[k] > 0 ? dH[k] : 0.01 * dH[k];
        double* row = grad->g.data() + PredictorW1Offset + k * LatentSize;
        for (int j = 0; j < LatentSize; ++j) row[j] += dPre * x[j];
        grad->g[PredictorB1Offset + k] += dPre;
    }
    return loss;
}

// Each line holds index, window, attempts, retries and nodes; the third and fourth are read only
// to reach the fifth. There is no header line, and the index must run 0, 1, 2, ... so that a
// missing, repeated or reordered position is caught at once.
std::vector<double> nodeColumn(const std::string& path, std::size_t expected, int window) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<double> nodes;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string index, w, attempts, retries, count;
        std::getline(fields, index, ',');
        std::getline(fields, w, ',');
        std::getline(fields, attempts, ',');
        std::getline(fields, retries, ',');
        std::getline(fields, count, ',');
        if (std::stoul(index) != nodes.size() || std::stoi(w) != window) {
            throw std::runtime_error(path + ": line " + std::to_string(nodes.size() + 1) +
                                     " is not position " + std::to_string(nodes.size()) +
                                     " searched with window " + std::to_string(window));
        }
        nodes.push_back(std::stod(count));
    }
    // Catches a file that ends early, whose lines are all in order as far as they go.
    if (nodes.size() != expected) {
        throw std::runtime_error(path + " has " + std::to_string(nodes.size()) +
                                 " positions, expected " + std::to_string(expected));
    }
    return nodes;
}

}  // namespace

// Blank lines and lines starting with # are skipped, so the index that node counts and game ids
// refer to counts positions, not lines. One bad FEN stops the whole read, as leaving it out would
// shift all that follow.
std::vector<chess::Board> readFenBoards(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<chess::Board> boards;
    chess::Board board;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (!chess::setFen(board, line)) throw std::runtime_error("bad FEN: " + line);
        boards.push_back(board);
    }
    return boards;
}

// Returned by window first and position second; WindowSample holds them the other way round.
std::array<std::vector<double>, 3> windowNodeCounts(const std::string& prefix,
                                                    std::size_t expected) {
    std::array<std::vector<double>, 3> nodes;
    for (int w = 0; w < 3; ++w) {
        const int window = 20 * (w + 1);
        nodes[w] = nodeColumn(prefix + "-" + std::to_string(window) + ".csv", expected, window);
    }
    return nodes;
}

std::vector<WindowSample> readWindowSamples(const std::string& fenPath,
                                            const std::string& nodePrefix) {
    const std::vector<chess::Board> boards = readFenBoards(fenPath);
    const auto nodes = windowNodeCounts(nodePrefix, boards.size());
    std::vector<WindowSample> samples(boards.size());
    Accumulator slot;
    for (std::size_t i = 0; i < boards.size(); ++i) {
        // The accumulator is rebuilt from the board each time, so one slot serves all positions
        // whatever their order.
        buildAccumulator(slot, boards[i]);
        clippedInput(slot, boards[i].sideToMove, samples[i].x.v.data());
        for (int w = 0; w < 3; ++w) samples[i].nodes[w] = nodes[w][i];
    }
    return samples;
}

// `choose` must return 0, 1 or 2, as its result is used as an index unchecked.
WindowScore scoreChoices(std::span<const WindowSample> samples,
                         const std::function<int(std::size_t)>& choose) {
    WindowScore score{};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int w = choose(i);
        score.nodes += samples[i].nodes[w];
        score.share[w] += 1;
        for (int f = 0; f < 3; ++f) score.fixed[f] += samples[i].nodes[f];
    }
    // The cheapest single window for the whole set, which a choice per position has to beat. For
    // {100, 115, 125} and {130, 110, 100} the totals are 230, 225 and 225; choosing 20 and then 60
    // costs 200, a ratio of 0.89.
    score.bestFixed = *std::min_element(score.fixed.begin(), score.fixed.end());
    // The lower bound of 1 leaves the shares at 0 for an empty set.
    for (double& share : score.share) share /= std::max<double>(samples.size(), 1);
    return score;
}

// Scores whichever predictor is installed in the engine, not a block held by the caller.
WindowScore scoreWindows(const std::vector<WindowSample>& samples) {
    LatentVector y;
    return scoreChoices(samples, [&](std::size_t i) {
        predictLatent(samples[i].x, y);
        return windowForDrift(latentDrift(samples[i].x, y)) / 20 - 1;
    });
}

// Besides returning the block it leaves it installed, so the engine's former predictor is replaced
// and a caller who needs that one must put it back.
std::vector<float> trainWindowPredictor(
    const std::vector<WindowSample>& train, const std::vector<WindowSample>& validation,
    const WindowTrainSettings& settings,
    const std::function<void(int step, const WindowScore& train, const WindowScore& validation)>&
        onCheck) {
    const ActiveUnits units = chooseOutputs(train);
    // Start where every position gets 60: both hidden units on, the 60 pair
    // of outputs well inside the clip so that gradients flow.
    std::vector<float> w(PredictorFloats, 0.0f);
    std::mt19937_64 rng(settings.seed);
    std::uniform_real_distribution<float> noise(-0.01f, 0.01f);
    std::vector<float> inputMask(LatentSize, settings.conceptInputsOnly ? 0.0f : 1.0f);
    // The mask marks the inputs the hidden units may listen to; the concept units are open in
    // either mode, in both halves of the latent.
    for (int c = 0; c < ConceptCount; ++c) {
        inputMask[FirstConceptUnit + c] = 1.0f;
        inputMask[HiddenSize + FirstConceptUnit + c] = 1.0f;
    }
    for (int k = 0; k < 2; ++k) {
        for (int j = 0; j < LatentSize; ++j) {
            // A number is drawn for a masked input too, so the open inputs start with the same
            // noise in both modes.
            w[PredictorW1Offset + k * LatentSize + j] = noise(rng) * inputMask[j];
        }
    }
    w[PredictorB1Offset + 0] = 0.2f;
    w[PredictorB1Offset + 1] = 0.4f;
    for (std::size_t slot = 0; slot < units.outputs.size(); ++slot) {
        const int k = hiddenOf(static_cast<int>(slot));
        // Leaving the noise aside, the 60 pair starts 2 * 0.4 = 0.8 above its input and the 40
        // output 1 * 0.2 = 0.2 above.
        w[PredictorW2Offset + units.outputs[slot] * PredictorHidden + k] = k == 0 ? 1.0f : 2.0f;
    }

    // Costs in units of the mean node count, so that the learning rate does
    // not depend on the depth.
    double mean = 0;
    for (const WindowSample& s : train) mean += (s.nodes[0] + s.nodes[1] + s.nodes[2]) / 3;
    mean /= std::max<double>(train.size(), 1);
    std::vector<std::array<double, 3>> costs;
    for (const WindowSample& s : train) {
        // With relativeCost each position weighs the same however large its search; otherwise
        // positions with many nodes dominate. {130, 110, 100} relative to its own mean of 113.3 is
        // {1.15, 0.97, 0.88}.
        const double scale =
            settings.relativeCost ? (s.nodes[0] + s.nodes[1] + s.nodes[2]) / 3 : mean;
        costs.push_back({s.nodes[0] / scale, s.nodes[1] / scale, s.nodes[2] / scale});
    }

    AdamMoments moments(PredictorFloats);
    std::vector<float> best = w;
    double bestRatio = 1e9;
    // Counted from 1 because Adam's bias correction divides by 1 - beta^step, which is 0 at step
    // 0.
    for (int step = 1; step <= settings.steps; ++step) {
        Gradient grad;
        for (std::size_t i = 0; i < train.size(); ++i) {
            sampleLoss(w, units, train[i], costs[i], settings.temperature, &grad);
        }
        std::vector<float> g(PredictorFloats);
        const double inv = 1.0 / std::max<double>(train.size(), 1);
        for (std::size_t i = 0; i < PredictorFloats; ++i) {
            double v = grad.g[i] * inv;
            // The entries before the biases are the input weights, the only ones the l2 penalty
            // pulls towards 0. Their rows are LatentSize long, so the remainder is the input's
            // index, and a masked weight gets gradient 0 and stays at 0.
            if (i < PredictorB1Offset) {
                v = (v + 2 * settings.l2 * w[i]) * inputMask[i % LatentSize];
            }
            g[i] = static_cast<float>(v);
        }
        const AdamStep s = adamStep(settings.learningRate, step);
        const auto update = [&](std::size_t offset, std::size_t n, ValueRange range) {
            adamUpdate(w.data() + offset, g.data() + offset, moments.m.data() + offset,
                       moments.v.data() + offset, n, s, range);
        };
        // Only the two hidden units in use and the rows of the active outputs are updated; the
        // rest of the block stays 0. Each tensor is held to its own range.
        update(PredictorW1Offset, 2 * LatentSize, PredictorW1Range);
        update(PredictorB1Offset, 2, PredictorB1Range);
        for (const int i : units.outputs) {
            update(PredictorW2Offset + i * PredictorHidden, 2, PredictorW2Range);
            update(PredictorB2Offset + i, 1, PredictorB2Range);
        }
        // Each output listens to its own hidden unit only.
        for (std::size_t slot = 0; slot < units.outputs.size(); ++slot) {
            const int other = 1 - hiddenOf(static_cast<int>(slot));
            // The engine's forecast would use this weight although sampleLoss leaves it out, so it
            // has to be exactly 0 for the two to agree.
            w[PredictorW2Offset + units.outputs[slot] * PredictorHidden + other] = 0.0f;
        }
        if (step % 100 == 0 || step == settings.steps) {
            // Installed first, since scoreWindows reads the engine's predictor and would otherwise
            // score the one from the last check.
            selfplay::installPredictor(w);
            const WindowScore t = scoreWindows(train);
            const WindowScore v = scoreWindows(validation);
            onCheck(step, t, v);
            // The block kept is the one with the lowest validation cost under the hard rule, not
            // the one with the lowest training loss, so later steps that only fit the training
            // positions are dropped.
            if (v.nodes / v.bestFixed < bestRatio) {
                bestRatio = v.nodes / v.bestFixed;
                best = w;
            }
        }
    }
    // The last block checked need not be the best, so the best is put back and the engine holds
    // what is returned.
    selfplay::installPredictor(best);
    return best;
}

}  // namespace quillorn::train
