#include "tools/swing/swing_measures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "chess/movegen.h"

namespace quillorn::swing {

int captureCount(const chess::Board& board) {
    chess::MoveList moves;
    if (board.sideToMove == chess::White) {
        chess::generateTacticalMoves<chess::White>(moves, board);
    } else {
        chess::generateTacticalMoves<chess::Black>(moves, board);
    }
    int captures = 0;
    for (std::uint32_t i = 0; i < moves.count; ++i) {
        const chess::Move m = moves.move(i);
        // A capture that promotes is listed once per piece; count it once.
        if (chess::moveType(m) == chess::Promotion && chess::movePromo(m) != 3) continue;
        captures += chess::moveType(m) == chess::EnPassant ||
                    board.mailbox[chess::moveTo(m)] != chess::NoPiece;
    }
    return captures;
}

namespace {

std::vector<double> ranks(std::span<const double> v) {
    std::vector<std::size_t> order(v.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
    std::vector<double> rank(v.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
        const double mean = (static_cast<double>(i) + static_cast<double>(j)) / 2.0;
        for (std::size_t k = i; k <= j; ++k) rank[order[k]] = mean;
        i = j + 1;
    }
    return rank;
}

}  // namespace

double pearson(std::span<const double> a, std::span<const double> b) {
    if (a.size() != b.size() || a.empty()) return 0.0;
    const double n = static_cast<double>(a.size());
    const double ma = std::accumulate(a.begin(), a.end(), 0.0) / n;
    const double mb = std::accumulate(b.begin(), b.end(), 0.0) / n;
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0.0;
}

double spearman(std::span<const double> a, std::span<const double> b) {
    if (a.size() != b.size() || a.size() < 2) return 0.0;
    return pearson(ranks(a), ranks(b));
}

}  // namespace quillorn::swing
