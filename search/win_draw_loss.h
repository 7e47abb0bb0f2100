// UCI_ShowWDL: a score turned into the chances of a win, a draw and a loss,
// by a model fitted to self-play games (nets/README.md, Win/draw/loss model):
//
//   win  = 1 / (1 + exp(-(score - a) / b))
//   loss = 1 / (1 + exp(-(-score - a) / b))
//   draw = 1 - win - loss
//
// where a and b depend on the material on the board: with less material a
// score of the same size is more often a draw.
#pragma once

#include "chess/board.h"

namespace quillorn {

struct WinDrawLoss {
    int win = 0;  // per mille; the three sum to 1000
    int draw = 0;
    int loss = 0;
};

// Pawns 1, knights and bishops 3, rooks 5, queens 9, both sides, at most 78.
int materialCount(const chess::Board& board);

// The side to move's chances at this score (centipawns, or a mate or table
// score, which is a sure result).
WinDrawLoss winDrawLoss(int score, int material);

}  // namespace quillorn
