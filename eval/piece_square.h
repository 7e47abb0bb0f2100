// Piece values and the middle-game / end-game piece-square tables, computed
// at compile time from a short formula per piece kind. Entries of black
// pieces are negated, so every sum over a board is from white's side.
#pragma once

#include <array>
#include <cstdint>

namespace quillorn {

// Indexed by piece kind: pawn, knight, bishop, rook, queen, king.
inline constexpr std::array<std::int32_t, 6> PieceValues = {100, 320, 330, 500, 900, 0};

using PieceSquareTableArray = std::array<std::array<std::array<std::int32_t, 64>, 12>, 2>;

constexpr std::int32_t placementBonus(int phase, int kind, int file, int relativeRank) {
    const auto dist = [](int v) { return v < 0 ? -v : v; };
    const int centrality = 14 - dist(2 * file - 7) - dist(2 * relativeRank - 7);
    switch (kind) {
        case 0:
            return 2 * relativeRank * relativeRank + centrality;
        case 1:
            return 5 * centrality;
        case 2:
            return 2 * centrality;
        case 3:
            return relativeRank == 6 ? 20 : 0;
        case 4:
            return 0;
        default:
            return phase == 0 ? -3 * centrality : 4 * centrality;
    }
}

constexpr PieceSquareTableArray buildPieceSquareTables() {
    PieceSquareTableArray tables{};
    for (int phase = 0; phase < 2; ++phase) {
        for (int piece = 0; piece < 12; ++piece) {
            const int kind = piece % 6;
            const bool white = piece < 6;
            for (int square = 0; square < 64; ++square) {
                const int rank = square / 8;
                const int relativeRank = white ? rank : 7 - rank;
                const std::int32_t entry =
                    PieceValues[kind] + placementBonus(phase, kind, square % 8, relativeRank);
                tables[phase][piece][square] = white ? entry : -entry;
            }
        }
    }
    return tables;
}

// [phase: 0 middle game, 1 end game][piece code][square]
inline constexpr PieceSquareTableArray PieceSquareTables = buildPieceSquareTables();

}  // namespace quillorn
