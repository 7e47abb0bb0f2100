#include "search/driver.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "chess/chess.h"
#include "chess/side_to_move.h"
#include "eval/weights.h"
#include "latent/predictor.h"
#include "latent/report.h"
#include "search/helper_threads.h"
#include "search/info_line.h"
#include "search/node_search.h"
#include "search/output.h"
#include "search/search_kind.h"
#include "search/strength.h"
#include "search/tablebase.h"
#include "search/time_manager.h"

namespace quillorn {
namespace {

std::string principalVariation(const ThreadState& thread) {
    std::string text;
    for (int i = 0; i < thread.pvLength[0]; ++i) {
        text += ' ';
        text +=
            chess::moveToUci(static_cast<chess::Move>(thread.pvTable[0][i]), thread.board.chess960);
    }
    return text;
}

// The root moves the search may play: the searchmoves among the legal moves
// (in generation order), else all of them.
chess::MoveList allowedRootMoves(const chess::MoveList& rootMoves,
                                 const chess::MoveList& searchMoves) {
    chess::MoveList allowed;
    for (std::uint32_t i = 0; i < rootMoves.count; ++i) {
        const chess::Move move = rootMoves.move(i);
        if (std::find(searchMoves.moves, searchMoves.moves + searchMoves.count, move) !=
            searchMoves.moves + searchMoves.count) {
            allowed.push(move);
        }
    }
    return allowed.count != 0 ? allowed : rootMoves;
}

// One root line of a completed search: its score, the first two moves and
// the move text of the whole line.
struct RootLine {
    int score = 0;
    chess::Move first = chess::NoMove;
    chess::Move second = chess::NoMove;
    std::string pv;
};

RootLine rootLine(const ThreadState& thread, int score) {
    RootLine line;
    line.score = score;
    line.first = static_cast<chess::Move>(thread.pvTable[0][0]);
    if (thread.pvLength[0] >= 2) line.second = static_cast<chess::Move>(thread.pvTable[0][1]);
    line.pv = principalVariation(thread);
    return line;
}

// MultiPV: the next best root moves after those in `found`, each searched
// among the allowed moves not yet found at this depth, from the score of the
// same line a depth before (`previous`) or else of the line found last.
// Returns false when the search was stopped before all lines were found.
bool searchFurtherLines(ThreadState& thread, const SearchKind& search, int depth,
                        const chess::MoveList& allowed, int lines,
                        const std::vector<RootLine>& previous, std::vector<RootLine>& found) {
    // The later lines' windows are the line's own: the report counts the
    // first line's.
    SearchDiagnostics diag;
    diag.windowCp = thread.engine.diagnostics.windowCp;
    while (static_cast<int>(found.size()) < lines) {
        thread.rootMoves.count = 0;
        for (std::uint32_t i = 0; i < allowed.count; ++i) {
            const chess::Move move = allowed.move(i);
            if (std::none_of(found.begin(), found.end(),
                             [move](const RootLine& line) { return line.first == move; })) {
                thread.rootMoves.push(move);
            }
        }
        const std::size_t k = found.size();
        const int guess = k < previous.size() ? previous[k].score : found.back().score;
        const int score = search.laterLine(thread, diag, depth, guess);
        if (searchStopped(thread.engine)) return false;
        found.push_back(rootLine(thread, score));
    }
    return true;
}

// Best line first. The later lines are searched without the earlier lines'
// moves, so one of them can score higher than a line found before it; equal
// scores keep the order in which they were found.
void orderLines(std::vector<RootLine>& lines) {
    std::stable_sort(lines.begin(), lines.end(),
                     [](const RootLine& a, const RootLine& b) { return a.score > b.score; });
}

}  // namespace

void resetForSearch(SearchEngine& engine, const SearchLimits& limits, const SearchKind& search) {
    engine.searchStartNs = nowNs();
    engine.table.generation += 1;
    engine.limits = limits;
    engine.diagnostics.rootForecasts = 0;
    startSearchClock(engine, limits.ponder);
    ThreadState& thread = engine.mainThread;
    thread.board = engine.board;
    // Depth 1 always completes: the node limit applies from depth 2 on (and
    // the time budget, see outOfBudget), so that bestmove is a searched move.
    thread.nodeLimit = std::numeric_limits<std::uint64_t>::max();
    engine.control.firstDepthDone.store(false);
    thread.counters = SearchCounters{};
    thread.tbHits.store(0, std::memory_order_relaxed);
    // Also those of helpers this search leaves idle (a weakened level).
    for (const auto& helper : engine.helpers) {
        helper->nodesSeen.store(0, std::memory_order_relaxed);
        helper->tbHits.store(0, std::memory_order_relaxed);
    }
    thread.rootMoves.count = 0;
    search.prepareThread(thread);
}

SearchOutcome searchPosition(SearchEngine& engine, const SearchLimits& requested, bool print) {
    const StrengthPlan plan =
        engine.options.limitStrength ? strengthPlan(engine.options.elo) : StrengthPlan{};
    SearchLimits limits = requested;
    if (plan.active) limits.nodeLimit = std::min(limits.nodeLimit, plan.nodes);
    const SearchKind& search = chooseSearch(engine, plan);
    resetForSearch(engine, limits, search);
    ThreadState& thread = engine.mainThread;
    chess::MoveList rootMoves;
    generateLegalMoves(rootMoves, engine.board);

    const bool haveModel = modelWeights() != nullptr;
    const bool havePredictor = predictorWeights() != nullptr;
    if (!haveModel || !havePredictor || rootMoves.count == 0) {
        if (print) {
            waitForRelease(engine);
            markEnding(engine);
            std::string text;
            if (!haveModel) text += "info string ERROR Model not loaded\n";
            if (!havePredictor) text += "info string ERROR Predictor not loaded\n";
            // A GUI shows the game's end from the score: mated or stalemated.
            if (haveModel && havePredictor) {
                text += inCheck(engine.board) ? "info depth 0 score mate 0\n"
                                              : "info depth 0 score cp 0\n";
            }
            writeOutput(text + "bestmove 0000\n");
        }
        return {};
    }

    const chess::MoveList searchable = allowedRootMoves(rootMoves, limits.searchMoves);
    // In the tables, only the moves that hold the root's best result.
    const TableRoot table = tablebaseRoot(engine, searchable);
    const chess::MoveList allowed = table.moves.count != 0 ? table.moves : searchable;
    engine.rootResult =
        chess::isInsufficientMaterial(engine.board) ? RootResult::Draw : table.result;
    const bool restricted = limits.searchMoves.count != 0 || allowed.count < searchable.count;
    const int shownLines = std::min(engine.options.multiPv, static_cast<int>(allowed.count));
    const int lines = std::max(shownLines, std::min(plan.lines, static_cast<int>(allowed.count)));
    const int firstLineRank = engine.options.multiPv > 1 ? 1 : 0;

    buildAccumulator(thread.accumulators[0], thread.board);
    SearchOutcome outcome;
    chess::Move bestMove = allowed.move(0);
    chess::Move ponderMove = chess::NoMove;
    LatentVector latent;
    rootForecast(thread.board, thread.accumulators[0], engine.diagnostics, latent);
    // Before the helpers start: it sets the hard limit they stop at.
    TimeManager time = startTimeManager(engine, *search.timeRule, rootMoves.count);
    HelperThreads helpers;
    // The helpers run the main thread's node search, and on a restricted
    // root (searchmoves, the tables' moves) only the allowed moves.
    const HelperRoot helperRoot{&search, restricted ? allowed : chess::MoveList{}};
    // A weakened level is one thread's search.
    if (!plan.active) startHelpers(engine, helpers, helperRoot);
    int prevScore = 0;
    std::string pvText;
    std::vector<RootLine> depthLines;
    depthLines.reserve(static_cast<std::size_t>(lines));
    std::vector<RootLine> completedLines;  // those of the last completed depth
    completedLines.reserve(static_cast<std::size_t>(lines));
    // A stop, the node limit or the clock ended the search inside a depth,
    // or with helpers the node limit after one.
    bool interrupted = false;
    // Takes the best of a depth's lines as the search's result so far.
    const auto adopt = [&](int depth, const RootLine& best) {
        bestMove = best.first;
        ponderMove = best.second;
        pvText = best.pv;
        outcome.depth = depth;
        outcome.score = best.score;
    };
    for (int depth = 1; depth <= engine.limits.depthLimit; ++depth) {
        if (restricted) thread.rootMoves = allowed;
        const std::uint64_t nodesBefore = thread.counters.nodes;
        const int score = search.iteration(thread, engine.diagnostics, depth, prevScore);
        interrupted = searchStopped(engine);
        if (interrupted) break;
        depthLines.clear();
        depthLines.push_back(rootLine(thread, score));
        // Measured on the first line's search, which saw every allowed move.
        const int share =
            search.nodeShare(thread, depthLines.front().first, thread.counters.nodes - nodesBefore);
        // A depth counts once all its lines are found.
        interrupted =
            !searchFurtherLines(thread, search, depth, allowed, lines, completedLines, depthLines);
        if (interrupted) break;
        orderLines(depthLines);
        const RootLine& best = depthLines.front();
        const bool deeper = startAnotherDepth(
            engine, time,
            {depth, best.score, prevScore, depth > 1 && best.first == bestMove, share},
            clockElapsedMs(engine));
        adopt(depth, best);
        completedLines = depthLines;
        if (print) {
            for (std::size_t k = 0; k < static_cast<std::size_t>(shownLines); ++k) {
                const int rank = firstLineRank == 0 ? 0 : static_cast<int>(k) + 1;
                printInfoLine(engine, depth, depthLines[k].score, depthLines[k].pv, rank);
            }
        }
        if (depth == 1) {
            markFirstDepthDone(engine);
            thread.nodeLimit = engine.limits.nodeLimit;
        }

        if (searchedNodes(engine) >= engine.limits.nodeLimit) {
            // Helpers search on while the line above is written, so the limit
            // may be met only after it: the closing line then gives the
            // nodes of the whole search.
            interrupted = !helpers.running.empty();
            break;
        }
        if (!deeper || depth >= engine.limits.depthLimit) break;
        prevScore = best.score;
    }
    thread.rootMoves.count = 0;
    if (print) waitForRelease(engine);
    stopHelpers(engine, helpers);

    std::size_t played = 0;  // the played line's place among the completed ones
    if (plan.active && !completedLines.empty()) {
        // The level's own lines; with MultiPV only those shown, so that the
        // move played is the first of a line the GUI has.
        std::size_t choices = std::min(completedLines.size(), static_cast<std::size_t>(plan.lines));
        if (firstLineRank != 0) choices = std::min(choices, static_cast<std::size_t>(shownLines));
        std::vector<int> scores;
        for (std::size_t k = 0; k < choices; ++k) scores.push_back(completedLines[k].score);
        played = chooseLine(scores, plan.temperatureCp, engine.strengthRandom);
        if (played != 0) {
            adopt(outcome.depth, completedLines[played]);
            // The one line shown becomes the searched line that is played.
            if (print && !interrupted && firstLineRank == 0) {
                printInfoLine(engine, outcome.depth, outcome.score, pvText, 0);
            }
        }
    }
    // The last completed depth's line again, with the nodes and time of the
    // whole search; a search that ended with its depth has printed it. The
    // helpers publish their last nodes as they finish, so the line waits for
    // them.
    if (print && interrupted) {
        joinHelpers(engine, helpers);
        const int rank = firstLineRank == 0 ? 0 : static_cast<int>(played) + 1;
        printInfoLine(engine, outcome.depth, outcome.score, pvText, rank);
    }
    outcome.bestMove = bestMove;
    if (print) {
        markEnding(engine);
        const SearchReport report{.root = thread.board,
                                  .rootAccumulator = thread.accumulators[0],
                                  .diagnostics = engine.diagnostics,
                                  .ttProbes = thread.counters.ttProbes,
                                  .ttHits = thread.counters.ttHits,
                                  .best = bestMove,
                                  .ponder = engine.options.ponder ? ponderMove : chess::NoMove};
        writeOutput(formatSearchReport(report, latent));
    }
    outcome.decidedNs = nowNs();
    joinHelpers(engine, helpers);
    return outcome;
}

void runSearch(SearchEngine& engine, SearchLimits limits) {
    searchPosition(engine, limits, true);
}

}  // namespace quillorn
