// Lines of arbitrary text given to the position command one after another,
// once with standard rules and once with chess960's.
// A rejected line must leave the previous position exactly as it was, with
// one of the four messages; an accepted one must give a sound position whose
// recorded moves replay legally back to its FEN.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "chess/chess.h"
#include "chess/side_to_move.h"
#include "engine/engine.h"
#include "tests/fuzz/board_invariants.h"
#include "uci/commands.h"

namespace {

constexpr int MaxLines = 8;

// What parseUciMove makes of each word of the line must agree with the
// generator on the position the line produced (or kept).
void checkWordsAsMoves(const chess::Board& board, const std::string& line) {
    chess::MoveList list;
    quillorn::generateLegalMoves(list, board);
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        const chess::Move move = chess::parseUciMove(board, word);
        if (move == chess::NoMove) continue;
        bool generated = false;
        for (std::uint32_t i = 0; i < list.count; ++i) generated |= list.move(i) == move;
        quillorn::fuzz::require(quillorn::isLegal(board, move) == generated,
                                "isLegal of a parsed word agrees with generation", &board);
    }
}

// The lines of one input, read by the rules of standard chess or chess960.
void runLines(const std::string& text, bool chess960) {
    static const auto engine = std::make_unique<quillorn::Engine>();
    engine->board = chess::Board();
    engine->chess960 = chess960;

    std::istringstream input(text);
    std::string line;
    for (int n = 0; n < MaxLines && std::getline(input, line); ++n) {
        const chess::Board before = engine->board;
        std::istringstream args(line);
        try {
            quillorn::positionCommand(*engine, args);
        } catch (const std::invalid_argument& e) {
            const std::string_view message = e.what();
            quillorn::fuzz::require(message == "bad FEN" || message == "bad move" ||
                                        message == "position needs startpos or fen" ||
                                        message.starts_with("position: expected moves, got "),
                                    "a rejected position line says bad FEN, bad move or what "
                                    "it needs");
            quillorn::fuzz::require(quillorn::fuzz::sameBoard(engine->board, before),
                                    "a rejected position line keeps the previous position",
                                    &before);
            checkWordsAsMoves(engine->board, line);
            continue;
        }
        quillorn::fuzz::requireSoundPosition(engine->board);
        quillorn::fuzz::requireConsistentHistory(engine->board);
        quillorn::fuzz::requirePerftTwoAgrees(engine->board);
        checkWordsAsMoves(engine->board, line);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    runLines(text, false);
    runLines(text, true);
    return 0;
}
