// quillorn_train selective: trains the selective search's network.
#pragma once

#include "tools/cli/command_line.h"

namespace quillorn::train {

extern const cli::Usage SelectiveUsage;
int trainSelectiveCommand(const cli::Arguments& args);

}  // namespace quillorn::train
