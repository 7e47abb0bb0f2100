// The "info string jepa" diagnostics line and the bestmove line that close
// every search that made a root forecast.
#pragma once

#include <array>
#include <string>

#include "latent/predictor.h"
#include "search/search_engine.h"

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
BlendCp rootBlend(const ThreadState& thread);
double ttHitPercent(const SearchCounters& counters);
// The bestmove line names `ponder` as the expected reply unless it is NoMove.
std::string formatSearchReport(const SearchEngine& engine, chess::Move best, chess::Move ponder,
                               const LatentVector& x);
void printSearchReport(const SearchEngine& engine, chess::Move best, chess::Move ponder,
                       const LatentVector& x);

}  // namespace quillorn
