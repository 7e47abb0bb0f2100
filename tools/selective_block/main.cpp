// Writes a selective-network block with random weights:
// quillorn_random_selective_block <file> [--seed N].
#include <cstdio>
#include <fstream>

#include "tools/cli/command_line.h"
#include "tools/selective_block/random_block.h"

namespace {

const quillorn::cli::Usage RandomBlockUsage{
    "quillorn_random_selective_block",
    "Writes a block of the selective search's network with random weights from a\n"
    "seed (the same bytes for the same seed): the block a build embeds while no\n"
    "trained one exists. Its evaluation means nothing.",
    {{"file", "the block to write", true}},
    {{"seed", "N", "the generator's seed (default 1)"}}};

int run(const quillorn::cli::Arguments& args) {
    const std::string path = args.text("file", "");
    quillorn::cli::prepareOutputFile(path);
    // The whole block is built in memory before the output stream is opened.
    const auto block =
        quillorn::randomSelectiveBlock(static_cast<std::uint64_t>(args.integer("seed", 1, 0)));
    // Binary mode keeps the platform from translating newline bytes inside the weights; an
    // existing file is replaced, not appended to.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(block.data()),
              static_cast<std::streamsize>(block.size()));
    // One test covers both failures: a stream that did not open is already in a failed state, and
    // the write then does nothing.
    if (!out) {
        std::fprintf(stderr, "quillorn_random_selective_block: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// The value run returns, 0 or 1, is handed to runProgram with the usage text.
int main(int argc, char** argv) {
    return quillorn::cli::runProgram(RandomBlockUsage, argc, argv, 1, run);
}
