#include "engine/engine.h"

#include <algorithm>

#include "search/selective_tables.h"

namespace quillorn {

void setThreadCount(Engine& engine, int count) {
    const std::size_t helpers = static_cast<std::size_t>(std::clamp(count, 1, MaxThreads) - 1);
    engine.helpers.resize(std::min(helpers, engine.helpers.size()));
    while (engine.helpers.size() < helpers) {
        engine.helpers.push_back(std::make_unique<ThreadState>(engine));
    }
}

void clearLearnedTables(Engine& engine) {
    const auto clear = [](ThreadState& thread) {
        thread.history = {};
        thread.killers = {};
        clearSelectiveTables(*thread.selective);
    };
    clear(engine.mainThread);
    for (auto& helper : engine.helpers) clear(*helper);
}

}  // namespace quillorn
