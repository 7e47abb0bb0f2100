/*
 * Builds and destroys a thread's state here, where the SelectiveTables it owns is complete.
 */
#include "search/thread_state.h"

#include "search/selective_tables.h"

namespace quillorn {

ThreadState::ThreadState(SearchEngine& owner)
    : engine(owner), selective(std::make_unique<SelectiveTables>()) {}

ThreadState::~ThreadState() = default;

}  // namespace quillorn
