#include "latent/report.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "chess/chess.h"
#include "eval/dot.h"
#include "eval/evaluate.h"
#include "eval/weights.h"

namespace quillorn {
namespace {

constexpr float RoundingOffset = 0.49999997f;  // largest float below one half

float conceptScale(int conceptIndex) {
    return conceptIndex == 0 ? 40.0f : 100.0f;
}

float headValue(const LatentVector& x, int conceptIndex, int head) {
    const float sum = dot(conceptHead(conceptIndex, head), x.v.data(), LatentSize) +
                      conceptBias(conceptIndex, head);
    return conceptValue(conceptScale(conceptIndex) * sum);
}

}  // namespace

std::string formatGeneral(double value, int digits) {
    std::ostringstream out;
    out.precision(digits);
    out << value;
    return out.str();
}

float conceptValue(float v) {
    if (v < 0.0f) return 0.0f;
    float q = std::min(v, 100.0f) * 10.0f;
    q = std::trunc(q + RoundingOffset);
    return q / 10.0f;
}

ConceptValues conceptValues(const LatentVector& x, int sideToMove) {
    ConceptValues values;
    for (int c = 0; c < 4; ++c) {
        values[c] = {headValue(x, c, sideToMove), headValue(x, c, 1 - sideToMove)};
    }
    return values;
}

std::string conceptReadout(const LatentVector& x, int sideToMove) {
    const ConceptValues values = conceptValues(x, sideToMove);
    std::string text = "[";
    for (int c = 0; c < 4; ++c) {
        if (c > 0) text += ',';
        text += '[' + formatGeneral(values[c][0], 6) + ',' + formatGeneral(values[c][1], 6) + ']';
    }
    return text + ']';
}

BlendCp rootBlend(const Accumulator& rootAccumulator, const chess::Board& root) {
    const int side = root.sideToMove;
    const int sign = side == chess::White ? 1 : -1;
    return BlendCp{sign * networkScore(rootAccumulator, side),
                   pieceSquareSum(rootAccumulator, root), sign * evaluate(rootAccumulator, root)};
}

double ttHitPercent(std::uint64_t probes, std::uint64_t hits) {
    if (probes == 0) return 0.0;
    return static_cast<double>(hits) * 100.0 / static_cast<double>(probes);
}

std::string formatSearchReport(const SearchReport& report, const LatentVector& x) {
    const SearchDiagnostics& d = report.diagnostics;
    const BlendCp blend = rootBlend(report.rootAccumulator, report.root);
    std::ostringstream out;
    out << "info string jepa {\"mode\":\"Quillorn\",\"current\":"
        << conceptReadout(x, report.root.sideToMove) << ",\"blendCp\":[" << blend.network << ','
        << blend.pieceSquare << ',' << blend.evaluation
        << "],\"driftMse\":" << formatGeneral(d.driftMse, 12) << ",\"windowCp\":" << d.windowCp
        << ",\"attempts\":" << d.attempts << ",\"retries\":" << d.retries
        << ",\"failLow\":" << d.failLow << ",\"failHigh\":" << d.failHigh
        << ",\"horizon\":4,\"tt\":"
        << formatGeneral(ttHitPercent(report.ttProbes, report.ttHits), 6)
        << ",\"predictions\":" << d.rootForecasts << "}\nbestmove "
        << chess::moveToUci(report.best, report.root.chess960);
    if (report.ponder != chess::NoMove)
        out << " ponder " << chess::moveToUci(report.ponder, report.root.chess960);
    out << '\n';
    return out.str();
}

}  // namespace quillorn
