/*
 * Builds boards whose history has its capacity reserved before a position is parsed or copied in.
 */
#include "chess/board.h"

#include <algorithm>

namespace chess {

Board::Board(std::string_view text, bool chess960Flag) {
    history.reserve(HistoryCapacity);
    chess960 = chess960Flag ? 1 : 0;
    if (!setFen(text)) setFen(StartFen);
}

Board::Board(const Board& other) {
    // Vector assignment reuses storage that is already large enough, so this reserve has to
    // precede the copy.
    history.reserve(std::max(HistoryCapacity, other.history.size()));
    *this = other;
}

}  // namespace chess
