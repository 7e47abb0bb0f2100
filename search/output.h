// Every response goes out as one write followed by a flush, so a line built
// on the search thread never interleaves with "readyok" from the command thread.
#pragma once

#include <string_view>

namespace quillorn {

void writeOutput(std::string_view text);

}  // namespace quillorn
