#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include "chess/chess.h"
#include "chess/side_to_move.h"
#include "search/time_manager.h"
#include "uci/commands.h"

namespace quillorn {
namespace {

constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();

// The number after the go word `key`: the next word, a sign and decimal
// digits and nothing else, saturating rather than failing beyond 64 bits (a
// correspondence clock beyond any integer type is still a very long clock).
// Anything else refuses the whole line.
std::int64_t readNumber(std::istream& args, const std::string& key) {
    std::string word;
    std::int64_t value = 0;
    if (!(args >> word) || !parseSaturatingInt(word, value)) {
        throw std::invalid_argument("go: " + key + " needs a number");
    }
    return value;
}

std::int64_t saturate32(std::int64_t v) {
    return std::clamp(v, Int32Min, Int32Max);
}

// The go words that take a number.
constexpr std::array<std::string_view, 9> NumberWords = {
    "wtime", "btime", "winc", "binc", "movestogo", "depth", "nodes", "mate", "movetime"};

bool takesNumber(const std::string& word) {
    return std::find(NumberWords.begin(), NumberWords.end(), word) != NumberWords.end();
}

bool isGoWord(const std::string& word) {
    return takesNumber(word) || word == "infinite" || word == "ponder" || word == "searchmoves";
}

// The legal moves among the words after "searchmoves", up to the next go
// word, which is returned (an empty word at the end of the line). Words that
// are not legal moves are ignored, so junk in the list loses no limit.
std::string readSearchMoves(std::istream& args, const chess::Board& board, chess::MoveList& moves) {
    std::string word;
    while (args >> word) {
        if (isGoWord(word)) return word;
        const chess::Move move = chess::parseUciMove(board, word);
        if (move == chess::NoMove || !isLegal(board, move)) continue;
        if (std::find(moves.moves, moves.moves + moves.count, move) == moves.moves + moves.count) {
            moves.push(move);
        }
    }
    return "";
}

}  // namespace

SearchLimits parseGoLimits(std::istream& args, const chess::Board& board, int moveOverheadMs) {
    const bool white = board.sideToMove == chess::White;
    const std::string timeWord = white ? "wtime" : "btime";
    const std::string incWord = white ? "winc" : "binc";
    SearchLimits limits;
    GoClock clock;
    // Clock words seen, and whether a limit other than a clock was given.
    bool clockWords = false, otherLimit = false;

    std::string word;
    while (!word.empty() || args >> word) {
        if (word == "infinite") {
            // No limit after it is read; a GUI may still name the root moves.
            limits.infinite = true;
            while (!word.empty() || args >> word) {
                word =
                    word == "searchmoves" ? readSearchMoves(args, board, limits.searchMoves) : "";
            }
            break;
        }
        if (word == "ponder") {
            limits.ponder = true;
            word.clear();
            continue;
        }
        if (word == "searchmoves") {
            word = readSearchMoves(args, board, limits.searchMoves);
            continue;
        }
        if (!takesNumber(word)) throw std::invalid_argument("go: " + word + " is not a go word");
        const std::int64_t v = readNumber(args, word);
        const std::int64_t v32 = saturate32(v);
        const bool clockWord = word == "wtime" || word == "btime" || word == "winc" ||
                               word == "binc" || word == "movestogo";
        clockWords |= clockWord;
        otherLimit |= !clockWord;
        if (word == "movetime") {
            clock.moveTimeGiven = true;
            clock.moveTime = v32;
        } else if (word == incWord) {
            clock.increment = v32;
        } else if (word == "depth") {
            limits.depthLimit = static_cast<std::int32_t>(std::clamp<std::int64_t>(v32, 1, 64));
        } else if (word == "nodes") {
            limits.nodeLimit = static_cast<std::uint64_t>(std::max<std::int64_t>(v, 1));
        } else if (word == timeWord) {
            clock.remaining = std::max<std::int64_t>(v32, 1);
        } else if (word == "movestogo") {
            clock.movesToGo = std::max<std::int64_t>(v32, 0);
        } else if (word == "mate") {
            limits.mateMoves = static_cast<std::int32_t>(std::max<std::int64_t>(v32, 0));
        }
        word.clear();
    }
    // Without the mover's clock the clock words set no limit at all: a search
    // that would run until stop is not what such a line asks for.
    if (clockWords && clock.remaining == 0 && !otherLimit && !limits.infinite) {
        throw std::invalid_argument("go: no " + timeWord + " for the side to move");
    }

    setTimeBudget(limits, clock, moveOverheadMs);
    return limits;
}
}  // namespace quillorn
