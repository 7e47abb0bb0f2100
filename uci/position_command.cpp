#include <stdexcept>
#include <string>

#include "chess/chess.h"
#include "chess/side_to_move.h"
#include "uci/commands.h"

namespace quillorn {

// Builds the new position on a scratch board so that a bad FEN or a bad move
// anywhere in the line leaves the engine's position untouched.
void positionCommand(Engine& engine, std::istream& args) {
    std::string word;
    args >> word;
    chess::Board scratch(chess::StartFen, engine.chess960);

    std::string token;
    if (word == "fen") {
        std::string fen;
        while (args >> token && token != "moves") fen += token + ' ';
        if (!chess::setFen(scratch, fen)) throw std::invalid_argument("bad FEN");
    } else if (word == "startpos") {
        // Moves after any other word would be dropped without a word.
        if (args >> token && token != "moves") {
            throw std::invalid_argument("position: expected moves, got " + token);
        }
    } else {
        throw std::invalid_argument("position needs startpos or fen");
    }

    while (args >> token) {
        const chess::Move move = chess::parseUciMove(scratch, token);
        if (move == chess::NoMove || !isLegal(scratch, move))
            throw std::invalid_argument("bad move");
        chess::makeMove(scratch, move);
    }
    engine.board = scratch;
}

}  // namespace quillorn
