#include "tools/match/pgn.h"

#include <sstream>

#include "chess/board.h"

namespace match {

namespace {

// PGN movetext lines stay under 80 characters.
constexpr std::size_t LineLimit = 79;

}  // namespace

std::string resultText(Outcome outcome) {
    switch (outcome) {
        case Outcome::WhiteWins:
            return "1-0";
        case Outcome::BlackWins:
            return "0-1";
        case Outcome::Draw:
            break;
    }
    return "1/2-1/2";
}

std::string formatPgn(const GameRecord& game, int round, const std::string& date) {
    const std::string result = resultText(game.verdict.outcome);
    std::ostringstream out;
    out << "[Event \"quillorn_match\"]\n[Site \"?\"]\n[Date \"" << date << "\"]\n[Round \"" << round
        << "\"]\n[White \"" << game.whiteName << "\"]\n[Black \"" << game.blackName
        << "\"]\n[Result \"" << result << "\"]\n";
    if (game.fen != chess::StartFen) out << "[SetUp \"1\"]\n[FEN \"" << game.fen << "\"]\n";
    out << "[PlyCount \"" << game.sanMoves.size() << "\"]\n[Termination \"" << game.verdict.reason
        << "\"]\n\n";

    std::string line;
    const auto emit = [&](const std::string& token) {
        if (!line.empty() && line.size() + 1 + token.size() > LineLimit) {
            out << line << "\n";
            line.clear();
        }
        line += line.empty() ? token : " " + token;
    };
    std::istringstream fields(game.fen);
    std::string board, side, castling, ep;
    int halfmoves = 0;
    int moveNumber = 1;
    fields >> board >> side >> castling >> ep >> halfmoves >> moveNumber;
    bool white = side != "b";
    for (std::size_t i = 0; i < game.sanMoves.size(); ++i) {
        if (white) {
            emit(std::to_string(moveNumber) + ". " + game.sanMoves[i]);
        } else {
            emit(i == 0 ? std::to_string(moveNumber) + "... " + game.sanMoves[i]
                        : game.sanMoves[i]);
            ++moveNumber;
        }
        white = !white;
    }
    emit("{" + game.verdict.reason + "}");
    emit(result);
    out << line << "\n\n";
    return out.str();
}

}  // namespace match
