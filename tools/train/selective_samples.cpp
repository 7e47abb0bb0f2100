/*
 * Loads self-play records and reduces them to training and validation positions. Files are checked
 * folder by folder before their records are collected; then repeats among the quiet ones are
 * dropped and the rest split by game. Repeats are sought over all files together, in the order of
 * the file list, so that order can decide which copy stays and which side of the split it falls
 * on.
 */
#include "tools/train/selective_samples.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "chess/types.h"
#include "tools/selfplay/data_file.h"
#include "tools/selfplay/shard_check.h"
#include "tools/train/eval_samples.h"

namespace quillorn::train {

selfplay::PackedPosition mirroredFiles(const selfplay::PackedPosition& p) {
    const auto mailbox = selfplay::unpackMailbox(p);
    // The copy carries over the fields that are not rebuilt below, such as game.
    selfplay::PackedPosition m = p;
    m.occupancy = 0;
    std::fill(std::begin(m.pieces), std::end(m.pieces), std::uint8_t{0});
    int index = 0;
    // Walking the new squares upward writes the pieces in occupancy order, as the packed form
    // needs. sq ^ 7 flips the file: square 1 reads square 6.
    for (int sq = 0; sq < 64; ++sq) {
        const std::uint8_t piece = mailbox[static_cast<unsigned>(sq ^ 7)];
        if (piece == chess::NoPiece) continue;
        m.occupancy |= std::uint64_t{1} << sq;
        m.pieces[index / 2] |= static_cast<std::uint8_t>(piece << (4 * (index % 2)));
        ++index;
    }
    return m;
}

SelectiveData loadSelectiveData(const std::vector<std::filesystem::path>& files) {
    // Game ids are unique within a folder (one generation), not across folders.
    std::map<std::filesystem::path, std::vector<std::filesystem::path>> generations;
    for (const auto& path : files) generations[path.parent_path()].push_back(path);
    for (const auto& [folder, paths] : generations) selfplay::checkDataFiles(paths);

    SelectiveData data;
    std::vector<selfplay::PackedPosition> quiet;
    for (const auto& path : files) {
        const auto records = selfplay::readRecords(path);
        data.records += records.size();
        for (const auto& r : records) {
            if (selfplay::isQuiet(r)) quiet.push_back(r);
        }
    }
    const std::vector<bool> keep = firstOccurrences(quiet);
    // The training positions are compacted in place, so the records are held once.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < quiet.size(); ++i) {
        if (!keep[i]) {
            ++data.duplicates;
        } else if (isHeldOutGame(quiet[i].game)) {
            data.validation.push_back(quiet[i]);
        } else {
            // kept never exceeds i, so this never overwrites a record still to be read.
            quiet[kept++] = quiet[i];
        }
    }
    quiet.resize(kept);
    data.train = std::move(quiet);
    return data;
}

}  // namespace quillorn::train
