#include "support/random_games.h"

#include <random>

#include "chess/chess.h"
#include "engine/rules.h"

namespace quillorn::testing {

std::vector<selfplay::PackedPosition> randomGamePositions(int games, int plies,
                                                          std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<selfplay::PackedPosition> out;
    for (int g = 0; g < games; ++g) {
        chess::Board board;
        for (int ply = 0; ply < plies; ++ply) {
            chess::MoveList moves;
            generateLegalMoves(moves, board);
            if (moves.count == 0) break;
            selfplay::PackedPosition p = selfplay::packPosition(board, 0, ply, true);
            p.game = static_cast<std::uint32_t>(g);
            out.push_back(p);
            chess::makeMove(board, moves.move(static_cast<std::uint32_t>(rng() % moves.count)));
        }
    }
    return out;
}

}  // namespace quillorn::testing
