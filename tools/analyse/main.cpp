// quillorn_analyse: searches every position of the games in a PGN file and
// writes one self-contained HTML report with a board, charts and embedded
// JSON, and on request the games as annotated PGN.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "eval/weights.h"
#include "search/tablebase.h"
#include "tools/analyse/annotated_pgn.h"
#include "tools/analyse/game_analysis.h"
#include "tools/analyse/report_html.h"
#include "tools/analyse/wording.h"
#include "tools/cli/command_line.h"
#include "tools/pgn/pgn_reader.h"

namespace {

using quillorn::cli::Arguments;

// The default depths of the two searches. The selective search prunes and
// reduces far more, so its default goes three plies deeper (as the bench
// command's depths do): on 20 games against Ethereal 12 its depth 13 took
// 43 s and the reference search's depth 10 53 s, while its depth 10 (6 s)
// judged 234 moves to depth 13's 140.
constexpr int SelectiveDepth = 13;
constexpr int ReferenceDepth = 10;

const quillorn::cli::Usage AnalyseUsage{
    "quillorn_analyse",
    "Searches every position of every game in a PGN file and writes one\n"
    "self-contained HTML page: one game at a time (a selector and an index when\n"
    "the file holds several), a board with an evaluation bar and the engine's\n"
    "line, the moves with ?! ? ?? marks (click them, or step with the arrow\n"
    "keys), each player's accuracy and judged moves, white's expected score over\n"
    "the moves, and the network's concepts, drift and window folded away. A move\n"
    "is judged against the engine's best move in the same position (the played\n"
    "move searched alone with searchmoves), each position searched with the\n"
    "game's earlier moves as history. The data is embedded as JSON in\n"
    "<script type=\"application/json\" id=\"analysis\">. A bad move ends its game's\n"
    "analysis and is reported with game number and ply; the other games go on.\n"
    "Progress goes to standard error, a line per game.",
    {},
    {{"pgn", "FILE", "games to analyse", true},
     {"out", "FILE", "the HTML page to write; its folder is created", true},
     {"pgn-out", "FILE",
      "also write the games as PGN with [%eval] comments, ?! ? ?? and best moves"},
     {"depth", "N",
      "search every position to depth N, 1..64 (default 13 with the selective search, 10 with "
      "the reference search)"},
     {"movetime", "MS", "search every position for MS milliseconds instead of a depth"},
     {"threads", "N", "positions searched at once, one engine each (default 1)"},
     {"syzygy", "DIR",
      "Syzygy tables (folders separated by ':'): positions in them get the tables' result"},
     {"search", "KIND",
      "selective (the engine's Selective Search, default) or reference (the reference search)"}}};

// The stream is closed before it is tested, so a file that cannot be opened, a failed write and a
// failed final flush all end in the same exception, and the "wrote" line appears only when the
// whole text went out.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
    std::fprintf(stderr, "wrote %s\n", path.c_str());
}

