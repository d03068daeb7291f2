#pragma once
// The span functions, written once over a set of vector operations L (Sse2Lanes or Avx2Lanes) that
// works on L::kWidth pixels at a time. Both widths draw the same picture because every value goes
// through the same arithmetic whatever the width: attributes step a four-pixel group at a time
// (AVX2 holds two groups and adds the step twice), and colours step in saturating fixed point,
// where any grouping of the steps gives the same sum.
//
// Everything here is a template over L, so the SSE2 and AVX2 builds share no compiled function
// (the AVX2 one is compiled for AVX2 and must never run on a processor without it).

#include <emmintrin.h>

#include <cstdint>
#include <utility>

#include "platform/device3d/span_drawing.h"

namespace platform::span_kernel {

// Depth, rhw, u / w and v / w of the group's pixels. The four planes are evaluated together at each
// span's start; pixel l of a four-pixel group is the start plus l slopes, and each group is the one
// before plus four slopes.
template <class L>
class Interpolants {
public:
    using Float = typename L::Float;

    [[gnu::always_inline]] explicit Interpolants(const TriangleGradients& g)
        : atOrigin_(_mm_loadu_ps(g.surface.atOrigin)),
          perX_(_mm_loadu_ps(g.surface.perX)),
          perY_(_mm_loadu_ps(g.surface.perY)) {
        const __m128 lanes = _mm_set_ps(3, 2, 1, 0);
        const __m128 groupSteps = _mm_mul_ps(perX_, _mm_set1_ps(4));
        forEachAttribute([&]<int I>() {
            laneOffsets_[I] = _mm_mul_ps(broadcast<I>(perX_), lanes);
            groupStep_[I] = broadcast<I>(groupSteps);
            step_[I] = L::repeat128(groupStep_[I]);
        });
    }

    [[gnu::always_inline]] void start(float dx, float dy) {
        const __m128 first =
            _mm_add_ps(atOrigin_, _mm_add_ps(_mm_mul_ps(perX_, _mm_set1_ps(dx)), _mm_mul_ps(perY_, _mm_set1_ps(dy))));
        forEachAttribute([&]<int I>() {
            value_[I] = L::fourPixelGroups(_mm_add_ps(broadcast<I>(first), laneOffsets_[I]), groupStep_[I]);
        });
    }

    // Only the first Used interpolants (depth alone for untextured spans).
    template <int Used>
    [[gnu::always_inline]] void advance() {
        for (int i = 0; i < Used; ++i) value_[i] = L::nextGroups(value_[i], step_[i]);
    }

    Float z() const { return value_[0]; }
    Float rhw() const { return value_[1]; }
    Float uOverW() const { return value_[2]; }
    Float vOverW() const { return value_[3]; }

private:
    template <int Lane>
    static __m128 broadcast(__m128 v) {
        return _mm_shuffle_ps(v, v, _MM_SHUFFLE(Lane, Lane, Lane, Lane));
    }

    template <typename Body>
    static void forEachAttribute(Body body) {
        body.template operator()<0>();
        body.template operator()<1>();
        body.template operator()<2>();
        body.template operator()<3>();
    }

    __m128 atOrigin_, perX_, perY_;
    __m128 laneOffsets_[4], groupStep_[4];
    Float step_[4];
    Float value_[4];
};

// Gouraud colour in 8.8 fixed point as 16-bit channels, laid out the way L::bytesToWordsLow and
// High split a group's pixels. Each span starts from the planes clamped to 0 … 255 and steps with
// saturating arithmetic, so no pixel can leave the range even when a sliver triangle's planes are
// badly conditioned.
template <class L>
class ColorRamp {
public:
    using Int = typename L::Int;

