// What the four concept units of each perspective are trained to show, for
// one side of a position, each as a fraction in [0, 1]:
//   0 material: the side's material in pawns (pawn 1, knight 3.2, bishop 3.3,
//     rook 5, queen 9) over 40; the report shows it as 0..40 pawns;
//   1 king danger: enemy attacks on the side's king zone (king square and its
//     neighbours), weighted pawn 1, minor 2, rook 3, queen 5, plus 2 per
//     missing shield pawn in front of a castled king, over 24;
//   2 passed pawns: the sum over the side's passed pawns of (ranks advanced)
//     squared, over 36 (one pawn on the seventh rank is 25);
//   3 mobility: squares attacked by the side's knights, bishops, rooks and
//     queens that are not its own pieces, over 60.
#pragma once

#include <array>
#include <cstdint>

namespace quillorn::train {

using Mailbox = std::array<std::uint8_t, 64>;

std::array<float, 4> conceptTargets(const Mailbox& mailbox, std::uint64_t occupancy, int colour);

}  // namespace quillorn::train
