/*
 * Stores self-play games as raw fixed-size records and recovers the file after an interruption.
 * For a resumed run, resumeDataFile comes first, then openWriter, writeGame from any number of
 * threads, and closeWriter once they are done. Recovery relies on each game's records being
 * adjacent, which the writer's lock ensures.
 */
#include "tools/selfplay/data_file.h"

#include <fstream>
#include <stdexcept>

namespace quillorn::selfplay {

std::vector<PackedPosition> readRecords(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    const auto bytes = std::filesystem::file_size(path);
    // Integer division leaves out a partial record at the end.
    std::vector<PackedPosition> records(bytes / sizeof(PackedPosition));
    in.read(reinterpret_cast<char*>(records.data()),
            static_cast<std::streamsize>(records.size() * sizeof(PackedPosition)));
    return records;
}

std::unordered_set<std::uint32_t> resumeDataFile(const std::filesystem::path& path) {
    std::unordered_set<std::uint32_t> done;
    if (!std::filesystem::exists(path)) return done;
    std::vector<PackedPosition> records = readRecords(path);
    std::size_t keep = records.size();
    if (keep > 0) {
        // Walks back over the last game's id: records of games 4, 4, 7, 7, 7 give keep = 2 and the
        // result {4}.
        const std::uint32_t last = records.back().game;
        while (keep > 0 && records[keep - 1].game == last) --keep;
    }
    for (std::size_t i = 0; i < keep; ++i) done.insert(records[i].game);
    // Cuts the dropped game and any partial record together, so appending starts on a record
    // boundary.
    std::filesystem::resize_file(path, keep * sizeof(PackedPosition));
    return done;
}

std::vector<PackedPosition> firstGameOf(const std::filesystem::path& path) {
    std::vector<PackedPosition> game;
    std::ifstream in(path, std::ios::binary);
    // A missing file or a partial record fails the read and ends the loop.
    for (PackedPosition p; in.read(reinterpret_cast<char*>(&p), sizeof p);) {
        if (!game.empty() && p.game != game.front().game) break;
        game.push_back(p);
    }
    return game;
}

void openWriter(DataWriter& writer, const std::filesystem::path& path) {
    writer.file = std::fopen(path.c_str(), "ab");
    if (writer.file == nullptr) throw std::runtime_error("cannot write " + path.string());
}

void writeGame(DataWriter& writer, std::span<const PackedPosition> records) {
    // Held for the whole game so that threads cannot interleave their records; it also guards
    // `positions` between writers.
    const std::lock_guard guard(writer.lock);
    std::fwrite(records.data(), sizeof(PackedPosition), records.size(), writer.file);
    std::fflush(writer.file);
    writer.positions += records.size();
}

void closeWriter(DataWriter& writer) {
    if (writer.file != nullptr) std::fclose(writer.file);
    // Clearing the pointer makes a second call harmless.
    writer.file = nullptr;
}

}  // namespace quillorn::selfplay
