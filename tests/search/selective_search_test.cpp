// The selective search called directly on a node, its tables readied as for
// a search from that board.
#include "search/selective_search.h"

#include <gtest/gtest.h>

#include <memory>

#include "chess/chess.h"
#include "engine/engine.h"
#include "eval/weights.h"
#include "search/search_kind.h"

namespace quillorn {
namespace {

// An even trade offered: the side to move takes a piece a pawn defends. With
// the piece taken, the network scores the side to take it back as if it were
// lost (about -18 for a queen); a quiescence search that passed over the
// recapture as unable to reach alpha from there scored the trade as the
// piece won, and a zero window well above the trade failed high.
TEST(SelectiveSearch, QuiescenceTakesBackATradedPieceWhateverTheEvaluationSays) {
    struct Case {
        const char* fen;
        const char* trade;
    };
    const Case cases[] = {
        {"rnb1kbnr/pp2pppp/8/2p5/3q4/2N5/PP2PPPP/R1BQKBNR w KQkq - 0 5", "d1d4, c5d4"},
        {"4k3/pp6/2r5/8/8/8/PP6/2R1K3 w - - 0 1", "c1c6, b7c6"},
    };
    constexpr int Alpha = 300;
    loadWeights();
    for (const Case& c : cases) {
        auto engine = std::make_unique<Engine>();
        resizeTable(engine->table, 1 << 16);
        ThreadState& thread = engine->mainThread;
        ASSERT_TRUE(chess::setFen(thread.board, c.fen)) << c.fen;
        SelectiveSearch.prepareThread(thread);
        EXPECT_LE(selectiveSearch(thread, 1, Alpha, Alpha + 1, 0, true), Alpha)
            << c.fen << " after " << c.trade;
    }
}

}  // namespace
}  // namespace quillorn
