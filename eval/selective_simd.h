// The selective network's two inner loops over int16 lanes, each in a vector
// form for the widest instruction set the build targets (AVX-512 or AVX2) and
// a scalar form. Integer sums wrap the same way in any order, so both forms
// give the same bits: the scalar one is the reference the tests hold the
// vector one to.
#pragma once

#include <algorithm>
#include <cstdint>

#include "eval/selective_net_layout.h"

#if defined(__AVX512BW__) || defined(__AVX2__)
#include <immintrin.h>
#endif

namespace quillorn {

// child = parent - rows[0] + rows[1] (- rows[2] (+ rows[3])) over Length
// int16 lanes, wrapping.
template <int Count, int Length>
void updateLanesScalar(std::int16_t* child, const std::int16_t* parent,
                       const std::int16_t* const* rows) {
    for (int i = 0; i < Length; ++i) {
        int v = parent[i] - rows[0][i] + rows[1][i];
        if constexpr (Count > 2) v -= rows[2][i];
        if constexpr (Count > 3) v += rows[3][i];
        child[i] = static_cast<std::int16_t>(v);
    }
}

// sum_i c(us[i])^2 * w[i] + c(them[i])^2 * w[Length + i] with c = clamp(x, 0,
// QA), each product formed as (c * w) * c with c * w in 16 bits, summed
// modulo 2^32.
template <int Length>
std::uint32_t outputSumScalar(const std::int16_t* us, const std::int16_t* them,
                              const std::int16_t* weights) {
    std::uint32_t sum = 0;
    for (const std::int16_t* half : {us, them}) {
        for (int i = 0; i < Length; ++i, ++weights) {
            const int c = std::clamp<int>(half[i], 0, SelectiveQA);
            const auto product = static_cast<std::int16_t>(c * *weights);
            sum += static_cast<std::uint32_t>(product * c);
        }
    }
    return sum;
}

#if defined(__AVX512BW__) || defined(__AVX2__)
#define QUILLORN_SELECTIVE_VECTOR 1

namespace lanes {
#ifdef __AVX512BW__
using Vec = __m512i;
constexpr int Width = 32;  // int16 lanes
inline Vec load(const std::int16_t* p) {
    return _mm512_load_si512(p);
}
inline void store(std::int16_t* p, Vec v) {
    _mm512_store_si512(p, v);
}
inline Vec add16(Vec a, Vec b) {
    return _mm512_add_epi16(a, b);
}
inline Vec sub16(Vec a, Vec b) {
    return _mm512_sub_epi16(a, b);
}
inline Vec clip16(Vec v) {
    return _mm512_min_epi16(_mm512_max_epi16(v, _mm512_setzero_si512()),
                            _mm512_set1_epi16(SelectiveQA));
}
inline Vec mullo16(Vec a, Vec b) {
    return _mm512_mullo_epi16(a, b);
}
inline Vec madd16(Vec a, Vec b) {
    return _mm512_madd_epi16(a, b);
}
inline Vec add32(Vec a, Vec b) {
    return _mm512_add_epi32(a, b);
}
inline Vec zero() {
    return _mm512_setzero_si512();
}
// Summed from memory: GCC 12 warns inside the reduction intrinsics.
inline std::uint32_t sum32(Vec v) {
    alignas(64) std::uint32_t lane[16];
    _mm512_store_si512(lane, v);
    std::uint32_t sum = 0;
    for (const std::uint32_t x : lane) sum += x;
    return sum;
}
#else
using Vec = __m256i;
constexpr int Width = 16;
inline Vec load(const std::int16_t* p) {
    return _mm256_load_si256(reinterpret_cast<const Vec*>(p));
}
inline void store(std::int16_t* p, Vec v) {
    _mm256_store_si256(reinterpret_cast<Vec*>(p), v);
}
inline Vec add16(Vec a, Vec b) {
    return _mm256_add_epi16(a, b);
}
inline Vec sub16(Vec a, Vec b) {
    return _mm256_sub_epi16(a, b);
}
inline Vec clip16(Vec v) {
    return _mm256_min_epi16(_mm256_max_epi16(v, _mm256_setzero_si256()),
                            _mm256_set1_epi16(SelectiveQA));
}
inline Vec mullo16(Vec a, Vec b) {
    return _mm256_mullo_epi16(a, b);
}
inline Vec madd16(Vec a, Vec b) {
    return _mm256_madd_epi16(a, b);
}
inline Vec add32(Vec a, Vec b) {
    return _mm256_add_epi32(a, b);
}
inline Vec zero() {
    return _mm256_setzero_si256();
}
inline std::uint32_t sum32(Vec v) {
    const __m128i a = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    const __m128i b = _mm_add_epi32(a, _mm_unpackhi_epi64(a, a));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_add_epi32(b, _mm_srli_si128(b, 4))));
}
#endif
}  // namespace lanes

// Every pointer is 64-byte aligned and Length a multiple of the lane width.
template <int Count, int Length>
void updateLanesVector(std::int16_t* child, const std::int16_t* parent,
                       const std::int16_t* const* rows) {
    static_assert(Length % lanes::Width == 0);
    for (int i = 0; i < Length; i += lanes::Width) {
        lanes::Vec v = lanes::add16(lanes::sub16(lanes::load(parent + i), lanes::load(rows[0] + i)),
                                    lanes::load(rows[1] + i));
        if constexpr (Count > 2) v = lanes::sub16(v, lanes::load(rows[2] + i));
        if constexpr (Count > 3) v = lanes::add16(v, lanes::load(rows[3] + i));
        lanes::store(child + i, v);
    }
}

template <int Length>
std::uint32_t outputSumVector(const std::int16_t* us, const std::int16_t* them,
                              const std::int16_t* weights) {
    static_assert(Length % lanes::Width == 0);
    lanes::Vec sum = lanes::zero();
    for (const std::int16_t* half : {us, them}) {
        for (int i = 0; i < Length; i += lanes::Width, weights += lanes::Width) {
            const lanes::Vec c = lanes::clip16(lanes::load(half + i));
            const lanes::Vec product = lanes::mullo16(c, lanes::load(weights));
            sum = lanes::add32(sum, lanes::madd16(product, c));
        }
    }
    return lanes::sum32(sum);
}
#endif

}  // namespace quillorn
