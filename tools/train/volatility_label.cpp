/*
 * Picks quiet positions from data files and searches each one depth by depth to record how its
 * score moves. selectPositions thins and shards the records in file order, so processes given the
 * same files and settings, differing only in shardIndex, take disjoint parts. labelPosition passes
 * a record to the engine as FEN through the UCI command handlers, then calls the node search
 * directly for each depth. The engine is reused between calls, so its state is reset every time.
 */
#include "tools/train/volatility_label.h"

#include <algorithm>
#include <sstream>

#include "search/driver.h"
#include "search/node_search.h"
#include "tools/selfplay/data_file.h"
#include "uci/commands.h"

namespace quillorn::train {

std::vector<selfplay::PackedPosition> selectPositions(
    const std::vector<std::filesystem::path>& files, const LabelSelection& selection) {
    std::vector<selfplay::PackedPosition> chosen;
    std::uint64_t quiet = 0;
    std::uint64_t taken = 0;
    for (const auto& path : files) {
        for (const selfplay::PackedPosition& p : selfplay::readRecords(path)) {
            // The short circuit matters: quiet only counts quiet records. With every = 20, quiet
            // records 0, 20, 40 and so on pass.
            if (!selfplay::isQuiet(p) || quiet++ % static_cast<std::uint64_t>(selection.every) != 0)
                continue;
            // The limit is tested on the count over all shards, before this record is counted, so
            // every shard stops at the same place.
            if (selection.limit != 0 && taken == selection.limit) return chosen;
            // taken advances for other shards' records too. With every = 2 and two shards, quiet
            // records 0, 2, 4, 6 are numbered 0 to 3, and shard 1 keeps 2 and 6.
            if (taken++ % static_cast<std::uint64_t>(selection.shardCount) ==
                static_cast<std::uint64_t>(selection.shardIndex)) {
                chosen.push_back(p);
            }
        }
    }
    return chosen;
}

std::string fenOfRecord(const selfplay::PackedPosition& p) {
    // Indexed by piece number: 0 to 5 are white's pieces, 6 to 11 black's.
    constexpr const char* Letters = "PNBRQKpnbrqk";
    const auto mailbox = selfplay::unpackMailbox(p);
    std::string fen;
    // FEN lists the eighth rank first, while mailbox index 0 is a1.
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const int piece = mailbox[rank * 8 + file];
            if (piece == chess::NoPiece) {
                ++empty;
                continue;
            }
            if (empty > 0) fen += static_cast<char>('0' + empty);
            empty = 0;
            fen += Letters[piece];
        }
        // Writes the empty squares at the end of a rank, which no piece follows; a wholly empty
        // rank becomes 8.
        if (empty > 0) fen += static_cast<char>('0' + empty);
        if (rank > 0) fen += '/';
    }
    fen += selfplay::sideToMoveOf(p) == 0 ? " w - - 0 1" : " b - - 0 1";
    return fen;
}

std::uint64_t labelPosition(Engine& engine, const selfplay::PackedPosition& p, int depth,
                            VolatilityRecord& out) {
    std::istringstream command("fen " + fenOfRecord(p));
    positionCommand(engine, command);
    ucinewgameCommand(engine);
    // A stop flag left set by an earlier search could end this one at once.
    engine.stopFlag.store(false);
    resetForSearch(engine, SearchLimits{});
    ThreadState& thread = engine.mainThread;
    // searchNode is entered directly at ply 0, so the root's accumulator must match the board
    // beforehand.
    buildAccumulator(thread.accumulators[0], thread.board);

    out.position = p;
    // Depths that are not searched keep this mark, so a reader can tell them from real scores.
    std::fill(std::begin(out.scores), std::end(out.scores), UnfinishedScore);
    // Nothing is cleared between depths, so each iteration can use what the shallower ones left in
    // the tables. Depth d goes to index d - 1.
    for (int d = 1; d <= std::min(depth, MaxLabelDepth); ++d) {
        out.scores[d - 1] = static_cast<std::int16_t>(
            searchNode(thread, d, -ScoreInfinity, ScoreInfinity, 0, true));
    }
    return thread.counters.nodes;
}

}  // namespace quillorn::train
