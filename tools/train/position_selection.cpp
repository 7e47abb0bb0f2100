/*
 * Thins the quiet records of the files, read in order, and deals the chosen ones out to shards in
 * turn; two helpers give a record's FEN and the path for its game ids.
 */
#include "tools/train/position_selection.h"

#include "chess/fen.h"
#include "tools/selfplay/data_file.h"

namespace quillorn::train {

std::vector<selfplay::PackedPosition> selectPositions(
    const std::vector<std::filesystem::path>& files, const LabelSelection& selection) {
    std::vector<selfplay::PackedPosition> chosen;
    std::uint64_t quiet = 0;
    std::uint64_t taken = 0;
    for (const auto& path : files) {
        for (const selfplay::PackedPosition& p : selfplay::readRecords(path)) {
            // Only quiet records advance the count: every = 20 takes quiet records 0, 20, 40.
            if (!selfplay::isQuiet(p) || quiet++ % static_cast<std::uint64_t>(selection.every) != 0)
                continue;
            // The limit counts picks of all shards: 100 over 4 shards leaves 25 each.
            if (selection.limit != 0 && taken == selection.limit) return chosen;
            if (taken++ % static_cast<std::uint64_t>(selection.shardCount) ==
                static_cast<std::uint64_t>(selection.shardIndex)) {
                chosen.push_back(p);
            }
        }
    }
    return chosen;
}

std::string fenOfRecord(const selfplay::PackedPosition& p) {
    return chess::fenPlacement(selfplay::unpackMailbox(p)) +
           (selfplay::sideToMoveOf(p) == 0 ? " w - - 0 1" : " b - - 0 1");
}

std::string gamesPathOf(const std::string& fenPath) {
    const std::filesystem::path path(fenPath);
    // Only the last extension is replaced.
    return (path.parent_path() / path.stem()).string() + ".games";
}

}  // namespace quillorn::train
