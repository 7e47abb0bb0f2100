#include "engine/engine.h"

#include <chrono>

namespace quillorn {

std::uint64_t nowNs() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

std::int32_t elapsedMs(const Engine& engine) {
    return static_cast<std::int32_t>((nowNs() - engine.searchStartNs) / 1'000'000);
}

}  // namespace quillorn
