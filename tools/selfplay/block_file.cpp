/*
 * Moves weight blocks between files, vectors and the engine's buffers. Files are raw floats
 * without a header, so the length is the one property checked, both on reading and before a block
 * is copied over a loaded buffer. Failures surface as std::runtime_error.
 */
#include "tools/selfplay/block_file.h"

#include <algorithm>
#include <bit>
#include <fstream>
#include <stdexcept>

#include "eval/weights.h"

namespace quillorn::selfplay {

static_assert(std::endian::native == std::endian::little, "blocks are little-endian floats");

std::vector<float> readBlock(const std::filesystem::path& path, std::size_t floats) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    std::vector<float> block(floats);
    in.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(floats * 4));
    // A short file fails the byte count; the peek catches one that is too long.
    if (static_cast<std::size_t>(in.gcount()) != floats * 4 || in.peek() != EOF) {
        throw std::runtime_error(path.string() + " is not a block of " + std::to_string(floats) +
                                 " floats");
    }
    return block;
}

void writeBlock(const std::filesystem::path& path, const std::vector<float>& floats) {
    // The temporary file sits beside the target, so the rename stays within one directory.
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        // The scope closes the stream, flushing it, before the file is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(floats.data()),
                  static_cast<std::streamsize>(floats.size() * 4));
        if (!out) throw std::runtime_error("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, path);
}

namespace {

void install(const std::unique_ptr<float[]>& buffer, const std::vector<float>& floats,
             std::size_t expected) {
    // The size must match exactly, as the copy below has no bound of its own.
    if (!buffer || floats.size() != expected) throw std::runtime_error("cannot install block");
    std::copy(floats.begin(), floats.end(), const_cast<float*>(alignedWeights(buffer.get())));
}

}  // namespace

// Overwrites the buffer in place, so no search may be reading it meanwhile.
void installModel(const std::vector<float>& floats) {
    install(modelBuffer, floats, ModelFloats);
}
void installPredictor(const std::vector<float>& floats) {
    install(predictorBuffer, floats, PredictorFloats);
}

}  // namespace quillorn::selfplay
