// The arbiter of one game: the position after every move, legality of the
// engines' moves and the rules that end a game on the board.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chess/board.h"

namespace match {

enum class Outcome { WhiteWins, BlackWins, Draw };

struct Verdict {
    Outcome outcome = Outcome::Draw;
    std::string reason;
};

struct Opening {
    std::string fen;
    std::vector<std::string> moves;  // UCI moves played from fen before the engines take over
};

struct Referee {
    chess::Board board;
    std::vector<std::uint64_t> keys;  // key of every position since the game's start
};

// Sets up the starting position; false when the FEN is not usable.
bool resetReferee(Referee& referee, const std::string& fen);

struct PlayedMove {
    std::string uci;  // as the kit prints it, which is what the engines are sent
    std::string san;
};

// Plays a move given as UCI text; nothing when it is not legal here.
std::optional<PlayedMove> playMove(Referee& referee, std::string_view text);

// Mate, stalemate, threefold repetition, the fifty-move rule or dead material.
std::optional<Verdict> ruleVerdict(const Referee& referee);

bool whiteToMove(const Referee& referee);

}  // namespace match
