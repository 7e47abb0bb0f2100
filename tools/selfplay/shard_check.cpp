#include "tools/selfplay/shard_check.h"

#include <algorithm>
#include <array>
#include <bit>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/selfplay/data_file.h"

namespace quillorn::selfplay {
namespace {

std::string at(const std::filesystem::path& path, std::uint64_t record) {
    return path.string() + ": offset " + std::to_string(record * sizeof(PackedPosition)) + ": ";
}

}  // namespace

std::vector<std::filesystem::path> dataFilesOf(const std::string& list) {
    std::vector<std::filesystem::path> paths;
    std::stringstream names(list);
    for (std::string name; std::getline(names, name, ',');) {
        if (name.empty()) continue;
        if (!std::filesystem::is_directory(name)) {
            paths.emplace_back(name);
            continue;
        }
        std::vector<std::filesystem::path> shards;
        for (const auto& entry : std::filesystem::directory_iterator(name)) {
            const std::string file = entry.path().filename().string();
            if (file.starts_with("shard-") && file.ends_with(".bin"))
                shards.push_back(entry.path());
        }
        if (shards.empty()) throw DataError(name + ": no shard-*.bin files");
        std::sort(shards.begin(), shards.end());
        paths.insert(paths.end(), shards.begin(), shards.end());
    }
    if (paths.empty()) throw DataError("no data files given");
    return paths;
}

std::string recordProblem(const PackedPosition& p) {
    const int count = std::popcount(p.occupancy);
    if (count < 2 || count > 32) return std::to_string(count) + " pieces";
    std::array<int, 12> pieces{};
    int index = 0;
    for (std::uint64_t rest = p.occupancy; rest != 0; rest &= rest - 1, ++index) {
        const int code = (p.pieces[index / 2] >> (4 * (index % 2))) & 15;
        if (code >= 12) return "piece code " + std::to_string(code);
        const int rank = std::countr_zero(rest) / 8;
        if (code % 6 == chess::Pawn && (rank == 0 || rank == 7)) return "pawn on a back rank";
        ++pieces[code];
    }
    for (; index < 32; ++index) {
        if (((p.pieces[index / 2] >> (4 * (index % 2))) & 15) != 0) return "stray piece code";
    }
    if (pieces[chess::King] != 1 || pieces[6 + chess::King] != 1) return "not one king a side";
    if (p.score < -ScoreCap || p.score > ScoreCap) return "score " + std::to_string(p.score);
    if ((p.info >> 14) != 0 || ((p.info >> 12) & 3) == 3) return "bad info bits";
    return {};
}

FileSummary checkDataFile(const std::filesystem::path& path) {
    if (!std::filesystem::is_regular_file(path)) throw DataError(path.string() + ": no such file");
    const auto bytes = std::filesystem::file_size(path);
    FileSummary summary;
    summary.path = path;
    summary.records = bytes / sizeof(PackedPosition);
    if (bytes % sizeof(PackedPosition) != 0) {
        throw DataError(at(path, summary.records) + "truncated record (" +
                        std::to_string(bytes % sizeof(PackedPosition)) + " bytes)");
    }
    const std::vector<PackedPosition> records = readRecords(path);
    std::map<std::uint32_t, std::uint64_t> seen;  // game id -> first record
    for (std::uint64_t i = 0; i < records.size(); ++i) {
        const PackedPosition& r = records[i];
        if (const std::string problem = recordProblem(r); !problem.empty()) {
            throw DataError(at(path, i) + problem);
        }
        summary.quiet += isQuiet(r);
        const bool continues = !summary.games.empty() && summary.games.back().game == r.game;
        if (!continues) {
            if (const auto [it, fresh] = seen.emplace(r.game, i); !fresh) {
                throw DataError(at(path, i) + "game " + std::to_string(r.game) +
                                " again (first at offset " +
                                std::to_string(it->second * sizeof(PackedPosition)) + ")");
            }
            summary.games.push_back({r.game, i, 1});
            continue;
        }
        const PackedPosition& prev = records[i - 1];
        if (plyOf(r) != plyOf(prev) + 1 || sideToMoveOf(r) == sideToMoveOf(prev)) {
            throw DataError(at(path, i) + "game " + std::to_string(r.game) + " skips from ply " +
                            std::to_string(plyOf(prev)) + " to " + std::to_string(plyOf(r)));
        }
        if (resultOf(r) != resultOf(prev)) {
            throw DataError(at(path, i) + "game " + std::to_string(r.game) + " changes its result");
        }
        ++summary.games.back().count;
    }
    return summary;
}

std::vector<FileSummary> checkDataFiles(const std::vector<std::filesystem::path>& paths) {
    std::vector<FileSummary> files;
    std::map<std::uint32_t, std::size_t> owner;  // game id -> file
    for (const auto& path : paths) {
        files.push_back(checkDataFile(path));
        for (const GameSpan& g : files.back().games) {
            if (const auto [it, fresh] = owner.emplace(g.game, files.size() - 1); !fresh) {
                throw DataError(at(path, g.first) + "game " + std::to_string(g.game) +
                                " is also in " + files[it->second].path.string());
            }
        }
    }
    return files;
}

void checkShardRange(const FileSummary& file, std::uint32_t shardGames) {
    const std::string name = file.path.filename().string();
    if (!name.starts_with("shard-") || !name.ends_with(".bin")) return;
    const std::uint64_t shard = std::stoull(name.substr(6, name.size() - 10));
    const std::uint64_t first = shard * shardGames;
    std::vector<bool> present(shardGames, false);
    for (const GameSpan& g : file.games) {
        if (g.game < first || g.game >= first + shardGames) {
            throw DataError(at(file.path, g.first) + "game " + std::to_string(g.game) +
                            " is outside the shard's games " + std::to_string(first) + ".." +
                            std::to_string(first + shardGames - 1));
        }
        present[g.game - first] = true;
    }
    const auto missing = std::find(present.begin(), present.end(), false);
    if (missing != present.end()) {
        throw DataError(file.path.string() + ": holds " + std::to_string(file.games.size()) +
                        " of " + std::to_string(shardGames) + " games; game " +
                        std::to_string(first + (missing - present.begin())) + " is missing");
    }
}

std::vector<PackedPosition> readCheckedRecords(const std::vector<std::filesystem::path>& paths) {
    std::map<std::filesystem::path, std::vector<std::filesystem::path>> generations;
    for (const auto& path : paths) generations[path.parent_path()].push_back(path);
    for (const auto& [folder, files] : generations) checkDataFiles(files);
    std::vector<PackedPosition> all;
    for (const auto& path : paths) {
        const auto part = readRecords(path);
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

void mergeDataFiles(const std::vector<FileSummary>& files, const std::filesystem::path& out) {
    struct Source {
        std::uint32_t game;
        std::size_t file;
        std::uint64_t first;
        std::uint32_t count;
    };
    std::vector<Source> order;
    for (std::size_t f = 0; f < files.size(); ++f) {
        for (const GameSpan& g : files[f].games) order.push_back({g.game, f, g.first, g.count});
    }
    std::sort(order.begin(), order.end(),
              [](const Source& a, const Source& b) { return a.game < b.game; });

    std::vector<std::ifstream> inputs;
    for (const FileSummary& f : files) inputs.emplace_back(f.path, std::ios::binary);
    const auto temporary = std::filesystem::path(out.string() + ".tmp");
    {
        std::ofstream output(temporary, std::ios::binary | std::ios::trunc);
        if (!output) throw DataError("cannot write " + temporary.string());
        std::vector<char> buffer;
        for (const Source& s : order) {
            buffer.resize(s.count * sizeof(PackedPosition));
            inputs[s.file].seekg(static_cast<std::streamoff>(s.first * sizeof(PackedPosition)));
            inputs[s.file].read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            if (!inputs[s.file]) throw DataError(files[s.file].path.string() + ": read failed");
            output.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        }
        if (!output.flush()) throw DataError("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, out);
}

}  // namespace quillorn::selfplay
