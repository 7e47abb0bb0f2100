// Float dot product in the one fixed order every network layer uses, so that
// scores are reproducible bit for bit: eight running sums, sum j taking
// elements j, j + 8, ... by fused multiply-add, then a_j = s_j + s_(j+4) and
// (a0 + a2) + (a1 + a3). Lengths are multiples of 8.
#pragma once

#include <cmath>

#if defined(__AVX2__) && defined(__FMA__)
#include <immintrin.h>
#define QUILLORN_HAS_AVX2_FMA 1
#endif

namespace quillorn {

inline float dotScalar(const float* a, const float* b, int length) {
    float s[8] = {};
    for (int i = 0; i < length; i += 8) {
        for (int j = 0; j < 8; ++j) s[j] = std::fma(a[i + j], b[i + j], s[j]);
    }
    const float a0 = s[0] + s[4];
    const float a1 = s[1] + s[5];
    const float a2 = s[2] + s[6];
    const float a3 = s[3] + s[7];
    return (a0 + a2) + (a1 + a3);
}

#ifdef QUILLORN_HAS_AVX2_FMA
// Combines eight running sums, lane j holding s_j, in the fixed order.
inline float combineLanes(__m256 sums) {
    const __m128 a = _mm_add_ps(_mm256_castps256_ps128(sums), _mm256_extractf128_ps(sums, 1));
    const __m128 halves = _mm_add_ps(a, _mm_movehl_ps(a, a));  // a0 + a2, a1 + a3
    return _mm_cvtss_f32(_mm_add_ss(halves, _mm_movehdup_ps(halves)));
}

inline float dotFast(const float* a, const float* b, int length) {
    __m256 sums = _mm256_setzero_ps();
    for (int i = 0; i < length; i += 8) {
        sums = _mm256_fmadd_ps(_mm256_loadu_ps(a + i), _mm256_loadu_ps(b + i), sums);
    }
    return combineLanes(sums);
}

inline float dot(const float* a, const float* b, int length) {
    return dotFast(a, b, length);
}
#else
inline float dot(const float* a, const float* b, int length) {
    return dotScalar(a, b, length);
}
#endif

}  // namespace quillorn
