// The swing head built into the analysis tool (nets/swing.bin, or the file
// QUILLORN_SWING_BLOCK names).
#pragma once

#include "tools/swing/swing_head.h"

namespace quillorn::swing {

const SwingHead& builtInSwingHead();

}  // namespace quillorn::swing