    [[gnu::always_inline]] explicit ColorRamp(const TriangleGradients& g)
        : atOrigin_(_mm_loadu_ps(g.color.atOrigin)),
          perX_(_mm_loadu_ps(g.color.perX)),
          perY_(_mm_loadu_ps(g.color.perY)) {
        // The step per pixel (NaN as −255), split into its rising and falling parts for unsigned
        // saturation: one of the two is 0 in every channel.
        const __m128i step = _mm_cvttps_epi32(
            _mm_mul_ps(_mm_min_ps(_mm_set1_ps(255.0f), _mm_max_ps(perX_, _mm_set1_ps(-255.0f))), _mm_set1_ps(256.0f)));
        const __m128i zero = _mm_setzero_si128();
        const __m128i rising = toLanes(positivePart(step)), falling = toLanes(positivePart(_mm_sub_epi32(zero, step)));
        // Pixel 1 is one step on from pixel 0 (the pair), pixels 2 and 3 two steps on from 0 and 1;
        // multiples saturate as the steps themselves do.
        pairRising_ = _mm_unpacklo_epi64(zero, rising);
        pairFalling_ = _mm_unpacklo_epi64(zero, falling);
        const __m128i twoRising = doubled(_mm_unpacklo_epi64(rising, rising));
        const __m128i twoFalling = doubled(_mm_unpacklo_epi64(falling, falling));
        fourRising_ = doubled(twoRising);
        fourFalling_ = doubled(twoFalling);
        twoRising_ = L::repeat128(twoRising);
        twoFalling_ = L::repeat128(twoFalling);
        const bool eightWide = L::kWidth == 8;
        groupRising_ = L::repeat128(eightWide ? doubled(fourRising_) : fourRising_);
        groupFalling_ = L::repeat128(eightWide ? doubled(fourFalling_) : fourFalling_);
    }

    [[gnu::always_inline]] void start(float dx, float dy) {
        const __m128 channels =
            _mm_add_ps(atOrigin_, _mm_add_ps(_mm_mul_ps(perX_, _mm_set1_ps(dx)), _mm_mul_ps(perY_, _mm_set1_ps(dy))));
        const __m128 clamped = _mm_min_ps(_mm_set1_ps(255.0f), _mm_max_ps(channels, _mm_setzero_ps()));
        // 8.8, rounding when the fraction is dropped; NaN became 0 above.
        const __m128i fixed =
            _mm_add_epi32(_mm_cvttps_epi32(_mm_mul_ps(clamped, _mm_set1_ps(256.0f))), _mm_set1_epi32(128));
        const __m128i first = toLanes(fixed);
        const __m128i pair =
            _mm_subs_epu16(_mm_adds_epu16(_mm_unpacklo_epi64(first, first), pairRising_), pairFalling_);
        low_ = L::widenPair(pair, fourRising_, fourFalling_);
        high_ = step(low_, twoRising_, twoFalling_);
    }

    [[gnu::always_inline]] void advance() {
        low_ = step(low_, groupRising_, groupFalling_);
        high_ = step(high_, groupRising_, groupFalling_);
    }

    // Channels 0 … 255 of the pixels bytesToWordsLow and bytesToWordsHigh hold.
    Int low() const { return L::template shiftRight16<8>(low_); }
    Int high() const { return L::template shiftRight16<8>(high_); }

private:
    static Int step(Int v, Int rising, Int falling) { return L::subSaturated16(L::addSaturated16(v, rising), falling); }

    static __m128i doubled(__m128i v) { return _mm_adds_epu16(v, v); }

    static __m128i positivePart(__m128i v) { return _mm_andnot_si128(_mm_srai_epi32(v, 31), v); }

    // The low 16 bits of each 32-bit lane as a 16-bit lane, in the low half of the register.
    static __m128i toLanes(__m128i v) {
        v = _mm_srai_epi32(_mm_slli_epi32(v, 16), 16);
        return _mm_packs_epi32(v, v);
    }

    __m128 atOrigin_, perX_, perY_;
    __m128i pairRising_, pairFalling_, fourRising_, fourFalling_;
    Int twoRising_, twoFalling_, groupRising_, groupFalling_;
    Int low_ = L::splat(0), high_ = L::splat(0);
};

// floor (x) per lane. Values beyond the int range come out as arbitrary ints, which addressing
// then folds back into the texture.
template <class L>
typename L::Int floorToInt(typename L::Float x) {
    const typename L::Int truncated = L::truncate(x);
    return L::add(truncated, L::less(x, L::toFloat(truncated)));
}

template <class L>
typename L::Int clampToRange(typename L::Int i, typename L::Int maximum) {
    i = L::andNot(L::template shiftRightSigned<31>(i), i);  // negative → 0
    const typename L::Int over = L::greater(i, maximum);
    return L::bitOr(L::bitAnd(over, maximum), L::andNot(over, i));
}

// Texture × diffuse per channel, (t × (c + 1)) >> 8: exact when either side is 0 or 255.
template <class L>
[[gnu::always_inline]] inline typename L::Int modulate(typename L::Int texels, const ColorRamp<L>& color) {
    const typename L::Int one = L::splat16(1);
    const typename L::Int low = L::mul16(L::bytesToWordsLow(texels), L::add16(color.low(), one));
    const typename L::Int high = L::mul16(L::bytesToWordsHigh(texels), L::add16(color.high(), one));
    return L::wordsToBytes(L::template shiftRight16<8>(low), L::template shiftRight16<8>(high));
}

// Point sampling: the texel whose area holds (u × width, v × height). Built once per batch of
// spans, so the texture's constants stay out of the pixel loop.
template <class L, TextureMode Mode>
class TextureSampler {
public:
    using Float = typename L::Float;
    using Int = typename L::Int;

