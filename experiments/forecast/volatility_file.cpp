/*
 * Stores the labelled positions as raw bytes, a 32-byte header followed by 64-byte records, so
 * that a labelling run can be stopped and taken up again. A run builds its header, calls
 * resumeVolatilityFile once to create the file or to check and trim it, and then appends record by
 * record. Reading and resuming share readVolatilityFile, which ignores an incomplete record at the
 * end. Failures are thrown as std::runtime_error.
 */
#include "experiments/forecast/volatility_file.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace quillorn::train {
namespace {

// The terminator is spelled out to fill the eight bytes of VolatilityHeader::magic; writing and
// comparing both use sizeof Magic.
constexpr char Magic[8] = {'Q', 'V', 'O', 'L', 'A', 'T', '1', '\0'};

// Names the first setting that differs, for example "depth 4 (wanted 5)"; an empty string means
// that the headers agree. A field added to VolatilityHeader has to be compared here too, or files
// with different settings would be continued as one.
std::string settingDifference(const VolatilityHeader& stored, const VolatilityHeader& wanted) {
    const auto differ = [](const char* name, std::uint64_t a, std::uint64_t b) {
        return name + std::string(" ") + std::to_string(a) + " (wanted " + std::to_string(b) + ")";
    };
    if (stored.depth != wanted.depth) return differ("depth", stored.depth, wanted.depth);
    if (stored.every != wanted.every) return differ("every", stored.every, wanted.every);
    if (stored.shardIndex != wanted.shardIndex || stored.shardCount != wanted.shardCount) {
        return "shard " + std::to_string(stored.shardIndex) + "/" +
               std::to_string(stored.shardCount) + " (wanted " + std::to_string(wanted.shardIndex) +
               "/" + std::to_string(wanted.shardCount) + ")";
    }
    if (stored.modelHash != wanted.modelHash) return "another model block";
    return {};
}

}  // namespace

VolatilityHeader makeVolatilityHeader(int depth, int every, int shardIndex, int shardCount,
                                      std::uint64_t modelHash) {
    VolatilityHeader header{};
    std::memcpy(header.magic, Magic, sizeof Magic);
    header.depth = static_cast<std::uint32_t>(depth);
    header.every = static_cast<std::uint32_t>(every);
    header.shardIndex = static_cast<std::uint32_t>(shardIndex);
    header.shardCount = static_cast<std::uint32_t>(shardCount);
    header.modelHash = modelHash;
    return header;
}

std::uint64_t blockHash(const std::vector<float>& block) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
    for (std::size_t i = 0; i < block.size() * sizeof(float); ++i) {
        // The xor comes before the multiplication, and the product wraps modulo 2^64. Since bytes
        // are hashed and not values, 0.0f and -0.0f give different hashes.
        h = (h ^ bytes[i]) * 0x100000001B3ull;
    }
    return h;
}

VolatilityFile readVolatilityFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    VolatilityFile file{};
    in.read(reinterpret_cast<char*>(&file.header), sizeof file.header);
    if (!in || std::memcmp(file.header.magic, Magic, sizeof Magic) != 0) {
        throw std::runtime_error(path.string() + " is not a volatility label file");
    }
    // The integer division drops a torn record: a file of 164 bytes leaves 132 after the header,
    // which is two records.
    const auto bytes = std::filesystem::file_size(path) - sizeof(VolatilityHeader);
    file.records.resize(bytes / sizeof(VolatilityRecord));
    in.read(reinterpret_cast<char*>(file.records.data()),
            static_cast<std::streamsize>(file.records.size() * sizeof(VolatilityRecord)));
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return file;
}

std::vector<VolatilityRecord> resumeVolatilityFile(const std::filesystem::path& path,
                                                   const VolatilityHeader& header) {
    // An empty file counts as new: a run that ended before its header was written can be started
    // again.
    if (!std::filesystem::exists(path) || std::filesystem::file_size(path) == 0) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        if (!out) throw std::runtime_error("cannot write " + path.string());
        return {};
    }
    VolatilityFile file = readVolatilityFile(path);
    if (const std::string difference = settingDifference(file.header, header);
        !difference.empty()) {
        throw std::runtime_error(path.string() +
                                 " was labelled with other settings: " + difference);
    }
    // Without the cut, the next append would land behind the torn bytes and every later record
    // would be read shifted.
    std::filesystem::resize_file(
        path, sizeof(VolatilityHeader) + file.records.size() * sizeof(VolatilityRecord));
    return file.records;
}

void appendVolatilityRecord(const std::filesystem::path& path, const VolatilityRecord& record) {
    std::FILE* out = std::fopen(path.c_str(), "ab");
    if (out == nullptr) throw std::runtime_error("cannot write " + path.string());
    const bool written = std::fwrite(&record, sizeof record, 1, out) == 1;
    // fclose stands first so that the file is closed even after a failed write. It is checked as
    // well because buffered bytes may reach the disk only then.
    if (std::fclose(out) != 0 || !written)
        throw std::runtime_error("cannot write " + path.string());
}

}  // namespace quillorn::train
