// The window trainer finds a planted cheapest window through the engine's
// own forecast, and the ridge readout a planted node ratio.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "eval/weights.h"
#include "experiments/forecast/window_signal.h"
#include "experiments/forecast/window_trainer.h"
#include "tools/selfplay/block_file.h"
#include "tools/swing/swing_measures.h"
#include "tools/train/predictor_trainer.h"

namespace {

using namespace quillorn;

// The trainer installs its predictor in the engine's buffer: put the
// embedded one back afterwards.
class WindowTrainer : public ::testing::Test {
  protected:
    void SetUp() override {
        if (modelWeights() == nullptr) loadWeights();
    }
    void TearDown() override {
        const auto bytes = embeddedPredictorBlock();
        std::vector<float> block(bytes.size() / 4);
        std::memcpy(block.data(), bytes.data(), block.size() * 4);
        selfplay::installPredictor(block);
    }
};

// Positions whose cheapest window follows one latent unit. With `busy`, the
// other units look like a trained net's: each reaches 1 on a few positions
// and three never rest near 0, so the trainer must move units that are near
// 0 on most positions rather than those with the lowest peak.
std::vector<train::WindowSample> windowSamples(std::mt19937_64& rng, int n, bool busy) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<train::WindowSample> out(n);
    for (train::WindowSample& s : out) {
        for (float& v : s.x.v) v = busy && unit(rng) < 0.02f ? 1.0f : 0.0f;
        if (busy) {
            for (int i = 300; i < 303; ++i) s.x.v[i] = 0.5f + 0.4f * unit(rng);
        }
        for (int i = 140; i < 160; ++i) s.x.v[i] = unit(rng);
        const double noise = 0.95 + 0.1 * unit(rng);
        s.nodes = s.x.v[150] > 0.5f ? std::array<double, 3>{130, 110, 100}
                                    : std::array<double, 3>{100, 115, 125};
        for (double& c : s.nodes) c *= noise;
    }
    return out;
}

struct WindowRun {
    std::vector<float> block;
    train::WindowScore score;  // on the validation positions
};

WindowRun trainOnWindowSamples(bool busy) {
    std::mt19937_64 rng(3);
    const auto trainSet = windowSamples(rng, 400, busy);
    const auto validation = windowSamples(rng, 200, busy);
    train::WindowTrainSettings settings;
    settings.steps = 800;
    WindowRun run;
    run.block =
        train::trainWindowPredictor(trainSet, validation, settings, [](int, auto&, auto&) {});
    run.score = train::scoreWindows(validation);
    return run;
}

// The trainer must find the unit through the engine's own forecast and
// window rule, and leave the block within the tensors' ranges.
TEST_F(WindowTrainer, PicksTheCheapestWindowFromTheLatent) {
    const WindowRun run = trainOnWindowSamples(false);
    const std::vector<float>& block = run.block;
    const train::WindowScore& score = run.score;
    EXPECT_LT(score.nodes / score.bestFixed, 0.95);
    EXPECT_GT(score.share[0], 0.3);
    EXPECT_GT(score.share[2], 0.3);
    for (std::size_t i = 0; i < block.size(); ++i) {
        const train::ValueRange r = i < PredictorB1Offset   ? train::PredictorW1Range
                                    : i < PredictorW2Offset ? train::PredictorB1Range
                                    : i < PredictorB2Offset ? train::PredictorW2Range
                                                            : train::PredictorB2Range;
        ASSERT_GE(block[i], r.lo) << i;
        ASSERT_LE(block[i], r.hi) << i;
    }
}

TEST_F(WindowTrainer, LearnsWhenEveryUnitFiresSomewhere) {
    const train::WindowScore score = trainOnWindowSamples(true).score;
    EXPECT_LT(score.nodes / score.bestFixed, 0.99);
    EXPECT_GT(score.share[0], 0.1);
    EXPECT_GT(score.share[2], 0.1);
}

// Latents of random units whose window-20 cost follows unit 150 (planted) or
// nothing at all: the ridge fit must find the one and, on other positions,
// see through the other however well it fits its own.
std::vector<train::WindowSample> ratioSamples(std::mt19937_64& rng, int n, bool planted) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::normal_distribution<double> noise(0.0, planted ? 0.02 : 0.3);
    std::vector<train::WindowSample> out(n);
    for (train::WindowSample& s : out) {
        for (float& v : s.x.v) v = unit(rng);
        const double logRatio = (planted ? 0.3 * (s.x.v[150] - 0.5) : 0.0) + noise(rng);
        s.nodes = {1000 * std::exp(logRatio), 1000, 1000};
    }
    return out;
}

std::vector<double> ridgeForecasts(const std::vector<train::WindowSample>& fit,
                                   const std::vector<train::WindowSample>& score, double lambda) {
    std::vector<LatentVector> x;
    for (const auto& s : fit) x.push_back(s.x);
    const train::RidgeModel model =
        train::fitRidge(train::prepareRidge(x), x, train::logNodeRatios(fit, 20), lambda);
    std::vector<double> forecast;
    for (const auto& s : score) forecast.push_back(train::ridgeForecast(model, s.x));
    return forecast;
}

double ridgeCorrelation(const std::vector<train::WindowSample>& fit,
                        const std::vector<train::WindowSample>& score, double lambda) {
    return swing::pearson(ridgeForecasts(fit, score, lambda), train::logNodeRatios(score, 20));
}

TEST(WindowSignal, RidgeFindsAPlantedRatioAndNoneInNoise) {
    std::mt19937_64 rng(5);
    const auto planted = ratioSamples(rng, 600, true);
    const auto plantedOther = ratioSamples(rng, 300, true);
    EXPECT_GT(ridgeCorrelation(planted, plantedOther, 0.01), 0.9);
    // Window 20 where its forecast ratio is below 0, on about half the
    // positions: most of what the per-position cheapest window saves.
    const std::vector<double> flat(plantedOther.size(), 0.0);
    const train::WindowScore picked = train::scoreForecastWindows(
        plantedOther, ridgeForecasts(planted, plantedOther, 0.01), flat);
    EXPECT_LT(picked.nodes / picked.bestFixed, 0.97);
    EXPECT_NEAR(picked.share[0], 0.5, 0.1);

    const auto noise = ratioSamples(rng, 600, false);
    const auto noiseOther = ratioSamples(rng, 300, false);
    const double light = ridgeCorrelation(noise, noise, 0.01);
    EXPECT_GT(light, 0.5);  // fits its own noise
    EXPECT_LT(std::abs(ridgeCorrelation(noise, noiseOther, 0.01)), 0.2);
    EXPECT_LT(ridgeCorrelation(noise, noise, 100.0), light - 0.1);  // the penalty holds it back
}

}  // namespace