    explicit TextureSampler(const DrawContext& c)
        : texels_(c.texels),
          width_(L::splat(static_cast<float>(c.textureWidth))),
          height_(L::splat(static_cast<float>(c.textureHeight))),
          subtexelWidth_(L::splat(static_cast<float>(c.textureWidth) * 256.0f)),
          subtexelHeight_(L::splat(static_cast<float>(c.textureHeight) * 256.0f)),
          lastX_(L::splat(static_cast<float>(c.textureWidth - 1))),
          lastY_(L::splat(static_cast<float>(c.textureHeight - 1))),
          maxX_(L::splat(c.textureWidth - 1)),
          maxY_(L::splat(c.textureHeight - 1)),
          widthShift_(_mm_cvtsi32_si128(c.textureWidthShift)) {}

    [[gnu::always_inline]] Int sample(Float u, Float v) const {
        Int index;
        if constexpr (Mode == TextureMode::WrapPowerOfTwo) {
            // In 1/256 texel the arithmetic shift floors for free; coordinates beyond ±2^23 texels
            // wrap to arbitrary texels.
            const Int x = L::template shiftRightSigned<8>(L::truncate(L::mul(u, subtexelWidth_)));
            const Int y = L::template shiftRightSigned<8>(L::truncate(L::mul(v, subtexelHeight_)));
            index = L::bitOr(L::shiftLeft(L::bitAnd(y, maxY_), widthShift_), L::bitAnd(x, maxX_));
        } else {
            Int x, y;
            if constexpr (Mode == TextureMode::Wrap) {
                // The fraction of the coordinate picks the texel, for any size.
                const Float uFraction = L::sub(u, L::toFloat(floorToInt<L>(u)));
                const Float vFraction = L::sub(v, L::toFloat(floorToInt<L>(v)));
                x = clampToRange<L>(floorToInt<L>(L::mul(uFraction, width_)), maxX_);
                y = clampToRange<L>(floorToInt<L>(L::mul(vFraction, height_)), maxY_);
            } else {
                // Clamped while still floats (NaN goes to 0), so huge coordinates reach the edge.
                x = L::truncate(L::min(L::max(L::mul(u, width_), L::splat(0.0f)), lastX_));
                y = L::truncate(L::min(L::max(L::mul(v, height_), L::splat(0.0f)), lastY_));
            }
            // Below 2^24 texels the float product is exact.
            index = L::truncate(L::add(L::mul(L::toFloat(y), width_), L::toFloat(x)));
        }
        return L::gather(texels_, index);
    }

private:
    const uint32_t* texels_;
    Float width_, height_, subtexelWidth_, subtexelHeight_, lastX_, lastY_;
    Int maxX_, maxY_;
    __m128i widthShift_;
};

// The blend factor as a weight out of 256.
template <class L>
uint32_t blendWeight(BlendFactor factor, uint32_t sourceChannel, uint32_t sourceAlpha) {
    switch (factor) {
        case BlendFactor::Zero:
            return 0;
        case BlendFactor::One:
            return 256;
        case BlendFactor::SourceColor:
            return sourceChannel + 1;
        case BlendFactor::SourceAlpha:
            return sourceAlpha + 1;
        case BlendFactor::InverseSourceAlpha:
            return 256 - sourceAlpha;
    }
    return 0;
}

// Any factor pair, one pixel at a time: source × sourceFactor + destination × destinationFactor
// per colour channel, saturated at 255. The engine's own pairs have the vector forms below, which
// give the same results.
template <class L>
typename L::Int blendAnyFactors(const DrawContext& c, typename L::Int source, typename L::Int destination) {
    alignas(32) uint32_t s[L::kWidth], d[L::kWidth];
    L::store(s, source);
    L::store(d, destination);
    for (int i = 0; i < L::kWidth; ++i) {
        const uint32_t sourceAlpha = s[i] >> 24;
        uint32_t result = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const uint32_t sc = (s[i] >> shift) & 0xFF, dc = (d[i] >> shift) & 0xFF;
            const uint32_t sum = sc * blendWeight<L>(c.sourceFactor, sc, sourceAlpha) +
                                 dc * blendWeight<L>(c.destinationFactor, sc, sourceAlpha);
            const uint32_t channel = sum >> 8;
            result |= (channel < 255 ? channel : 255) << shift;
        }
        d[i] = result;
    }
    return L::load(d);
}

