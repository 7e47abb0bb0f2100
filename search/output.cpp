/*
 * Writes by the text's length, needing no terminator, then flushes.
 */
#include "search/output.h"

#include <cstdio>

namespace quillorn {

void writeOutput(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace quillorn
