// Trains the latent predictor for the job its drift does in the search:
// choosing the aspiration window. From positions whose node counts to a
// fixed depth are known for each of the three windows, it fits a predictor
// whose drift picks the cheapest window, minimising the expected node count
// under a softened window rule. Two hidden units do the work: the first
// moves one latent output (enough drift for 40), the second two (60); every
// other weight is zero, so the remaining outputs forecast no change.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "chess/board.h"
#include "latent/predictor.h"

namespace quillorn::train {

struct WindowSample {
    LatentVector x;
    std::array<double, 3> nodes;  // to the fixed depth with window 20, 40, 60
};

// The positions of a FEN file, one a line (blank lines and lines starting
// with '#' are passed over); throws on a line that is not a position.
std::vector<chess::Board> readFenBoards(const std::string& path);

// The node counts of positions 0 .. expected - 1, in order, from the
// per-position files of quillorn_window_check for --fixed-window 20, 40 and
// 60: `prefix`-20.csv, -40.csv and -60.csv; [w][i] is window 20 (w + 1).
std::array<std::vector<double>, 3> windowNodeCounts(const std::string& prefix,
                                                    std::size_t expected);

// Positions (one FEN a line) and their node counts under `nodePrefix` (as
// windowNodeCounts); needs the model installed, as the latents are built
// with it.
std::vector<WindowSample> readWindowSamples(const std::string& fenPath,
                                            const std::string& nodePrefix);

struct WindowTrainSettings {
    int steps = 3000;
    float learningRate = 0.001f;
    double l2 = 1e-4;                // on the first-layer weights
    double temperature = 2e-4;       // width of the softened window thresholds, in drift
    bool relativeCost = false;       // each position's nodes over its own mean
    bool conceptInputsOnly = false;  // the hidden units read only the eight concept units
    std::uint64_t seed = 1;
};

struct WindowScore {
    double nodes;      // with the windows the predictor picks
    double bestFixed;  // the cheapest single window for every position
    std::array<double, 3> fixed;
    std::array<double, 3> share;  // positions given 20, 40, 60
};

// Totals when sample i gets the window choose(i): 0, 1, 2 for 20, 40, 60.
WindowScore scoreChoices(std::span<const WindowSample> samples,
                         const std::function<int(std::size_t)>& choose);

// Windows by the engine's own forecast; needs the predictor installed.
WindowScore scoreWindows(const std::vector<WindowSample>& samples);

// Returns the best block on `validation` among those seen every 100 steps.
std::vector<float> trainWindowPredictor(
    const std::vector<WindowSample>& train, const std::vector<WindowSample>& validation,
    const WindowTrainSettings& settings,
    const std::function<void(int step, const WindowScore& train, const WindowScore& validation)>&
        onCheck);

}  // namespace quillorn::train