// The written pixels; the render target's unused top byte is left 0.
template <class L, BlendMode Blend>
[[gnu::always_inline]] inline typename L::Int blendPixels(const DrawContext& c, typename L::Int source,
                                                          typename L::Int destination) {
    using Int = typename L::Int;
    const Int one = L::splat16(1), full = L::splat16(256);
    Int result;
    if constexpr (Blend == BlendMode::Replace) {
        result = source;
    } else if constexpr (Blend == BlendMode::AlphaBlend) {
        // (s × (a + 1) + d × (256 − a)) >> 8; the sum stays below 2^16.
        auto mix = [&](Int s, Int d) {
            const Int a = L::broadcastWord3(s);
            return L::template shiftRight16<8>(L::add16(L::mul16(s, L::add16(a, one)), L::mul16(d, L::sub16(full, a))));
        };
        result = L::wordsToBytes(mix(L::bytesToWordsLow(source), L::bytesToWordsLow(destination)),
                                 mix(L::bytesToWordsHigh(source), L::bytesToWordsHigh(destination)));
    } else if constexpr (Blend == BlendMode::Additive) {
        auto weighted = [&](Int s) {
            return L::template shiftRight16<8>(L::mul16(s, L::add16(L::broadcastWord3(s), one)));
        };
        result = L::addSaturated8(
            L::wordsToBytes(weighted(L::bytesToWordsLow(source)), weighted(L::bytesToWordsHigh(source))), destination);
    } else if constexpr (Blend == BlendMode::Multiply) {
        auto product = [&](Int s, Int d) { return L::template shiftRight16<8>(L::mul16(d, L::add16(s, one))); };
        result = L::wordsToBytes(product(L::bytesToWordsLow(source), L::bytesToWordsLow(destination)),
                                 product(L::bytesToWordsHigh(source), L::bytesToWordsHigh(destination)));
    } else {
        result = blendAnyFactors<L>(c, source, destination);
    }
    return L::bitAnd(result, L::splat(0x00FFFFFF));
}

// How many spans ahead of the one being shaded its lines are asked for: far enough for a level-2
// miss to arrive meanwhile (a span takes about a hundred cycles), near enough to stay in the level-1
// cache. Three to six measured alike.
inline constexpr int kPrefetchSpans = 4;

// Asks for the cache lines of a span's first and last pixels: all of them for the short spans of
// small triangles, and the hardware's own prefetchers follow a long span from its start. Spans of
// one triangle lie a row apart, which those prefetchers do not foresee, and a line missed in the
// level-2 cache costs more than shading a group.
template <bool DepthTest>
[[gnu::always_inline]] inline void prefetchSpan(const DrawContext& c, const Span& span) {
    const uint32_t* pixelRow = c.pixels + static_cast<ptrdiff_t>(span.y) * c.pitch;
    __builtin_prefetch(pixelRow + span.xBegin, 1);
    __builtin_prefetch(pixelRow + span.xEnd - 1, 1);
    if constexpr (DepthTest) {
        const float* depthRow = c.depth + static_cast<ptrdiff_t>(span.y) * c.depthPitch;
        __builtin_prefetch(depthRow + span.xBegin, 1);
        __builtin_prefetch(depthRow + span.xEnd - 1, 1);
    }
}

