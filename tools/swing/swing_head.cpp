#include "tools/swing/swing_head.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>

#include "chess/movegen.h"
#include "eval/evaluate.h"

namespace quillorn::swing {

SwingHead swingHeadFromBlock(std::span<const float> block) {
    if (block.size() != SwingHeadFloats) {
        throw std::runtime_error("swing head: " + std::to_string(block.size()) + " floats, not " +
                                 std::to_string(SwingHeadFloats));
    }
    if (!std::all_of(block.begin(), block.end(), [](float v) { return std::isfinite(v); })) {
        throw std::runtime_error("swing head: a weight is not finite");
    }
    SwingHead head;
    std::copy_n(block.begin(), LatentSize, head.weights.begin());
    head.bias = block[LatentSize];
    return head;
}

std::vector<float> blockFromSwingHead(const SwingHead& head) {
    std::vector<float> block(head.weights.begin(), head.weights.end());
    block.push_back(head.bias);
    return block;
}

float swingLogForecast(const SwingHead& head, const float latent[LatentSize]) {
    float sum = head.bias;
    for (int i = 0; i < LatentSize; ++i) sum += head.weights[i] * latent[i];
    return sum;
}

int swingCpFromLatent(const SwingHead& head, const float latent[LatentSize]) {
    const float log = std::max(swingLogForecast(head, latent), 0.0f);
    return static_cast<int>(std::lround(std::expm1(log) * SwingUnitCp));
}

int forecastSwingCp(const SwingHead& head, const chess::Board& board) {
    Accumulator slot;
    buildAccumulator(slot, board);
    float latent[LatentSize];
    clippedInput(slot, board.sideToMove, latent);
    return swingCpFromLatent(head, latent);
}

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

double pearson(const std::vector<double>& a, const std::vector<double>& b) {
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

}  // namespace

double spearman(std::span<const double> a, std::span<const double> b) {
    if (a.size() != b.size() || a.size() < 2) return 0.0;
    return pearson(ranks(a), ranks(b));
}

}  // namespace quillorn::swing
