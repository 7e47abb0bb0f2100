// quillorn_volatility: labels quiet self-play positions with the score of
// every iteration of a full-window search, for training a latent that knows
// how much the score moves. Re-running the same command continues its
// output; --shard i/n splits the positions among processes.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "eval/weights.h"
#include "experiments/forecast/volatility_label.h"
#include "tools/cli/command_line.h"
#include "tools/selfplay/block_file.h"
#include "tools/selfplay/shard_check.h"

namespace {

using namespace quillorn;
using namespace quillorn::train;

// The defaults told here (9, 20, all, 0/1) and the depth limit of 16 are written again, or bounded
// by MaxLabelDepth, where run reads the options, so a change on one side needs the other.
const cli::Usage VolatilityUsage{
    "quillorn_volatility",
    "Searches every K-th quiet position of self-play data files from cleared tables,\n"
    "depth 1 to D with the full window each time, and writes each position with the\n"
    "score of every depth. Run again with the same options, it continues --out.",
    {},
    {{"data", "FILE|FOLDER[,...]", "self-play data files; a folder gives its shard-*.bin", true},
     {"out", "FILE", "label file; its folder is created", true},
     {"model", "FILE", "evaluation block (default: the built-in one)"},
     {"depth", "D", "last depth, 1..16 (default 9)"},
     {"every", "K", "every K-th quiet position (default 20)"},
     {"limit", "N", "at most N positions over all shards (default: all)"},
     {"shard", "I/N", "label the positions I, I + N, I + 2N, ... of the selection (default 0/1)"}}};

// Every failure, a missing slash included, is thrown inside the try and leaves as a UsageError
// that quotes the whole text. stoi stops quietly at the first character that is no digit, so
// `used` must equal the length of each part: "1x/4" has its slash at 2 but uses 1 character, and
// is refused.
void parseShard(const std::string& text, LabelSelection& selection) {
    const auto slash = text.find('/');
    std::size_t used = 0;
    try {
        if (slash == std::string::npos) throw std::invalid_argument(text);
        selection.shardIndex = std::stoi(text.substr(0, slash), &used);
        if (used != slash) throw std::invalid_argument(text);
        selection.shardCount = std::stoi(text.substr(slash + 1), &used);
        if (used != text.size() - slash - 1) throw std::invalid_argument(text);
    } catch (const std::exception&) {
        throw cli::UsageError("--shard takes I/N, not '" + text + "'");
    }
    // Shards count from 0, so 3/4 is the last of four and 4/4 is refused.
    if (selection.shardCount < 1 || selection.shardIndex < 0 ||
        selection.shardIndex >= selection.shardCount) {
        throw cli::UsageError("--shard needs 0 <= I < N, not '" + text + "'");
    }
}

// The rate counts only this run's positions, while the time left covers all that remain. With 300
// positions from before, 350 of 1000 done and 25 seconds gone, the rate is 50 / 25 = 2 per second
// and 650 / 2 = 325 seconds remain. A rate of 0 prints an eta of 0 instead of dividing by it.
void printProgress(std::size_t done, std::size_t total, std::size_t thisRun, std::uint64_t nodes,
                   double seconds) {
    const double rate = seconds > 0 ? static_cast<double>(thisRun) / seconds : 0.0;
    const double eta = rate > 0 ? static_cast<double>(total - done) / rate : 0.0;
    std::fprintf(
        stderr, "positions %zu/%zu  %.2f pos/s  %.0f nodes/s  elapsed %.0f s  eta %.0f s\n", done,
        total, rate, seconds > 0 ? static_cast<double>(nodes) / seconds : 0.0, seconds, eta);
}

int run(const cli::Arguments& args) {
    const std::string out = args.text("out", "");
    const int depth = static_cast<int>(args.integer("depth", 9, 1, MaxLabelDepth));
    LabelSelection selection;
    selection.every = static_cast<int>(args.integer("every", 20, 1, 1 << 30));
    selection.limit = static_cast<std::uint64_t>(args.integer("limit", 0, 0));
    parseShard(args.text("shard", "0/1"), selection);
    cli::prepareOutputFile(out);

    loadWeights();
    // The built-in weights are copied so that, with or without --model, one vector is both
    // installed and hashed into the header below.
    std::vector<float> model(modelWeights(), modelWeights() + ModelFloats);
    if (args.has("model")) model = selfplay::readBlock(args.text("model", ""), ModelFloats);
    selfplay::installModel(model);

    const auto positions = selectPositions(selfplay::dataFilesOf(args.text("data", "")), selection);
    const auto header = makeVolatilityHeader(depth, selection.every, selection.shardIndex,
                                             selection.shardCount, blockHash(model));
    const auto done = resumeVolatilityFile(out, header);
    // This has to come before the comparison, which indexes `positions` by the records already
    // written.
    if (done.size() > positions.size()) {
        throw std::runtime_error(out + " holds more positions than --limit and the data give");
    }
    for (std::size_t i = 0; i < done.size(); ++i) {
        // Record i must be position i byte for byte, because labelling goes on at index
        // done.size() and relies on everything before it being the same selection in the same
        // order.
        if (std::memcmp(&done[i].position, &positions[i], sizeof positions[i]) != 0) {
            throw std::runtime_error(out + " holds other positions (from record " +
                                     std::to_string(i) + "): other data files?");
        }
    }

    auto engine = std::make_unique<Engine>();
    resizeTable(engine->table, DefaultTableEntries);
    // The clock starts after loading and resuming, so the printed rates are those of the searches.
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::uint64_t nodes = 0;
    double lastReport = 0;
    VolatilityRecord record;
    for (std::size_t i = done.size(); i < positions.size(); ++i) {
        nodes += labelPosition(*engine, positions[i], depth, record);
        // Each record is appended as soon as its position is searched, so a run that is stopped
        // leaves its finished positions for the next one to resume from.
        appendVolatilityRecord(out, record);
        // The time is looked at only between positions, so reports come at least 5 seconds apart
        // and later when a search is long.
        if (elapsed() - lastReport >= 5) {
            lastReport = elapsed();
            printProgress(i + 1, positions.size(), i + 1 - done.size(), nodes, lastReport);
        }
    }
    // When nothing was left to label, this run's count is 0 and so is the rate.
    printProgress(positions.size(), positions.size(), positions.size() - done.size(), nodes,
                  elapsed());
    std::printf("labelled %zu positions (%zu before this run) to depth %d in %s\n",
                positions.size(), done.size(), depth, out.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return cli::runProgram(VolatilityUsage, argc, argv, 1, run);
}
