#include "eval/evaluate.h"

#include <bit>
#include <cmath>

#include "eval/dot.h"
#include "eval/weights.h"

namespace quillorn {

namespace {

// The largest float below one half: adding it rounds halves away from zero
// without carrying 0.49999997 itself up to 1.
constexpr float RoundingOffset = 0.49999997f;
static_assert(std::bit_cast<unsigned>(RoundingOffset) == 0x3EFFFFFFu);

float clip(float v) {
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

int scoreFromDot(float dotProduct) {
    return roundScore((dotProduct + outputBias()) * OutputScale);
}

float outputDotScalar(const Accumulator& slot, int colour) {
    alignas(32) float input[LatentSize];
    clippedInput(slot, colour, input);
    return dotScalar(input, outputWeights(), LatentSize);
}

#ifdef QUILLORN_HAS_AVX2_FMA
// Clips while it multiplies, with the lanes as the eight running sums: the
// same operations in the same order as outputDotScalar.
float outputDot(const Accumulator& slot, int colour) {
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps(1.0f);
    const float* weight = outputWeights();
    __m256 sums = zero;
    for (const float* half : {slot.perspective[colour], slot.perspective[colour ^ 1]}) {
        for (int i = 0; i < HiddenSize; i += 8, weight += 8) {
            const __m256 x = _mm256_min_ps(_mm256_max_ps(_mm256_load_ps(half + i), zero), one);
            sums = _mm256_fmadd_ps(x, _mm256_load_ps(weight), sums);
        }
    }
    return combineLanes(sums);
}
#else
float outputDot(const Accumulator& slot, int colour) {
    return outputDotScalar(slot, colour);
}
#endif

}  // namespace

void clippedInput(const Accumulator& slot, int colour, float out[LatentSize]) {
    const float* own = slot.perspective[colour];
    const float* other = slot.perspective[colour ^ 1];
    for (int i = 0; i < HiddenSize; ++i) out[i] = clip(own[i]);
    for (int i = 0; i < HiddenSize; ++i) out[HiddenSize + i] = clip(other[i]);
}

int roundScore(float v) {
    if (v > ScoreClamp) v = ScoreClamp;
    if (v < -ScoreClamp) v = -ScoreClamp;
    return static_cast<int>(v + std::copysign(RoundingOffset, v));
}

int networkScore(const Accumulator& slot, int colour) {
    return scoreFromDot(outputDot(slot, colour));
}

int networkScoreScalar(const Accumulator& slot, int colour) {
    return scoreFromDot(outputDotScalar(slot, colour));
}

int pieceSquareSum(const Accumulator& slot, const chess::Board& board) {
    return std::popcount(board.occupied()) < EndgamePieceCount ? slot.pstEg : slot.pstMg;
}

int evaluate(const Accumulator& slot, const chess::Board& board) {
    const int side = board.sideToMove;
    const int pst = pieceSquareSum(slot, board);
    const int network =
        slot.dotColour == side ? scoreFromDot(slot.sideDot) : networkScore(slot, side);
    return (network + (side == chess::Black ? -pst : pst)) / 2;
}

}  // namespace quillorn
