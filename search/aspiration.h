// One root iteration with the aspiration window, shared by the main thread
// and the helper threads.
#pragma once

#include "search/search_engine.h"

namespace quillorn {

// Root search at `depth`: from depth 4 on with the window prevScore +-
// diag.windowCp and one full-window retry when the result falls outside it,
// counted in diag.
int searchIteration(ThreadState& thread, SearchDiagnostics& diag, int depth, int prevScore);

}  // namespace quillorn
