// The command loop: one line at a time from the input, at most one search
// thread beside it.
#pragma once

#include <istream>

#include "engine/engine.h"

namespace quillorn {

void runCommandLoop(Engine& engine, std::istream& input);

}  // namespace quillorn
