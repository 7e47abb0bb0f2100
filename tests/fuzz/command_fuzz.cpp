// Whole command lines through the real command loop and its handlers, with
// searches cut to a few hundred nodes. The input is run in pieces that each
// start at a go line, so that after every piece the harness can check what
// the engine wrote: one legal bestmove per go, one readyok per isready, only
// lines the engine is meant to write; and that the position is sound and is
// changed only by a position command.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "chess/chess.h"
#include "chess/side_to_move.h"
#include "engine/engine.h"
#include "eval/weights.h"
#include "search/tt.h"
#include "tests/fuzz/board_invariants.h"
#include "tests/fuzz/captured_output.h"
#include "tests/fuzz/command_script.h"
#include "uci/command_loop.h"
#include "uci/commands.h"

namespace {

using quillorn::fuzz::require;

constexpr int MaxSearches = 6;
constexpr std::size_t TableEntries = 1 << 16;

constexpr std::string_view KnownLines[] = {
    "readyok",
    "uciok",
    "id name Quillorn 1.0",
    "",  // the board of `d` starts with an empty line
    "id author Quillorn contributors",
    "info string perft stopped",
};
constexpr std::string_view KnownPrefixes[] = {"bestmove ", "info depth ", "info string jepa ",
                                              "info string ERROR ", "perft ", "eval ",
                                              // the board, FEN and key `d` prints
                                              " +---", " | ", "   a   b", "Fen: ", "Key: "};

bool isKnownLine(std::string_view line) {
    for (const auto known : KnownLines) {
        if (line == known) return true;
    }
    static const std::string options = "\n" + quillorn::optionLines();
    if (options.find("\n" + std::string(line) + "\n") != std::string::npos) return true;
    for (const auto prefix : KnownPrefixes) {
        if (line.starts_with(prefix)) return true;
    }
    return false;
}

// A Hash of a thousand MiB or more would really be allocated (or, beyond the
// machine's memory, make the sanitizer's allocator abort): a limit of the
// harness, not a fault of the engine. A line that names hash and holds four
// digits in a row is left out, whatever form the rest of it takes.
bool asksForALargeTable(const std::string& line) {
    std::string lower = line;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("hash") == std::string::npos) return false;
    int digits = 0;
    for (const char c : lower) {
        digits = std::isdigit(static_cast<unsigned char>(c)) ? digits + 1 : 0;
        if (digits == 4) return true;
    }
    return false;
}

quillorn::Engine& freshEngine() {
    static const auto engine = [] {
        quillorn::loadWeights();
        return std::make_unique<quillorn::Engine>();
    }();
    // Every input starts from the default options, so that an input replays
    // alone exactly as it ran inside the whole corpus.
    engine->board = chess::Board();
    engine->options = quillorn::EngineOptions{};
    engine->chess960 = false;
    engine->selectiveSearch = false;
    quillorn::setThreadCount(*engine, 1);
    if (engine->table.slots.size() != TableEntries) {
        quillorn::resizeTable(engine->table, TableEntries);
    }
    quillorn::ucinewgameCommand(*engine);
    return *engine;
}

void checkBestmove(std::string_view text, const chess::Board& searched) {
    chess::MoveList list;
    quillorn::generateLegalMoves(list, searched);
    if (list.count == 0) {
        require(text == "0000", "bestmove 0000 exactly when there is no legal move", &searched);
        return;
    }
    // "bestmove M" or, with the Ponder option, "bestmove M ponder R".
    const std::size_t space = text.find(' ');
    const chess::Move move = chess::parseUciMove(searched, text.substr(0, space));
    require(move != chess::NoMove && quillorn::isLegal(searched, move), "bestmove is legal",
            &searched);
    if (space == std::string_view::npos) return;
    constexpr std::string_view PonderWord = " ponder ";
    require(text.substr(space, PonderWord.size()) == PonderWord, "only a ponder move follows",
            &searched);
    chess::Board after = searched;
    chess::makeMove(after, move);
    const chess::Move reply = chess::parseUciMove(after, text.substr(space + PonderWord.size()));
    require(reply != chess::NoMove && quillorn::isLegal(after, reply), "the ponder move is legal",
            &after);
}

// Runs one piece of the input through the loop and checks what it wrote.
void runPiece(quillorn::Engine& engine, quillorn::fuzz::CapturedOutput& output,
              const std::vector<std::string>& lines, bool startsWithGo) {
    const chess::Board before = engine.board;
    std::string script;
    int readyRequests = 0;
    int mayFail = 0;  // lines whose handler can report an error
    bool setsPosition = false;
    for (const auto& line : lines) {
        const std::string word = quillorn::fuzz::commandWord(line);
        readyRequests += word == "isready";
        mayFail += word == "position" || word == "setoption" || word == "ponderhit" ||
                   word == "perft" || word == "go" ||
                   (!word.empty() && !quillorn::isCommandWord(word));
        setsPosition |= word == "position";
        script += line + '\n';
    }

    std::istringstream input(script);
    quillorn::runCommandLoop(engine, input);

    std::istringstream written(output.take());
    std::string line;
    int bestmoves = 0;
    int readyAnswers = 0;
    int errors = 0;
    while (std::getline(written, line)) {
        require(isKnownLine(line), "the engine writes only lines it is meant to");
        readyAnswers += line == "readyok";
        errors += line.starts_with("info string ERROR ");
        if (line.starts_with("info depth ") || line.starts_with("info string jepa ")) {
            require(startsWithGo, "search output only from a search");
        }
        if (line.starts_with("bestmove ")) {
            ++bestmoves;
            checkBestmove(std::string_view(line).substr(9), before);
        }
    }
    require(bestmoves == (startsWithGo ? 1 : 0), "exactly one bestmove per go");
    require(readyAnswers == readyRequests, "exactly one readyok per isready");
    require(errors <= mayFail,
            "errors come only from position, setoption, ponderhit, perft, a refused go and "
            "unknown commands");

    quillorn::fuzz::requireSoundPosition(engine.board);
    quillorn::fuzz::requireConsistentHistory(engine.board);
    if (!setsPosition) {
        require(quillorn::fuzz::sameBoard(engine.board, before),
                "only a position command changes the position", &before);
    }
    require(!engine.table.slots.empty(), "the table keeps at least one entry");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static quillorn::fuzz::CapturedOutput output;
    quillorn::Engine& engine = freshEngine();
    output.take();

    const auto lines =
        quillorn::fuzz::commandLines(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> piece;
    bool pieceStartsWithGo = false;
    int searches = 0;
    for (const auto& line : lines) {
        if (asksForALargeTable(line)) continue;
        if (quillorn::fuzz::commandWord(line) == "go") {
            if (++searches > MaxSearches) continue;
            // The lines before it run first: whether a go is refused, and how
            // it is tamed, depends on the side to move of the position it
            // will search.
            if (!piece.empty() || pieceStartsWithGo) {
                runPiece(engine, output, piece, pieceStartsWithGo);
            }
            if (quillorn::fuzz::refusedGo(line, engine.board)) {
                // No search: a line like any other, with its error.
                piece = {line};
                pieceStartsWithGo = false;
                continue;
            }
            piece = {quillorn::fuzz::tameCommand(line, engine.board)};
            pieceStartsWithGo = true;
        } else {
            piece.push_back(quillorn::fuzz::tameCommand(line, engine.board));
        }
    }
    if (!piece.empty()) runPiece(engine, output, piece, pieceStartsWithGo);
    return 0;
}
