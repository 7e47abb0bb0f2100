// Self-play data generator. Plays games in parallel threads, one Engine per
// thread, and appends their positions to a data file; an interrupted run is
// resumed by starting it again with the same options.
//
// A shard holds the games with ids first-game .. first-game + games - 1; a
// game depends only on the seed and its id, so shards of one seed with
// disjoint id ranges are disjoint and reproducible on any machine.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "eval/weights.h"
#include "search/tt.h"
#include "tools/cli/command_line.h"
#include "tools/selfplay/block_file.h"
#include "tools/selfplay/data_file.h"
#include "tools/selfplay/self_play_game.h"

namespace {

using namespace quillorn;
using namespace quillorn::selfplay;

const cli::Usage SelfPlayUsage{
    "quillorn_selfplay",
    "Plays games of the engine against itself and appends every position to a data\n"
    "file. Started again with the same options, an interrupted run resumes.",
    {},
    {{"out", "FILE", "data file to append to; its folder is created", true},
     {"games", "N", "games in the file when the run ends", true},
     {"first-game", "ID", "id of the file's first game (default 0)"},
     {"threads", "T", "games played at once (default 8)"},
     {"nodes", "N", "search nodes per move (default 5000)"},
     {"search", "NAME", "reference or selective (Selective Search; default reference)"},
     {"seed", "S", "game g uses a seed made from S and g (default 1)"},
     {"random-plies", "P", "random plies that open each game (default 8)"},
     {"model", "FILE", "evaluation block to play with (default: the built-in one)"},
     {"predictor", "FILE", "predictor block to play with (default: the built-in one)"}}};

void printProgress(int gamesDone, int gamesTotal, std::uint64_t positions, double seconds,
                   int gamesThisRun) {
    const double rate = seconds > 0 ? static_cast<double>(positions) / seconds : 0.0;
    const double gameRate = seconds > 0 ? gamesThisRun / seconds : 0.0;
    const double eta = gameRate > 0 ? (gamesTotal - gamesDone) / gameRate : 0.0;
    std::printf("games %d/%d  positions %llu  %.0f pos/s  elapsed %.0f s  eta %.0f s\n", gamesDone,
                gamesTotal, static_cast<unsigned long long>(positions), rate, seconds, eta);
    std::fflush(stdout);
}

// A game depends only on the settings, the blocks and its id: replaying the
// file's first game tells whether the file was made with these. A file of
// one game is not checked: resuming drops that game, which may be cut short.
void refuseOtherSettings(const std::filesystem::path& out, const GameSettings& settings) {
    const std::vector<PackedPosition> stored = firstGameOf(out);
    if (stored.empty() ||
        std::filesystem::file_size(out) < (stored.size() + 1) * sizeof(PackedPosition)) {
        return;
    }
    auto engine = std::make_unique<Engine>();
    resizeTable(engine->table, 1u << 18);
    const std::vector<PackedPosition> replayed = playGame(*engine, settings, stored.front().game);
    const bool same =
        replayed.size() == stored.size() &&
        std::memcmp(replayed.data(), stored.data(), stored.size() * sizeof(PackedPosition)) == 0;
    if (!same) {
        throw std::runtime_error(
            out.string() +
            " was written with other settings (seed, nodes, search, random plies, blocks or "
            "engine build): its first game plays differently; choose another --out");
    }
}

int run(const cli::Arguments& args) {
    const std::filesystem::path out = args.text("out", "");
    const int games = static_cast<int>(args.integer("games", 0, 1, 1 << 30));
    const int threads = static_cast<int>(args.integer("threads", 8, 1, 1024));
    const auto firstGame = static_cast<std::uint32_t>(args.integer("first-game", 0, 0, 1ll << 31));
    GameSettings settings;
    settings.nodesPerMove = static_cast<std::uint64_t>(args.integer("nodes", 5000, 1));
    settings.randomPlies = static_cast<int>(args.integer("random-plies", 8, 0, 1000));
    settings.seed = static_cast<std::uint64_t>(args.integer("seed", 1, 0));
    const std::string search = args.text("search", "reference");
    if (search != "reference" && search != "selective") {
        throw cli::UsageError("--search must be reference or selective, not '" + search + "'");
    }
    settings.selective = search == "selective";
    cli::prepareOutputFile(out);

    loadWeights();
    if (args.has("model")) installModel(readBlock(args.text("model", ""), ModelFloats));
    if (args.has("predictor")) {
        installPredictor(readBlock(args.text("predictor", ""), PredictorFloats));
    }

    refuseOtherSettings(out, settings);  // before resuming touches the file
    const auto done = resumeDataFile(out);
    DataWriter writer;
    openWriter(writer, out);
    std::atomic<int> nextGame{0};
    int alreadyDone = 0;
    for (const std::uint32_t id : done)
        alreadyDone += id - firstGame < static_cast<std::uint32_t>(games);
    std::atomic<int> finished{alreadyDone};
    std::atomic<int> finishedThisRun{0};

    std::vector<std::jthread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            auto engine = std::make_unique<Engine>();
            resizeTable(engine->table, 1u << 18);
            for (int id = nextGame++; id < games; id = nextGame++) {
                const auto gameId = firstGame + static_cast<std::uint32_t>(id);
                if (done.count(gameId) != 0) continue;
                const auto records = playGame(*engine, settings, gameId);
                writeGame(writer, records);
                ++finished;
                ++finishedThisRun;
            }
        });
    }

    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // Polls often so a short run ends promptly, reports every 5 s.
    for (double lastReport = 0; finished.load() < games;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (elapsed() - lastReport < 5) continue;
        lastReport = elapsed();
        printProgress(finished.load(), games, writer.positions, lastReport, finishedThisRun.load());
    }
    workers.clear();
    closeWriter(writer);
    printProgress(finished.load(), games, writer.positions, elapsed(), finishedThisRun.load());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return cli::runProgram(SelfPlayUsage, argc, argv, 1, run);
}
