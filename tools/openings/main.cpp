// Writes balanced start positions for matches: random openings of the match
// tool's kind (random legal plies from the initial position, equal material,
// no position twice), each scored by a UCI engine at a fixed node count after
// `ucinewgame`, keeping those the engine scores within --max-score
// centipawns of even for the side to move.
//
//   quillorn_openings --engine CMD --count N --out FILE [--plies 8] [--seed 1]
//       [--nodes 100000] [--max-score 50] [--workers 1]
//
// Random plies alone often leave a piece hanging, so that both games of an
// opening go to the side that takes it; such pairs say nothing about the
// engines. The engine, its node count and the seed fix the file: every
// opening is scored from a cleared state, so the workers do not change it.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "chess/fen.h"
#include "tools/cli/command_line.h"
#include "tools/match/openings.h"
#include "tools/match/player.h"

namespace {

using namespace quillorn;

const cli::Usage OpeningsUsage{
    "quillorn_openings",
    "Writes a FEN file of balanced openings for quillorn_match --openings:\n"
    "random openings as the match tool makes them, kept when a UCI engine\n"
    "scores them within --max-score centipawns of even at --nodes nodes.",
    {},
    {{"engine", "CMD", "the UCI engine that scores the openings (run through /bin/sh)", true},
     {"count", "N", "openings to write", true},
     {"out", "FILE", "the FEN file; its folder is created", true},
     {"plies", "P", "random plies from the initial position (default 8)"},
     {"seed", "S", "seed of the random openings (default 1)"},
     {"nodes", "N", "nodes of each scoring search (default 100000)"},
     {"max-score", "CP", "largest |score| kept, side to move's view (default 50)"},
     {"candidates", "N", "random openings scored at most (default 20 x --count)"},
     {"workers", "W", "engines scoring at once (default 1)"}}};

// The position an opening leads to.
std::string fenAfter(const match::Opening& opening) {
    match::Referee referee;
    match::resetReferee(referee, opening.fen);
    for (const std::string& move : opening.moves) match::playMove(referee, move);
    return chess::toFen(referee.board);
}

// The score of one opening, side to move's view; nothing when the engine
// fails to answer.
std::optional<int> scoreOpening(match::Player& player, const match::Opening& opening,
                                const match::TimeControl& tc) {
    if (!match::beginGame(player, opening.fen, tc)) return std::nullopt;
    const match::MoveRequest request{opening.fen,
                                     opening.moves,
                                     tc,
                                     {},
                                     {},
                                     true,
                                     match::Clock::now() + std::chrono::minutes(2)};
    const match::MoveReply reply = match::requestMove(player, request);
    if (reply.status != match::MoveReply::Status::Move) return std::nullopt;
    return reply.scoreCp;
}

int run(const cli::Arguments& args) {
    const std::string out = args.text("out", "");
    cli::prepareOutputFile(out);
    const auto count = static_cast<int>(args.integer("count", 0, 1, 1'000'000));
    const auto plies = static_cast<int>(args.integer("plies", 8, 1, 40));
    const auto seed = static_cast<std::uint64_t>(args.integer("seed", 1, 0));
    const std::int64_t nodes = args.integer("nodes", 100'000, 1);
    const auto maxScore = static_cast<int>(args.integer("max-score", 50, 0, 10'000));
    const auto candidates =
        static_cast<int>(args.integer("candidates", 20LL * count, count, 20'000'000));
    const auto workers = static_cast<int>(args.integer("workers", 1, 1, 256));

    const std::vector<match::Opening> openings = match::randomOpenings(candidates, plies, seed);
    match::TimeControl tc;
    tc.kind = match::TimeControl::Kind::Nodes;
    tc.nodes = nodes;

    // Openings are handed out in order; each score lands in its own slot, so
    // the file lists the first `count` kept ones in candidate order.
    std::vector<std::optional<int>> scores(openings.size());
    std::atomic<std::size_t> nextIndex{0};
    std::atomic<int> kept{0};
    std::atomic<bool> failed{false};
    const auto work = [&] {
        match::Player player;
        player.spec.command = args.text("engine", "");
        if (!match::startPlayer(player)) {
            failed = true;
            return;
        }
        while (!failed && kept < count) {
            const std::size_t i = nextIndex++;
            if (i >= openings.size()) break;
            scores[i] = scoreOpening(player, openings[i], tc);
            if (!scores[i]) {
                failed = true;
                break;
            }
            if (std::abs(*scores[i]) > maxScore) continue;
            // The count this thread made is the one it reports: another
            // thread may have kept more since.
            if (const int k = ++kept; k % 100 == 0) {
                std::fprintf(stderr, "%d of %d kept after %zu scored\n", k, count, i + 1);
            }
        }
    };
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) threads.emplace_back(work);
    for (std::thread& t : threads) t.join();
    if (failed) throw std::runtime_error("the engine did not start or did not answer");

    std::ofstream file(out);
    file << "# Balanced openings: " << plies << " random plies from the initial position (seed "
         << seed << "), equal material, scored within " << maxScore << " cp of even at " << nodes
         << " nodes by " << args.text("engine", "") << ".\n"
         << "# For quillorn_match --openings; each is played twice with colours swapped.\n";
    int written = 0;
    std::size_t scored = 0;
    for (std::size_t i = 0; i < openings.size() && written < count; ++i) {
        if (!scores[i]) break;  // not reached: the openings before it were enough
        ++scored;
        if (std::abs(*scores[i]) > maxScore) continue;
        file << fenAfter(openings[i]) << "\n";
        ++written;
    }
    if (!file.flush()) throw std::runtime_error("cannot write " + out);
    std::printf("%d openings of %zu scored written to %s\n", written, scored, out.c_str());
    if (written < count) {
        std::fprintf(stderr, "only %d of the %d asked for within %d cp: raise --candidates\n",
                     written, count, maxScore);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return cli::runProgram(OpeningsUsage, argc, argv, 1, run);
}
