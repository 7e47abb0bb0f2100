#include "engine/engine.h"

#include <algorithm>
#include <chrono>

#include "search/selective_tables.h"

namespace quillorn {

std::uint64_t nowNs() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

ThreadState::ThreadState(Engine& owner)
    : engine(owner), selective(std::make_unique<SelectiveTables>()) {}

ThreadState::~ThreadState() = default;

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

std::int64_t elapsedMs(const Engine& engine) {
    return wholeMsBetween(engine.searchStartNs, nowNs());
}

}  // namespace quillorn
