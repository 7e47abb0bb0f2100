/*
 * Turns the state of a running search into one line of UCI progress output. printInfoLine collects
 * the fields from the engine, passing the score through reportedScore, and formatInfoLine builds
 * the text from those fields alone.
 */
#include "search/info_line.h"

#include <cstdlib>

#include "search/helper_threads.h"
#include "search/node_search.h"
#include "search/output.h"
#include "search/tablebase.h"
#include "search/win_draw_loss.h"

namespace quillorn {

// Only a mate score for the side the result favours is kept: at a won root a score of 35 becomes
// TablebaseWin.
int reportedScore(RootResult result, int score) {
    switch (result) {
        case RootResult::Win:
            return score >= MateThreshold ? score : TablebaseWin;
        case RootResult::Loss:
            return score <= -MateThreshold ? score : -TablebaseWin;
        case RootResult::Draw:
            return 0;
        default:
            return score;
    }
}

std::string formatInfoLine(const InfoFields& f, const std::string& pvText) {
    std::string line =
        "info depth " + std::to_string(f.depth) + " seldepth " + std::to_string(f.selDepth);
    if (f.multiPv > 0) line += " multipv " + std::to_string(f.multiPv);
    if (std::abs(f.score) >= MateThreshold) {
        // Turns plies into full moves, rounding up: a score of MateScore - 3 gives (1 + 3) / 2 =
        // 2, and -(MateScore - 2) gives 1, printed as -1.
        const int moves = (MateScore + 1 - std::abs(f.score)) / 2;
        line += " score mate " + std::to_string(f.score > 0 ? moves : -moves);
    } else {
        line += " score cp " + std::to_string(f.score);
    }
    if (f.showWdl) {
        const WinDrawLoss wdl =
            f.certainDraw ? WinDrawLoss{0, 1000, 0} : winDrawLoss(f.score, f.material);
        line += " wdl " + std::to_string(wdl.win) + " " + std::to_string(wdl.draw) + " " +
                std::to_string(wdl.loss);
    }
    // Zero milliseconds must not divide, and a negative time must not wrap to a huge unsigned
    // value. For example, 50000 nodes in 20 ms give 2500000 nodes per second.
    const std::uint64_t divisor = f.elapsedMs >= 2 ? static_cast<std::uint64_t>(f.elapsedMs) : 1;
    line += " nodes " + std::to_string(f.nodes);
    line += " nps " + std::to_string(f.nodes * 1000 / divisor);
    line += " time " + std::to_string(f.elapsedMs);
    line += " hashfull " + std::to_string(f.hashfull);
    if (f.tbHits >= 0) line += " tbhits " + std::to_string(f.tbHits);
    // No space is added after "pv", so pvText has to begin with its own unless it is empty.
    line += " pv" + pvText + "\n";
    return line;
}

void printInfoLine(const SearchEngine& engine, int depth, int score, const std::string& pvText,
                   int multiPv) {
    const int hashfull = hashfullPermille(engine.table);
    const SearchCounters& counters = engine.mainThread.counters;
    // The values are matched by position, so their order must follow the declaration of
    // InfoFields. The members left out keep their defaults, which print neither wdl nor tbhits.
    InfoFields fields{depth,
                      counters.selDepth,
                      reportedScore(engine.rootResult, score),
                      searchedNodes(engine),
                      elapsedMs(engine),
                      hashfull,
                      multiPv};
    if (engine.options.showWdl) {
        fields.showWdl = true;
        fields.material = materialCount(engine.board);
        fields.certainDraw = engine.rootResult == RootResult::Draw;
    }
    if (!engine.options.tablebase.path.empty()) {
        fields.tbHits = static_cast<std::int64_t>(tablebaseHits(engine));
    }
    writeOutput(formatInfoLine(fields, pvText));
}

}  // namespace quillorn
