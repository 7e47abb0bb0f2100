// quillorn_train predictor: trains the latent predictor on an evaluation
// network's latents.
#pragma once

#include "tools/cli/command_line.h"

namespace quillorn::train {

extern const cli::Usage PredictorUsage;
int trainPredictorCommand(const cli::Arguments& args);

}  // namespace quillorn::train
