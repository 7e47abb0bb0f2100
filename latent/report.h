// The "info string jepa" diagnostics line and the bestmove line that close
// every search that made a root forecast.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "chess/board.h"
#include "eval/accumulator.h"
#include "latent/diagnostics.h"
#include "latent/predictor.h"

namespace quillorn {

struct BlendCp {
    int network;
    int pieceSquare;
    int evaluation;
};

// Number in C-style general notation with `digits` significant digits.
std::string formatGeneral(double value, int digits);
// A concept head's value rounded to a tenth and capped at 0..100.
float conceptValue(float v);
// Per concept the value of the head numbered by the side to move, then the
// other head's: with the shipped heads, white's perspective then black's.
using ConceptValues = std::array<std::array<float, 2>, 4>;
ConceptValues conceptValues(const LatentVector& x, int sideToMove);
std::string conceptReadout(const LatentVector& x, int sideToMove);
BlendCp rootBlend(const Accumulator& rootAccumulator, const chess::Board& root);
double ttHitPercent(std::uint64_t probes, std::uint64_t hits);

// What a finished search gives the report besides the root's latent.
struct SearchReport {
    const chess::Board& root;
    const Accumulator& rootAccumulator;
    const SearchDiagnostics& diagnostics;
    std::uint64_t ttProbes;
    std::uint64_t ttHits;
    chess::Move best;
    chess::Move ponder;  // the expected reply the bestmove line names; NoMove: none
};
std::string formatSearchReport(const SearchReport& report, const LatentVector& x);

}  // namespace quillorn
