// quillorn_swing_check: how well the swing head finds the moments where a
// game turns. It analyses the games of a PGN file as quillorn_analyse does
// and, over the plies whose evaluation is balanced, ranks the head's
// forecast against the swing that followed: the largest change of white's
// expected score over the next SwingPlies plies. The number of captures the
// side to move has is ranked the same way, as the plain rival to beat.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "chess/fen.h"
#include "chess/makemove.h"
#include "eval/weights.h"
#include "latent/swing_head.h"
#include "tools/analyse/game_analysis.h"
#include "tools/cli/command_line.h"
#include "tools/pgn/pgn_reader.h"
#include "tools/selfplay/block_file.h"
#include "tools/swing/swing_measures.h"

namespace {

using namespace quillorn;

const cli::Usage SwingCheckUsage{
    "quillorn_swing_check",
    "Analyses the games of a PGN file (as quillorn_analyse) and prints, over the\n"
    "plies with |evaluation| <= --balanced, Spearman's correlation of the swing\n"
    "head's forecast with the largest change of white's expected score over the\n"
    "next four plies, and that of the side to move's number of captures.",
    {},
    {{"pgn", "FILE", "games to analyse", true},
     {"games", "N", "only the first N games"},
     {"depth", "N", "search every position to depth N, 1..64", true},
     {"threads", "N", "positions searched at once (default 1)"},
     {"search", "KIND", "selective (default) or reference"},
     {"balanced", "CP", "the plies counted: |evalCp| at most this (default 200)"},
     {"swing-head", "FILE[,...]", "heads to rank beside the built-in one"},
     {"per-ply", "FILE",
      "write 'game,ply,evalCp,expected,swing,captures,forecast...' per counted ply"}}};

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        if (!item.empty()) items.push_back(item);
    }
    return items;
}

int run(const cli::Arguments& args) {
    analyse::AnalysisSettings settings;
    settings.threads = static_cast<int>(args.integer("threads", 1, 1, 256));
    settings.limits.depthLimit = static_cast<std::int32_t>(args.integer("depth", 13, 1, 64));
    const std::string search = args.text("search", "selective");
    if (search != "selective" && search != "reference") {
        throw cli::UsageError("--search must be selective or reference, not " + search);
    }
    settings.selective = search == "selective";
    const int balanced = static_cast<int>(args.integer("balanced", 200, 0, 100000));
    std::vector<std::string> headNames = {"built-in"};
    std::vector<swing::SwingHead> heads = {*settings.swingHead};
    for (const std::string& path : splitList(args.text("swing-head", ""))) {
        heads.push_back(
            swing::swingHeadFromBlock(selfplay::readBlock(path, swing::SwingHeadFloats)));
        headNames.push_back(path);
    }
    std::ifstream in(args.text("pgn", ""));
    if (!in) throw std::runtime_error("cannot read " + args.text("pgn", ""));
    std::vector<pgn::PgnGame> games = pgn::readPgn(in);
    const auto limit = static_cast<std::size_t>(args.integer("games", 1 << 30, 1, 1 << 30));
    if (games.size() > limit) games.resize(limit);
    std::ofstream perPly;
    if (args.has("per-ply")) {
        cli::prepareOutputFile(args.text("per-ply", ""));
        perPly.open(args.text("per-ply", ""));
    }
    loadWeights();

    std::vector<double> swingSizes, captures;
    std::vector<std::vector<double>> forecasts(heads.size());
    for (const pgn::PgnGame& game : games) {
        const analyse::GameAnalysis analysis = analyse::analyseGame(game, settings);
        chess::Board board;
        board.chess960 = game.chess960 ? 1 : 0;
        if (!chess::setFen(board, game.startFen)) continue;
        const std::vector<analyse::PlyAnalysis>& plies = analysis.plies;
        for (std::size_t t = 0; t < plies.size(); ++t) {
            const analyse::PlyAnalysis& ply = plies[t];
            if (t + swing::SwingPlies < plies.size() && std::abs(ply.before.evalCp) <= balanced) {
                double swingSize = 0;
                for (int j = 1; j <= swing::SwingPlies; ++j) {
                    swingSize = std::max(
                        swingSize, std::abs(plies[t + j].expectedBefore - ply.expectedBefore));
                }
                swingSizes.push_back(swingSize);
                captures.push_back(swing::captureCount(board));
                for (std::size_t h = 0; h < heads.size(); ++h) {
                    forecasts[h].push_back(swing::forecastSwingCp(heads[h], board));
                }
                if (perPly.is_open()) {
                    perPly << game.number << ',' << t << ',' << ply.before.evalCp << ','
                           << ply.expectedBefore << ',' << swingSize << ',' << captures.back();
                    for (const auto& f : forecasts) perPly << ',' << f.back();
                    perPly << '\n';
                }
            }
            chess::makeMove(board, game.moves[t].move);
        }
        std::fprintf(stderr, "game %d: %zu plies, %zu counted so far\n", game.number, plies.size(),
                     swingSizes.size());
    }
    std::printf("games %zu, balanced plies %zu (|evalCp| <= %d, depth %d, %s search)\n",
                games.size(), swingSizes.size(), balanced, settings.limits.depthLimit,
                search.c_str());
    std::printf("captures: Spearman %.3f\n", swing::spearman(captures, swingSizes));
    for (std::size_t h = 0; h < heads.size(); ++h) {
        std::printf("swing head %s: Spearman %.3f\n", headNames[h].c_str(),
                    swing::spearman(forecasts[h], swingSizes));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return cli::runProgram(SwingCheckUsage, argc, argv, 1, run);
}
