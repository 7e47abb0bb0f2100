#include "tools/match/referee.h"

#include "chess/draw_rules.h"
#include "chess/fen.h"
#include "chess/makemove.h"
#include "chess/notation.h"
#include "chess/side_to_move.h"
#include "tools/pgn/san.h"

namespace match {

namespace {

// Occurrences of the current position among those since the last capture or
// pawn move, the current one included. Only the same side to move can
// repeat, so every second key is compared.
int occurrences(const Referee& r) {
    const std::size_t last = r.keys.size() - 1;
    const std::size_t reach = std::min<std::size_t>(r.board.halfmoveClock, last);
    int seen = 1;
    for (std::size_t back = 2; back <= reach; back += 2) {
        if (r.keys[last - back] == r.keys[last]) ++seen;
    }
    return seen;
}

}  // namespace

bool resetReferee(Referee& referee, const std::string& fen) {
    if (!chess::setFen(referee.board, fen)) return false;
    referee.keys.assign(1, referee.board.key);
    return true;
}

std::optional<PlayedMove> playMove(Referee& referee, std::string_view text) {
    chess::Move m = chess::parseUciMove(referee.board, text);
    if (m == chess::NoMove || !quillorn::isLegal(referee.board, m)) {
        m = pgn::fromSan(referee.board, text);  // xboard engines may answer "O-O", "Nf3+"
    }
    if (m == chess::NoMove) return std::nullopt;
    PlayedMove played{chess::moveToUci(m, referee.board.chess960), pgn::toSan(referee.board, m)};
    chess::makeMove(referee.board, m);
    referee.keys.push_back(referee.board.key);
    return played;
}

std::optional<Verdict> ruleVerdict(const Referee& referee) {
    const chess::Board& b = referee.board;
    if (!quillorn::hasLegalMove(b)) {
        if (!quillorn::inCheck(b)) return Verdict{Outcome::Draw, "stalemate"};
        return b.sideToMove == chess::White ? Verdict{Outcome::BlackWins, "White is mated"}
                                            : Verdict{Outcome::WhiteWins, "Black is mated"};
    }
    if (occurrences(referee) >= 3) return Verdict{Outcome::Draw, "threefold repetition"};
    if (b.halfmoveClock >= 100) return Verdict{Outcome::Draw, "fifty-move rule"};
    if (chess::isInsufficientMaterial(b)) return Verdict{Outcome::Draw, "insufficient material"};
    return std::nullopt;
}

bool whiteToMove(const Referee& referee) {
    return referee.board.sideToMove == chess::White;
}

}  // namespace match