// AlphaTest is false when the draw call lets every alpha through, which spares the opaque spans
// the test.
template <class L, TextureMode Mode, bool DepthTest, BlendMode Blend, bool AlphaTest>
void drawSpans(const DrawContext& c, const TriangleGradients& g, const Span* spans, int count) {
    using Float = typename L::Float;
    using Int = typename L::Int;
    Interpolants<L> attributes(g);
    const TextureSampler<L, Mode> sampler(c);
    ColorRamp<L> color(g);
    const Int alphaReference = L::splat(c.alphaReference);
    // Screen pictures give every vertex the same rhw: then every pixel's rhw is that value exactly
    // (the plane adds only zeros to it), and one division serves the whole batch.
    const bool constantW = g.surface.perX[1] == 0.0f && g.surface.perY[1] == 0.0f && g.surface.atOrigin[1] != 0.0f;
    const Float batchW = L::splat(1.0f / g.surface.atOrigin[1]);

    for (int i = 0; i < kPrefetchSpans && i < count; ++i) prefetchSpan<DepthTest>(c, spans[i]);
    for (const Span* span = spans; span != spans + count; ++span) {
        if (span + kPrefetchSpans < spans + count) prefetchSpan<DepthTest>(c, span[kPrefetchSpans]);
        const float dx = static_cast<float>(span->xBegin) - g.originX;
        const float dy = static_cast<float>(span->y) - g.originY;
        attributes.start(dx, dy);
        color.start(dx, dy);
        uint32_t* pixelRow = c.pixels + static_cast<ptrdiff_t>(span->y) * c.pitch;
        float* depthRow = c.depth + static_cast<ptrdiff_t>(span->y) * c.depthPitch;

        // Shades the group of count pixels at x (count is L::kWidth but in a span's last group) and
        // writes those the depth test, and the alpha test, let through. The depth test comes first,
        // so a hidden group costs no texturing; only blending reads the pixels already there.
        auto shadeGroup = [&](int x, int count) {
            const bool full = count == L::kWidth;
            Int mask = full ? L::splat(-1) : L::firstLanes(count);
            Float z;
            if constexpr (DepthTest) {
                z = attributes.z();
                const Int depths = full ? L::load(depthRow + x) : L::loadFirst(depthRow + x, count);
                mask = L::bitAnd(mask, L::lessOrEqual(z, L::asFloat(depths)));
                if (L::none(mask)) return;
            }
            Int source;
            if constexpr (Mode == TextureMode::None) {
                source = L::wordsToBytes(color.low(), color.high());
            } else {
                Float w = batchW;
                if (!constantW) w = L::div(L::splat(1.0f), attributes.rhw());
                source =
                    modulate<L>(sampler.sample(L::mul(attributes.uOverW(), w), L::mul(attributes.vOverW(), w)), color);
            }
            if constexpr (AlphaTest) {
                mask = L::bitAnd(mask, L::greater(L::template shiftRight<24>(source), alphaReference));
                // A group the alpha test empties (the clear border of a picture) skips its blending.
                if constexpr (Blend != BlendMode::Replace) {
                    if (L::none(mask)) return;
                }
            }
            Int destination = source;  // Replace does not look at it
            if constexpr (Blend != BlendMode::Replace) {
                destination = full ? L::load(pixelRow + x) : L::loadFirst(pixelRow + x, count);
            }
            L::storeSelected(pixelRow + x, blendPixels<L, Blend>(c, source, destination), mask, count);
            if constexpr (DepthTest) L::storeSelected(depthRow + x, L::asInt(z), mask, count);
        };

        int x = span->xBegin;
        for (; x + L::kWidth <= span->xEnd; x += L::kWidth) {
            shadeGroup(x, L::kWidth);
            attributes.template advance<Mode == TextureMode::None ? 1 : 4>();
            color.advance();
        }
        if (x < span->xEnd) shadeGroup(x, span->xEnd - x);
    }
}

inline constexpr int kTextureModes = 4, kBlendModes = 5;
inline constexpr size_t kSpanFunctions = kTextureModes * 2 * kBlendModes * 2;

// A plain array (not std::array, whose members both builds would share).
template <class L>
struct SpanTable {
    SpanFunction functions[kSpanFunctions];
};

// Table order: texture mode, depth test, blend mode, alpha test.
template <class L, size_t Index>
constexpr SpanFunction spanFunctionAt() {
    constexpr auto mode = static_cast<TextureMode>(Index / (2 * 2 * kBlendModes));
    constexpr bool depthTest = (Index / (2 * kBlendModes)) % 2 == 1;
    constexpr auto blend = static_cast<BlendMode>((Index / 2) % kBlendModes);
    constexpr bool alphaTest = Index % 2 == 1;
    return &drawSpans<L, mode, depthTest, blend, alphaTest>;
}

template <class L, size_t... Index>
constexpr SpanTable<L> makeSpanTable(std::index_sequence<Index...>) {
    return {{spanFunctionAt<L, Index>()...}};
}

template <class L>
SpanFunction spanFunction(TextureMode texture, bool depthTest, BlendMode blend, bool alphaTest) {
    static constexpr SpanTable<L> kTable = makeSpanTable<L>(std::make_index_sequence<kSpanFunctions>());
    const int drawState = (static_cast<int>(texture) * 2 + (depthTest ? 1 : 0)) * kBlendModes + static_cast<int>(blend);
    return kTable.functions[drawState * 2 + (alphaTest ? 1 : 0)];
}

}  // namespace platform::span_kernel
