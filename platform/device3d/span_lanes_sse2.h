#pragma once
// The span kernel's vector operations on four pixels at a time with SSE2, which every x86-64
// processor has: the baseline build. Every operation here has a twin of the same meaning in
// span_lanes_avx2.h, so the kernel gives the same pixels on either.
//
// Only span_drawing_sse2.cpp includes this header.

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace platform {

struct Sse2Lanes {
    static constexpr int kWidth = 4;
    using Float = __m128;
    using Int = __m128i;

    static Float splat(float f) { return _mm_set1_ps(f); }
    static Int splat(int32_t i) { return _mm_set1_epi32(i); }
    static Int splat16(int16_t i) { return _mm_set1_epi16(i); }
    // Four-pixel groups of an attribute: the first as given, each next one the step further.
    static Float fourPixelGroups(__m128 first, __m128 /*step*/) { return first; }
    static Float nextGroups(Float v, Float step) { return _mm_add_ps(v, step); }
    // A four-lane value repeated in every 128-bit part (here the value itself).
    static Float repeat128(__m128 v) { return v; }
    static Int repeat128(__m128i v) { return v; }

    static Float add(Float a, Float b) { return _mm_add_ps(a, b); }
    static Float sub(Float a, Float b) { return _mm_sub_ps(a, b); }
    static Float mul(Float a, Float b) { return _mm_mul_ps(a, b); }
    static Float div(Float a, Float b) { return _mm_div_ps(a, b); }
    static Float min(Float a, Float b) { return _mm_min_ps(a, b); }
    static Float max(Float a, Float b) { return _mm_max_ps(a, b); }
    static Int lessOrEqual(Float a, Float b) { return _mm_castps_si128(_mm_cmple_ps(a, b)); }
    static Int less(Float a, Float b) { return _mm_castps_si128(_mm_cmplt_ps(a, b)); }
    static Int truncate(Float f) { return _mm_cvttps_epi32(f); }
    static Float toFloat(Int i) { return _mm_cvtepi32_ps(i); }
    static Float asFloat(Int i) { return _mm_castsi128_ps(i); }
    static Int asInt(Float f) { return _mm_castps_si128(f); }

    static Int add(Int a, Int b) { return _mm_add_epi32(a, b); }
    static Int sub(Int a, Int b) { return _mm_sub_epi32(a, b); }
    static Int bitAnd(Int a, Int b) { return _mm_and_si128(a, b); }
    static Int bitOr(Int a, Int b) { return _mm_or_si128(a, b); }
    static Int andNot(Int notThis, Int b) { return _mm_andnot_si128(notThis, b); }
    static Int greater(Int a, Int b) { return _mm_cmpgt_epi32(a, b); }
    template <int Bits>
    static Int shiftRightSigned(Int i) {
        return _mm_srai_epi32(i, Bits);
    }
    template <int Bits>
    static Int shiftRight(Int i) {
        return _mm_srli_epi32(i, Bits);
    }
    static Int shiftLeft(Int i, __m128i bits) { return _mm_sll_epi32(i, bits); }
    static bool none(Int mask) { return _mm_movemask_epi8(mask) == 0; }

    // Bytes and 16-bit channels, each 128-bit part on its own.
    static Int bytesToWordsLow(Int i) { return _mm_unpacklo_epi8(i, _mm_setzero_si128()); }
    static Int bytesToWordsHigh(Int i) { return _mm_unpackhi_epi8(i, _mm_setzero_si128()); }
    static Int wordsToBytes(Int low, Int high) { return _mm_packus_epi16(low, high); }
    static Int add16(Int a, Int b) { return _mm_add_epi16(a, b); }
    static Int sub16(Int a, Int b) { return _mm_sub_epi16(a, b); }
    static Int mul16(Int a, Int b) { return _mm_mullo_epi16(a, b); }
    static Int addSaturated16(Int a, Int b) { return _mm_adds_epu16(a, b); }
    static Int subSaturated16(Int a, Int b) { return _mm_subs_epu16(a, b); }
    static Int addSaturated8(Int a, Int b) { return _mm_adds_epu8(a, b); }
    template <int Bits>
    static Int shiftRight16(Int i) {
        return _mm_srli_epi16(i, Bits);
    }
    // The fourth 16-bit lane of each pixel (its alpha) in all four of its lanes.
    static Int broadcastWord3(Int i) {
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(i, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    }

    // Pixels 0 and 1 as 16-bit channels (a 128-bit value) spread to this width's channel layout, in
    // which bytesToWordsLow puts them: unchanged with four lanes.
    static Int widenPair(__m128i pair, __m128i /*rising*/, __m128i /*falling*/) { return pair; }

    static Int firstLanes(int count) { return _mm_cmpgt_epi32(_mm_set1_epi32(count), _mm_set_epi32(3, 2, 1, 0)); }
    static Int load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
    static void store(void* p, Int i) { _mm_storeu_si128(static_cast<__m128i*>(p), i); }

    // The first count (1 … 3) 32-bit values at p, the other lanes 0; and the store of just those,
    // so nothing past a span's end is touched.
    static Int loadFirst(const void* p, int count) {
        int32_t lane;
        if (count == 1) {
            std::memcpy(&lane, p, 4);
            return _mm_cvtsi32_si128(lane);
        }
        const __m128i low = _mm_loadl_epi64(static_cast<const __m128i*>(p));
        if (count == 2) return low;
        std::memcpy(&lane, static_cast<const char*>(p) + 8, 4);
        return _mm_unpacklo_epi64(low, _mm_cvtsi32_si128(lane));
    }

    static void storeFirst(void* p, Int v, int count) {
        int32_t lane;
        if (count == 1) {
            lane = _mm_cvtsi128_si32(v);
            std::memcpy(p, &lane, 4);
            return;
        }
        _mm_storel_epi64(static_cast<__m128i*>(p), v);
        if (count == 3) {
            lane = _mm_cvtsi128_si32(_mm_unpackhi_epi64(v, v));
            std::memcpy(static_cast<char*>(p) + 8, &lane, 4);
        }
    }

    // The lanes of v that mask selects, all within the group's first count lanes: the group's
    // pixels are read, merged and written back, and past count nothing is touched.
    static void storeSelected(void* p, Int v, Int mask, int count) {
        const bool full = count == kWidth;
        const Int merged =
            _mm_or_si128(_mm_and_si128(mask, v), _mm_andnot_si128(mask, full ? load(p) : loadFirst(p, count)));
        if (full) {
            store(p, merged);
        } else {
            storeFirst(p, merged, count);
        }
    }

    // base[index] per lane.
    static Int gather(const uint32_t* base, Int index) {
        alignas(16) int32_t lanes[kWidth];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), index);
        return _mm_set_epi32(static_cast<int32_t>(base[lanes[3]]), static_cast<int32_t>(base[lanes[2]]),
                             static_cast<int32_t>(base[lanes[1]]), static_cast<int32_t>(base[lanes[0]]));
    }
};

}  // namespace platform
