#include "search/win_draw_loss.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "search/node_search.h"
#include "search/tablebase.h"

namespace quillorn {
namespace {

// Fitted by tools/dev/fit_wdl.py to 3.66 M positions of the self-play
// generation iter6 (10,000 nodes a move).
constexpr double DrawWidth = 410.03;       // a at no material
constexpr double DrawWidthSlope = -4.077;  // per point of material
constexpr double Spread = 124.19;          // b at no material
constexpr double SpreadSlope = 1.849;

double logistic(double x) {
    return 1.0 / (1.0 + std::exp(-x));
}

}  // namespace

int materialCount(const chess::Board& board) {
    const int total = std::popcount(board.pieces[chess::Pawn]) +
                      3 * std::popcount(board.pieces[chess::Knight] | board.pieces[chess::Bishop]) +
                      5 * std::popcount(board.pieces[chess::Rook]) +
                      9 * std::popcount(board.pieces[chess::Queen]);
    return std::min(total, 78);
}

WinDrawLoss winDrawLoss(int score, int material) {
    if (score >= TablebaseWin - MaxPly) return {1000, 0, 0};
    if (score <= MaxPly - TablebaseWin) return {0, 0, 1000};
    const int m = std::clamp(material, 0, 78);
    const double a = DrawWidth + DrawWidthSlope * m;
    const double b = Spread + SpreadSlope * m;
    const int win = static_cast<int>(std::lround(1000 * logistic((score - a) / b)));
    const int loss = static_cast<int>(std::lround(1000 * logistic((-score - a) / b)));
    return {win, 1000 - win - loss, loss};
}

}  // namespace quillorn
