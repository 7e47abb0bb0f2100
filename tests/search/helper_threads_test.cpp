// Lazy SMP helpers search what the main thread searches: the same node search
// and the same root moves, whatever the options ask of the main thread; the
// option alone chooses that search, also for MultiPV and searchmoves.
#include "search/helper_threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "chess/chess.h"
#include "engine/engine.h"
#include "eval/weights.h"
#include "search/driver.h"
#include "search/selective_tables.h"
#include "search/tt.h"

namespace quillorn {
namespace {

// Whether any value of a table, of whatever nesting, is set.
template <typename Table>
bool anyNonZero(const Table& table) {
    if constexpr (std::is_arithmetic_v<Table>) {
        return table != 0;
    } else {
        return std::any_of(table.begin(), table.end(),
                           [](const auto& part) { return anyNonZero(part); });
    }
}

struct HelperCase {
    std::string what;
    bool option;  // Selective Search
    int multiPv;
    std::vector<std::string> searchMoves;
};

TEST(HelperThreads, RunTheMainThreadsSearchOnTheMainThreadsRoot) {
    if (modelWeights() == nullptr) loadWeights();
    const std::vector<HelperCase> cases = {
        {"a plain search", true, 1, {}},
        {"several lines", true, 2, {}},
        {"searchmoves", true, 1, {"a2a3", "h2h3"}},
        {"several lines on searchmoves", true, 3, {"a2a3", "h2h3"}},
        {"the option off", false, 2, {"a2a3", "h2h3"}},
    };
    for (const HelperCase& c : cases) {
        auto engine = std::make_unique<Engine>();
        resizeTable(engine->table, 1u << 16);
        setThreadCount(*engine, 2);
        engine->selectiveSearch = c.option;
        engine->options.multiPv = c.multiPv;
        SearchLimits limits;
        for (const std::string& text : c.searchMoves) {
            limits.searchMoves.push(chess::parseUciMove(engine->board, text));
        }
        // Without limits the search runs until stopped; it is stopped once
        // the helper has searched, however late its thread got a core.
        std::thread search([&] { searchPosition(*engine, limits, false); });
        const ThreadState& helper = *engine->helpers[0];
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (helper.nodesSeen.load() < 50'000 && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        engine->stopFlag.store(true);
        search.join();

        ASSERT_GE(helper.counters.nodes, 50'000u) << c.what << ": the helper never searched";
        for (const ThreadState* thread :
             {static_cast<const ThreadState*>(&engine->mainThread), &helper}) {
            const std::string who = c.what + (thread == &helper ? ", helper" : ", main thread");
            EXPECT_EQ(anyNonZero(thread->selective->quiet), c.option) << who;
            EXPECT_EQ(anyNonZero(thread->history), !c.option) << who;
            if (!c.searchMoves.empty() && thread->pvLength[0] > 0) {
                const std::string first =
                    chess::moveToUci(static_cast<chess::Move>(thread->pvTable[0][0]));
                EXPECT_NE(std::find(c.searchMoves.begin(), c.searchMoves.end(), first),
                          c.searchMoves.end())
                    << who << ": the line starts with " << first;
            }
        }
    }
}

}  // namespace
}  // namespace quillorn
