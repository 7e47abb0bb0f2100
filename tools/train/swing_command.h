// quillorn_train swing: fits the analysis's swing head to self-play games.
#pragma once

#include "tools/cli/command_line.h"

namespace quillorn::train {

extern const cli::Usage SwingUsage;
int trainSwingCommand(const cli::Arguments& args);

}  // namespace quillorn::train
