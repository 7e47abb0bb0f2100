#include "tools/analyse/wording.h"

#include <sstream>

namespace analyse {

namespace {

std::string known(const pgn::PgnGame& game, const char* tag) {
    const std::string value = game.tag(tag);
    return value == "?" ? std::string() : value;
}

}  // namespace

std::string counted(long long n, const char* one, const char* many) {
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

std::string gameTitle(const pgn::PgnGame& game) {
    const std::string white = known(game, "White");
    const std::string black = known(game, "Black");
    if (!white.empty() || !black.empty()) {
        return (white.empty() ? "?" : white) + " – " + (black.empty() ? "?" : black);
    }
    return known(game, "Event");
}

std::pair<int, bool> moveOf(const std::string& fen) {
    std::istringstream fields(fen);
    std::string skip;
    std::string side;
    int number = 1;
    fields >> skip >> side >> skip >> skip >> skip >> number;
    return {number, side == "w"};
}

}  // namespace analyse
