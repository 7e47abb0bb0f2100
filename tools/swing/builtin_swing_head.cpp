#include "tools/swing/builtin_swing_head.h"

#include <cstring>

extern "C" const unsigned char quillornSwingBlock[];
extern "C" const unsigned char quillornSwingBlockEnd[];

namespace quillorn::swing {

const SwingHead& builtInSwingHead() {
    static const SwingHead head = [] {
        std::vector<float> block(SwingHeadFloats);
        // CMake refused any other size, so the copy is exact.
        std::memcpy(block.data(), quillornSwingBlock, SwingHeadFloats * sizeof(float));
        return swingHeadFromBlock(block);
    }();
    return head;
}

}  // namespace quillorn::swing
