// quillorn_train eval: trains the evaluation network, and beside it, when
// labels are given, the volatility head on the latent.
#pragma once

#include <optional>
#include <vector>

#include "tools/cli/command_line.h"
#include "tools/train/volatility_head.h"

namespace quillorn::train {

// The command's options; a program that brings labels of its own adds its
// options to these.
std::vector<cli::Option> evalOptions();
extern const cli::Usage EvalUsage;

// Labels for the head from outside the training data, read by the caller.
struct HeadLabels {
    std::optional<VolatilitySplit> labelled;  // none: the games' own (--game-volatility)
    std::vector<VolatilitySample> check;      // held-out positions scored after every epoch
};

// With `external`, the head trains on those labels; otherwise on the
// games' own (--game-volatility), or there is no head.
int trainEvalCommand(const cli::Arguments& args, const std::optional<HeadLabels>& external);
int trainEvalCommand(const cli::Arguments& args);

// A head needs positions to learn from and held-out ones to be scored on;
// throws std::runtime_error naming `option` otherwise.
void requireBothParts(const VolatilitySplit& split, const std::string& option);

}  // namespace quillorn::train
