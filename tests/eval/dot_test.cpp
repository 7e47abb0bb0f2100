#include "eval/dot.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace quillorn {
namespace {

struct OrderCase {
    const char* name;
    std::vector<float> a;
    std::vector<float> b;
    float expected;
};

// Each case gives a different result under any other summation order or
// without the single rounding of a fused multiply-add.
std::vector<OrderCase> orderCases() {
    const float big = 1.0e8f;  // big + 1 == big in float
    const float near1 = 1.0f + 0x1.0p-12f;
    std::vector<float> ones(16, 1.0f);
    std::vector<float> pairs(16, 0.0f), lanes(16, 0.0f), fusedA(16, 0.0f), fusedB(16, 0.0f);
    pairs[0] = big, pairs[1] = 1.0f, pairs[2] = -big;  // (a0 + a2) + (a1 + a3), not left to right
    lanes[0] = big, lanes[1] = 1.0f, lanes[4] = -big;  // a0 = s0 + s4 before a0 meets a1
    fusedA[0] = 1.0f, fusedB[0] = -1.0f;               // s0 = -1, then one fused step
    fusedA[8] = near1, fusedB[8] = near1;
    return {
        {"pairs (a0+a2)+(a1+a3)", ones, pairs, 1.0f},
        {"lanes j and j+4 first", ones, lanes, 1.0f},
        {"fused multiply-add", fusedA, fusedB, 0x1.0p-11f + 0x1.0p-24f},
    };
}

using DotFunction = float (*)(const float*, const float*, int);

void expectFixedOrder(DotFunction f, const char* which) {
    for (const OrderCase& c : orderCases()) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(f(c.a.data(), c.b.data(), 16)),
                  std::bit_cast<std::uint32_t>(c.expected))
            << which << ": " << c.name;
    }
}

TEST(Dot, SumsInTheFixedOrder) {
    expectFixedOrder(dotScalar, "dotScalar");
    expectFixedOrder(dot, "dot");
}

#ifdef QUILLORN_HAS_AVX2_FMA
TEST(Dot, FastPathMatchesScalarBitForBit) {
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<float> input(-0.5f, 1.5f);
    std::uniform_real_distribution<float> weight(-8.0f, 6.0f);
    std::uniform_real_distribution<float> wide(-1.0e4f, 1.0e4f);
    alignas(32) float a[384];
    alignas(32) float b[384];
    for (int trial = 0; trial < 5000; ++trial) {
        const int length = 8 * (1 + trial % 48);
        for (int i = 0; i < length; ++i) {
            a[i] = trial % 3 == 0 ? wide(rng) : std::fmin(std::fmax(input(rng), 0.0f), 1.0f);
            b[i] = trial % 3 == 0 ? wide(rng) : weight(rng);
        }
        ASSERT_EQ(std::bit_cast<std::uint32_t>(dotFast(a, b, length)),
                  std::bit_cast<std::uint32_t>(dotScalar(a, b, length)))
            << "trial " << trial << " length " << length;
    }
}
#endif

}  // namespace
}  // namespace quillorn
