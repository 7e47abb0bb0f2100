#include "latent/report.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "chess/chess.h"
#include "eval/dot.h"
#include "eval/evaluate.h"
#include "eval/weights.h"
#include "search/output.h"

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

BlendCp rootBlend(const ThreadState& thread) {
    const Accumulator& root = thread.accumulators[0];
    const int side = thread.board.sideToMove;
    const int sign = side == chess::White ? 1 : -1;
    return BlendCp{sign * networkScore(root, side), pieceSquareSum(root, thread.board),
                   sign * evaluate(thread.accumulators[0], thread.board)};
}

double ttHitPercent(const SearchCounters& counters) {
    if (counters.ttProbes == 0) return 0.0;
    return static_cast<double>(counters.ttHits) * 100.0 / static_cast<double>(counters.ttProbes);
}

std::string formatSearchReport(const SearchEngine& engine, chess::Move best, chess::Move ponder,
                               const LatentVector& x) {
    const SearchDiagnostics& d = engine.diagnostics;
    const BlendCp blend = rootBlend(engine.mainThread);
    std::ostringstream out;
    out << "info string jepa {\"mode\":\"Quillorn\",\"current\":"
        << conceptReadout(x, engine.board.sideToMove) << ",\"blendCp\":[" << blend.network << ','
        << blend.pieceSquare << ',' << blend.evaluation
        << "],\"driftMse\":" << formatGeneral(d.driftMse, 12) << ",\"windowCp\":" << d.windowCp
        << ",\"attempts\":" << d.attempts << ",\"retries\":" << d.retries
        << ",\"failLow\":" << d.failLow << ",\"failHigh\":" << d.failHigh
        << ",\"horizon\":4,\"tt\":" << formatGeneral(ttHitPercent(engine.mainThread.counters), 6)
        << ",\"predictions\":" << d.rootForecasts << "}\nbestmove "
        << chess::moveToUci(best, engine.board.chess960);
    if (ponder != chess::NoMove)
        out << " ponder " << chess::moveToUci(ponder, engine.board.chess960);
    out << '\n';
    return out.str();
}

void printSearchReport(const SearchEngine& engine, chess::Move best, chess::Move ponder,
                       const LatentVector& x) {
    writeOutput(formatSearchReport(engine, best, ponder, x));
}

}  // namespace quillorn