// Options, tables, paths, the PGN and the weights are dealt with before the first search, so a
// wrong argument does not surface after a long run. The outputs are written only once every game
// is analysed; an exception during the searches therefore leaves no report.
int run(const Arguments& args) {
    // Asks whether the options were given, not for their values, because the depth has a default
    // and would otherwise always seem set.
    if (args.has("depth") && args.has("movetime")) {
        throw quillorn::cli::UsageError("--depth and --movetime exclude each other");
    }
    analyse::AnalysisSettings settings;
    // After the name come the default and the lowest and highest accepted value.
    settings.threads = static_cast<int>(args.integer("threads", 1, 1, 256));
    const std::string search = args.text("search", "selective");
    if (search != "selective" && search != "reference") {
        throw quillorn::cli::UsageError("--search must be selective or reference, not " + search);
    }
    settings.selective = search == "selective";
    std::string settingsText;
    if (args.has("movetime")) {
        // The upper bound is 24 hours in milliseconds, which fits a 32-bit integer, so the cast
        // below loses nothing. The default of 0 is never used, since this branch needs the option
        // to be present.
        const auto ms = args.integer("movetime", 0, 1, 86'400'000);
        settings.limits.timeBudgetMs = static_cast<std::int32_t>(ms);
        settingsText = std::to_string(ms) + " ms per position";
    } else {
        // The default depends on the kind of search, so settings.selective has to be set first:
        // "--search reference" without a depth gives 10 and the text "depth 10".
        const int depth = settings.selective ? SelectiveDepth : ReferenceDepth;
        settings.limits.depthLimit = static_cast<std::int32_t>(args.integer("depth", depth, 1, 64));
        settingsText = "depth " + std::to_string(settings.limits.depthLimit);
    }
    const std::string pgnPath = args.text("pgn", "");
    const std::string outPath = args.text("out", "");
    const std::string pgnOutPath = args.text("pgn-out", "");
    // With an error code is_directory returns false for a missing path instead of throwing, which
    // leaves that case to the "cannot read" check below. A folder needs its own test because some
    // platforms let a stream open one and fail only on reading.
    std::error_code error;
    if (std::filesystem::is_directory(pgnPath, error)) {
        throw std::runtime_error("--pgn " + pgnPath + " is a folder; give a PGN file");
    }
    if (args.has("syzygy")) {
        const std::string report =
            quillorn::loadTablebases(settings.tablebase, args.text("syzygy", ""));
        // No loaded pieces counts as failure and ends the run, rather than analysing without the
        // tables the user asked for. The report's first 12 characters are cut by length without
        // being compared, so it has to begin with "info string ".
        if (settings.tablebase.loadedPieces == 0) {
            throw std::runtime_error("--syzygy: " +
                                     report.substr(std::string_view("info string ").size()));
        }
        std::fprintf(stderr, "%s", report.substr(std::string_view("info string ").size()).c_str());
    }
    // The input is opened before either output path is prepared, so an unreadable PGN ends the run
    // before the outputs are touched.
    std::ifstream in(pgnPath);
    if (!in) throw std::runtime_error("cannot read " + pgnPath);
    quillorn::cli::prepareOutputFile(outPath);
    if (!pgnOutPath.empty()) quillorn::cli::prepareOutputFile(pgnOutPath);
    const std::vector<pgn::PgnGame> games = pgn::readPgn(in);
    if (games.empty()) throw std::runtime_error("no games in " + pgnPath);
    quillorn::loadWeights();

    std::vector<analyse::GameAnalysis> analyses;
    for (const pgn::PgnGame& game : games) {
        // A game with an error is reported but not skipped: it still goes to analyseGame, so
        // analyses keeps one entry per game, in the order of the file.
        if (!game.error.empty()) std::fprintf(stderr, "quillorn_analyse: %s\n", game.error.c_str());
        const auto start = std::chrono::steady_clock::now();
        analyses.push_back(analyse::analyseGame(game, settings));
        // This reference is valid only until the next push_back, which may move the elements.
        const analyse::GameAnalysis& analysis = analyses.back();
        // Indexed by the value of Judgement, None = 0 to Blunder = 3. Slot 0 collects the unjudged
        // moves and is not printed; a new enumerator needs a larger array.
        int judged[4] = {};
        for (const analyse::PlyAnalysis& p : analysis.plies)
            ++judged[static_cast<int>(p.judgement)];
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::string title = analyse::gameTitle(game);
        // The strings built in the arguments live until the call ends, so their c_str() pointers
        // stay valid while it prints.
        std::fprintf(
            stderr, "game %d/%zu: %s%s, %s, %s, %s, %.1f s\n", game.number, games.size(),
            title.empty() ? "" : (title + ", ").c_str(),
            analyse::counted(static_cast<long long>(analysis.plies.size()), "ply", "plies").c_str(),
            analyse::counted(judged[1], "inaccuracy", "inaccuracies").c_str(),
            analyse::counted(judged[2], "mistake", "mistakes").c_str(),
            analyse::counted(judged[3], "blunder", "blunders").c_str(), seconds);
    }
    // Turns "depth 13" into "depth 13, selective search", the wording shared by the page's note
    // and the annotated PGN.
    settingsText += ", " + search + " search";
    writeFile(outPath, analyse::reportHtml(analyses, settings, settingsText));
    if (!pgnOutPath.empty()) {
        std::string text;
        // The games are joined in order into one text, so the PGN file is opened once and holds
        // them all.
        for (const analyse::GameAnalysis& analysis : analyses) {
            text += analyse::annotatedPgn(analysis, "Quillorn, " + settingsText);
        }
        writeFile(pgnOutPath, text);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return quillorn::cli::runProgram(AnalyseUsage, argc, argv, 1, run);
}
