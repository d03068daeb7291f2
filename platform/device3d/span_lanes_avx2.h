#pragma once
// The span kernel's vector operations on eight pixels at a time with AVX2: each one means what its
// twin in span_lanes_sse2.h means, lane for lane, so the two builds draw the same pixels. Texels
// come with eight scalar loads, a span's last group loads through a lane mask, and every group is
// written through the mask of the lanes the tests let pass.
//
// Only span_drawing_avx2.cpp includes this header; that file alone is compiled for AVX2, and
// runs only when the processor reports AVX2.

#include <immintrin.h>

#include <cstdint>

namespace platform {

struct Avx2Lanes {
    static constexpr int kWidth = 8;
    using Float = __m256;
    using Int = __m256i;

    static Float splat(float f) { return _mm256_set1_ps(f); }
    static Int splat(int32_t i) { return _mm256_set1_epi32(i); }
    static Int splat16(int16_t i) { return _mm256_set1_epi16(i); }
    // Two four-pixel groups of an attribute, the second the step further than the first, moved on
    // with two additions of the step: the sums SSE2 forms one group at a time.
    static Float fourPixelGroups(__m128 first, __m128 step) { return _mm256_set_m128(_mm_add_ps(first, step), first); }
    static Float nextGroups(Float v, Float step) { return _mm256_add_ps(_mm256_add_ps(v, step), step); }
    static Float repeat128(__m128 v) { return _mm256_set_m128(v, v); }
    static Int repeat128(__m128i v) { return _mm256_set_m128i(v, v); }

    static Float add(Float a, Float b) { return _mm256_add_ps(a, b); }
    static Float sub(Float a, Float b) { return _mm256_sub_ps(a, b); }
    static Float mul(Float a, Float b) { return _mm256_mul_ps(a, b); }
    static Float div(Float a, Float b) { return _mm256_div_ps(a, b); }
    static Float min(Float a, Float b) { return _mm256_min_ps(a, b); }
    static Float max(Float a, Float b) { return _mm256_max_ps(a, b); }
    // The predicates SSE2's cmpleps and cmpltps use: false when either side is NaN.
    static Int lessOrEqual(Float a, Float b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_LE_OS)); }
    static Int less(Float a, Float b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_LT_OS)); }
    static Int truncate(Float f) { return _mm256_cvttps_epi32(f); }
    static Float toFloat(Int i) { return _mm256_cvtepi32_ps(i); }
    static Float asFloat(Int i) { return _mm256_castsi256_ps(i); }
    static Int asInt(Float f) { return _mm256_castps_si256(f); }

    static Int add(Int a, Int b) { return _mm256_add_epi32(a, b); }
    static Int sub(Int a, Int b) { return _mm256_sub_epi32(a, b); }
    static Int bitAnd(Int a, Int b) { return _mm256_and_si256(a, b); }
    static Int bitOr(Int a, Int b) { return _mm256_or_si256(a, b); }
    static Int andNot(Int notThis, Int b) { return _mm256_andnot_si256(notThis, b); }
    static Int greater(Int a, Int b) { return _mm256_cmpgt_epi32(a, b); }
    template <int Bits>
    static Int shiftRightSigned(Int i) {
        return _mm256_srai_epi32(i, Bits);
    }
    template <int Bits>
    static Int shiftRight(Int i) {
        return _mm256_srli_epi32(i, Bits);
    }
    static Int shiftLeft(Int i, __m128i bits) { return _mm256_sll_epi32(i, bits); }
    static bool none(Int mask) { return _mm256_testz_si256(mask, mask) != 0; }

    // Bytes and 16-bit channels, each 128-bit part on its own (as AVX2 does them).
    static Int bytesToWordsLow(Int i) { return _mm256_unpacklo_epi8(i, _mm256_setzero_si256()); }
    static Int bytesToWordsHigh(Int i) { return _mm256_unpackhi_epi8(i, _mm256_setzero_si256()); }
    static Int wordsToBytes(Int low, Int high) { return _mm256_packus_epi16(low, high); }
    static Int add16(Int a, Int b) { return _mm256_add_epi16(a, b); }
    static Int sub16(Int a, Int b) { return _mm256_sub_epi16(a, b); }
    static Int mul16(Int a, Int b) { return _mm256_mullo_epi16(a, b); }
    static Int addSaturated16(Int a, Int b) { return _mm256_adds_epu16(a, b); }
    static Int subSaturated16(Int a, Int b) { return _mm256_subs_epu16(a, b); }
    static Int addSaturated8(Int a, Int b) { return _mm256_adds_epu8(a, b); }
    template <int Bits>
    static Int shiftRight16(Int i) {
        return _mm256_srli_epi16(i, Bits);
    }
    static Int broadcastWord3(Int i) {
        return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(i, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    }

    // bytesToWordsLow puts pixels 0, 1 in the low part and 4, 5 in the high one: the pair, and the
    // pair moved on by four steps.
    static Int widenPair(__m128i pair, __m128i rising, __m128i falling) {
        return _mm256_set_m128i(_mm_subs_epu16(_mm_adds_epu16(pair, rising), falling), pair);
    }

    static Int firstLanes(int count) {
        return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0));
    }
    static Int load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
    static void store(void* p, Int i) { _mm256_storeu_si256(static_cast<__m256i*>(p), i); }

    // The first count (1 … 7) 32-bit values at p, the other lanes 0; the lanes past count are not
    // read.
    static Int loadFirst(const void* p, int count) {
        return _mm256_maskload_epi32(static_cast<const int*>(p), firstLanes(count));
    }
    // The lanes of v that mask selects (all of them lie within the group's first count lanes); the
    // others are neither read nor written.
    static void storeSelected(void* p, Int v, Int mask, int /*count*/) {
        _mm256_maskstore_epi32(static_cast<int*>(p), mask, v);
    }

    // Eight scalar loads rather than vpgatherdd: on processors with the gather data sampling fix the
    // gather instruction is microcoded and takes about three times as long. The indices leave the
    // register two at a time.
    [[gnu::always_inline]] static Int gather(const uint32_t* base, Int index) {
        const __m128i low = _mm256_castsi256_si128(index), high = _mm256_extracti128_si256(index, 1);
        const uint64_t pair0 = _mm_cvtsi128_si64(low), pair1 = _mm_extract_epi64(low, 1);
        const uint64_t pair2 = _mm_cvtsi128_si64(high), pair3 = _mm_extract_epi64(high, 1);
        auto texel = [&](uint64_t pair, int half) {
            return static_cast<int32_t>(base[static_cast<uint32_t>(pair >> (32 * half))]);
        };
        __m128i a = _mm_cvtsi32_si128(texel(pair0, 0)), b = _mm_cvtsi32_si128(texel(pair2, 0));
        a = _mm_insert_epi32(a, texel(pair0, 1), 1);
        b = _mm_insert_epi32(b, texel(pair2, 1), 1);
        a = _mm_insert_epi32(a, texel(pair1, 0), 2);
        b = _mm_insert_epi32(b, texel(pair3, 0), 2);
        a = _mm_insert_epi32(a, texel(pair1, 1), 3);
        b = _mm_insert_epi32(b, texel(pair3, 1), 3);
        return _mm256_set_m128i(b, a);
    }
};

}  // namespace platform
