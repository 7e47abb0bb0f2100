/*
 * Turns a FEN file and the node counts of three fixed-window searches into labelled samples,
 * adding them to the training or validation side of a split. Position, node counts and optional
 * game id are joined purely by index, so all the inputs must be in the same order and of the same
 * length. The label is a log ratio of two of the counts, and the game id alone decides the side.
 */
#include "experiments/forecast/window_labels.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <vector>

#include "experiments/forecast/window_trainer.h"
#include "tools/selfplay/training_record.h"
#include "tools/train/eval_samples.h"
#include "tools/train/position_selection.h"

namespace quillorn::train {

namespace {

// Maps 20, 40 and 60 to 0, 1 and 2, the order of the node columns; refusing all else keeps the
// index inside the three-element arrays.
int windowIndex(int window) {
    if (window != 20 && window != 40 && window != 60) {
        throw std::invalid_argument("a window label compares windows 20, 40 and 60");
    }
    return window / 20 - 1;
}

// Blank lines are skipped and do not count, so the n-th id belongs to the n-th position, not to
// the n-th line.
std::vector<std::uint32_t> readGameIds(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<std::uint32_t> ids;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) ids.push_back(static_cast<std::uint32_t>(std::stoul(line)));
    }
    return ids;
}

}  // namespace

WindowLabelTarget parseWindowLabelTarget(const std::string& text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) throw std::invalid_argument("window label target: A/B");
    WindowLabelTarget target{std::stoi(text.substr(0, slash)), std::stoi(text.substr(slash + 1))};
    // Called only for the exception it throws on an unknown window.
    windowIndex(target.numerator);
    windowIndex(target.denominator);
    if (target.numerator == target.denominator) {
        throw std::invalid_argument("window label target: two different windows");
    }
    return target;
}

// For 20/60 and nodes {130, 110, 100} this is log(130 / 100), about 0.26; a positive label means
// the numerator's window cost more.
float windowLabel(const std::array<double, 3>& nodes, const WindowLabelTarget& target) {
    return static_cast<float>(
        std::log(nodes[windowIndex(target.numerator)] / nodes[windowIndex(target.denominator)]));
}

void addWindowLabelSamples(const std::string& fenPath, const std::string& nodePrefix,
                           const WindowLabelTarget& target, VolatilitySplit& split) {
    std::vector<selfplay::PackedPosition> positions;
    for (const chess::Board& board : readFenBoards(fenPath)) {
        positions.push_back(selfplay::packPosition(board, 0, 0, true));
    }
    std::optional<std::vector<std::uint32_t>> games;
    if (std::filesystem::exists(gamesPathOf(fenPath))) {
        games = readGameIds(gamesPathOf(fenPath));
        // One id too few or too many would shift games onto the wrong positions.
        if (games->size() != positions.size()) {
            throw std::runtime_error(gamesPathOf(fenPath) +
                                     " does not have a game id for each position of " + fenPath);
        }
    }
    const auto nodes = windowNodeCounts(nodePrefix, positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        VolatilitySample sample{positions[i],
                                windowLabel({nodes[0][i], nodes[1][i], nodes[2][i]}, target)};
        // Without a games file the left side is false, the empty optional is not read, and the
        // position goes to training.
        const bool heldOut = games && isHeldOutGame((*games)[i]);
        if (games) sample.position.game = (*games)[i];
        (heldOut ? split.validation : split.train).push_back(sample);
    }
}

}  // namespace quillorn::train
