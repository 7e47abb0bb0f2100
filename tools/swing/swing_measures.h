// What a forecast of the swing (latent/swing_head.h) is measured by: the
// rank correlation with the swing that followed, against the plain rival of
// the captures on the board.
#pragma once

#include <span>

#include "chess/board.h"

namespace quillorn::swing {

// The captures the side to move has (en passant included): the plain rival
// a forecast of the swing has to beat.
int captureCount(const chess::Board& board);

// Pearson's correlation; 0 when either side does not vary or the sizes
// differ.
double pearson(std::span<const double> a, std::span<const double> b);

// Spearman's rank correlation (ties get their mean rank); 0 when either side
// does not vary or the sizes differ.
double spearman(std::span<const double> a, std::span<const double> b);

}  // namespace quillorn::swing
