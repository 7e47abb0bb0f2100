// Samples positions from the games of a PGN file, for measuring what the
// aspiration window costs on positions from real games, or quiet records of
// self-play data, with their game ids, for labelling the window's outcome on
// the evaluation's own training games.
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "chess/fen.h"
#include "chess/makemove.h"
#include "chess/side_to_move.h"
#include "tools/cli/command_line.h"
#include "tools/pgn/pgn_reader.h"
#include "tools/selfplay/shard_check.h"
#include "tools/train/position_selection.h"

namespace {

using quillorn::cli::Arguments;

const quillorn::cli::Usage SampleUsage{
    "quillorn_sample_positions",
    "Writes positions of the games in a PGN file, one FEN a line: from every game\n"
    "every --every-th position of the main line from a seeded random offset, each\n"
    "with a legal move, each position once. With --data instead, every --every-th\n"
    "quiet record of self-play files (counted over the files in order), and beside\n"
    "--out the game id of each line in the same name with .games for .fen.",
    {},
    {{"pgn", "FILE", "games to sample"},
     {"data", "FILE|DIR[,...]", "self-play data files instead of --pgn"},
     {"out", "FILE", "FEN file to write; its folder is created", true},
     {"every", "N", "plies between samples of a game (default 10), or quiet records of --data"},
     {"limit", "N", "with --data: at most N positions (default 0: all)"},
     {"seed", "S", "seed of the offsets (default 1)"}}};

// The --data mode. --seed is not read here, and --every has a far higher upper bound than in the
// PGN mode because it counts records across files, not plies of one game.
int sampleRecords(const Arguments& args) {
    quillorn::train::LabelSelection selection;
    selection.every = static_cast<int>(args.integer("every", 10, 1, 1 << 30));
    selection.limit = static_cast<std::uint64_t>(args.integer("limit", 0, 0));
    // Runs before the output files are opened, so data that cannot be read leaves earlier output
    // untouched.
    const auto records = quillorn::train::selectPositions(
        quillorn::selfplay::dataFilesOf(args.text("data", "")), selection);
    const std::string outPath = args.text("out", "");
    quillorn::cli::prepareOutputFile(outPath);
    std::ofstream fens(outPath);
    std::ofstream games(quillorn::train::gamesPathOf(outPath));
    if (!fens || !games) throw std::runtime_error("cannot write " + outPath);
    // Line n of the games file belongs to line n of the FEN file, so each record must write
    // exactly one line to both.
    for (const auto& record : records) {
        fens << quillorn::train::fenOfRecord(record) << "\n";
        games << record.game << "\n";
    }
    std::printf("%zu positions\n", records.size());
    return 0;
}

int run(const Arguments& args) {
    // Equal answers mean that both options were given or neither; exactly one is allowed.
    if (args.has("pgn") == args.has("data"))
        throw quillorn::cli::UsageError("give --pgn or --data");
    if (args.has("data")) return sampleRecords(args);
    const std::string pgnPath = args.text("pgn", "");
    const std::string outPath = args.text("out", "");
    const int every = static_cast<int>(args.integer("every", 10, 1, 1000));
    std::mt19937_64 rng(static_cast<std::uint64_t>(args.integer("seed", 1, 0)));
    quillorn::cli::prepareOutputFile(outPath);

    std::ifstream in(pgnPath);
    if (!in) throw std::runtime_error("cannot read " + pgnPath);
    const std::vector<pgn::PgnGame> games = pgn::readPgn(in);
    // Opened after the PGN has been read, because opening empties an existing file.
    std::ofstream out(outPath);
    if (!out) throw std::runtime_error("cannot write " + outPath);
    // Shared by all games, so an opening position that many games pass through is written once.
    // Its size is also the count of positions printed at the end.
    std::set<std::string> seen;
    for (const pgn::PgnGame& game : games) {
        // A game with an error is reported but still sampled over the moves it has; a start
        // position that setFen refuses skips the game, without drawing an offset.
        if (!game.error.empty()) std::fprintf(stderr, "%s\n", game.error.c_str());
        chess::Board board;
        if (!chess::setFen(board, game.startFen)) continue;
        // Drawn anew for each game, so the samples do not fall on the same plies everywhere. With
        // --every 10 and an offset of 3 they are plies 3, 13, 23; a game that ends before its
        // offset gives none.
        const std::size_t offset = std::uniform_int_distribution<int>(0, every - 1)(rng);
        // Runs one past the last move to include the final position, which is why the move at the
        // end of the loop needs its own bound.
        for (std::size_t ply = 0; ply <= game.moves.size(); ++ply) {
            // The comparison comes first because the numbers are unsigned and ply - offset would
            // wrap below the offset. The legal-move test leaves out mates and stalemates.
            if (ply >= offset && (ply - offset) % every == 0 && quillorn::hasLegalMove(board)) {
                const std::string fen = chess::toFen(board);
                if (seen.insert(fen).second) out << fen << "\n";
            }
            if (ply < game.moves.size()) chess::makeMove(board, game.moves[ply].move);
        }
    }
    std::printf("%zu games, %zu positions\n", games.size(), seen.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return quillorn::cli::runProgram(SampleUsage, argc, argv, 1, run);
}
