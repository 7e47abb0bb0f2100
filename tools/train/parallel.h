// Runs fn(thread index) on `threads` threads and waits for all of them.
#pragma once

#include <thread>
#include <vector>

namespace quillorn::train {

template <class Fn>
void runThreads(int threads, Fn&& fn) {
    std::vector<std::jthread> workers;
    workers.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t) workers.emplace_back([&fn, t] { fn(t); });
}

// [begin, end) of part `index` of `count` equal parts of n items.
struct Slice {
    std::size_t begin;
    std::size_t end;
};
inline Slice sliceOf(std::size_t n, int index, int count) {
    return {n * static_cast<std::size_t>(index) / static_cast<std::size_t>(count),
            n * static_cast<std::size_t>(index + 1) / static_cast<std::size_t>(count)};
}

}  // namespace quillorn::train
