#include "platform/device3d/span_drawing.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// Spans are drawn four pixels at a time with SSE2 (every x86-64 processor has it). The pixels of a
// group that hangs over the span's end are loaded and stored lane by lane, so nothing outside the
// span is ever touched.
constexpr int kGroup = 4;

// Depth, rhw, u / w and v / w of four neighbouring pixels, stepped a group at a time. The four
// planes are evaluated together at each span's start.
class Interpolants {
public:
    explicit Interpolants(const TriangleGradients& g)
        : atOrigin_(_mm_set_ps(g.vOverW.atOrigin, g.uOverW.atOrigin, g.rhw.atOrigin, g.z.atOrigin)),
          perX_(_mm_set_ps(g.vOverW.perX, g.uOverW.perX, g.rhw.perX, g.z.perX)),
          perY_(_mm_set_ps(g.vOverW.perY, g.uOverW.perY, g.rhw.perY, g.z.perY)) {
        const __m128 lanes = _mm_set_ps(3, 2, 1, 0);
        const __m128 groupSteps = _mm_mul_ps(perX_, _mm_set1_ps(kGroup));
        forEachLane([&]<int I>() {
            laneOffsets_[I] = _mm_mul_ps(broadcast<I>(perX_), lanes);
            groupStep_[I] = broadcast<I>(groupSteps);
        });
    }

    void start(float dx, float dy) {
        const __m128 first =
            _mm_add_ps(atOrigin_, _mm_add_ps(_mm_mul_ps(perX_, _mm_set1_ps(dx)), _mm_mul_ps(perY_, _mm_set1_ps(dy))));
        forEachLane([&]<int I>() { value_[I] = _mm_add_ps(broadcast<I>(first), laneOffsets_[I]); });
    }

    // Only the first Used interpolants (depth alone for untextured spans).
    template <int Used>
    void advance() {
        for (int i = 0; i < Used; ++i) value_[i] = _mm_add_ps(value_[i], groupStep_[i]);
    }

    __m128 z() const { return value_[0]; }
    __m128 rhw() const { return value_[1]; }
    __m128 uOverW() const { return value_[2]; }
    __m128 vOverW() const { return value_[3]; }

private:
    template <int Lane>
    static __m128 broadcast(__m128 v) {
        return _mm_shuffle_ps(v, v, _MM_SHUFFLE(Lane, Lane, Lane, Lane));
    }

    template <typename Body>
    static void forEachLane(Body body) {
        body.template operator()<0>();
        body.template operator()<1>();
        body.template operator()<2>();
        body.template operator()<3>();
    }

    __m128 atOrigin_, perX_, perY_;
    __m128 laneOffsets_[4], groupStep_[4];
    __m128 value_[4];
};

// floor (x) per lane. Values beyond the int range come out as arbitrary ints, which addressing
// then folds back into the texture.
__m128i floorToInt(__m128 x) {
    const __m128i truncated = _mm_cvttps_epi32(x);
    const __m128 back = _mm_cvtepi32_ps(truncated);
    return _mm_add_epi32(truncated, _mm_castps_si128(_mm_cmplt_ps(x, back)));
}

__m128i clampToRange(__m128i i, __m128i maximum) {
    i = _mm_andnot_si128(_mm_srai_epi32(i, 31), i);  // negative → 0
    const __m128i over = _mm_cmpgt_epi32(i, maximum);
    return _mm_or_si128(_mm_and_si128(over, maximum), _mm_andnot_si128(over, i));
}

__m128i select(__m128i mask, __m128i chosen, __m128i otherwise) {
    return _mm_or_si128(_mm_and_si128(mask, chosen), _mm_andnot_si128(mask, otherwise));
}

// Gouraud colour of four neighbouring pixels in 8.8 fixed point, 16-bit lanes in memory order
// (blue, green, red, alpha), pixels 0 and 1 in the low register, 2 and 3 in the high one. Each span
// starts from the planes clamped to 0 … 255 and steps with saturating arithmetic, so no pixel can
// leave the range even when a sliver triangle's planes are badly conditioned.
class ColorRamp {
public:
    explicit ColorRamp(const TriangleGradients& g)
        : atOrigin_(_mm_set_ps(g.alpha.atOrigin, g.red.atOrigin, g.green.atOrigin, g.blue.atOrigin)),
          perX_(_mm_set_ps(g.alpha.perX, g.red.perX, g.green.perX, g.blue.perX)),
          perY_(_mm_set_ps(g.alpha.perY, g.red.perY, g.green.perY, g.blue.perY)) {
        // The step per pixel (NaN as −255), split into its rising and falling parts for unsigned
        // saturation.
        const __m128i step = _mm_cvttps_epi32(
            _mm_mul_ps(_mm_min_ps(_mm_set1_ps(255.0f), _mm_max_ps(perX_, _mm_set1_ps(-255.0f))), _mm_set1_ps(256.0f)));
        const __m128i zero = _mm_setzero_si128();
        const __m128i rising = toLanes(positivePart(step)), falling = toLanes(positivePart(_mm_sub_epi32(zero, step)));
        // Pixel 1 is one step on from pixel 0; pixels 2 and 3 two steps on from 0 and 1; a group four.
        laneRising_ = _mm_unpacklo_epi64(zero, rising);
        laneFalling_ = _mm_unpacklo_epi64(zero, falling);
        twoRising_ = doubled(_mm_unpacklo_epi64(rising, rising));
        twoFalling_ = doubled(_mm_unpacklo_epi64(falling, falling));
        groupRising_ = doubled(twoRising_);
        groupFalling_ = doubled(twoFalling_);
    }

    void start(float dx, float dy) {
        const __m128 channels =
            _mm_add_ps(atOrigin_, _mm_add_ps(_mm_mul_ps(perX_, _mm_set1_ps(dx)), _mm_mul_ps(perY_, _mm_set1_ps(dy))));
        const __m128 clamped = _mm_min_ps(_mm_set1_ps(255.0f), _mm_max_ps(channels, _mm_setzero_ps()));
        // 8.8, rounding when the fraction is dropped; NaN became 0 above.
        const __m128i fixed =
            _mm_add_epi32(_mm_cvttps_epi32(_mm_mul_ps(clamped, _mm_set1_ps(256.0f))), _mm_set1_epi32(128));
        const __m128i first = toLanes(fixed);
        low_ = step(_mm_unpacklo_epi64(first, first), laneRising_, laneFalling_);
        high_ = step(low_, twoRising_, twoFalling_);
    }

    void advance() {
        low_ = step(low_, groupRising_, groupFalling_);
        high_ = step(high_, groupRising_, groupFalling_);
    }

    // Channels 0 … 255 as 16-bit lanes: pixels 0 and 1 (low), 2 and 3 (high).
    __m128i low() const { return _mm_srli_epi16(low_, 8); }
    __m128i high() const { return _mm_srli_epi16(high_, 8); }

private:
    // One of rising and falling is 0 in every lane, so this is a saturating move either way.
    static __m128i step(__m128i v, __m128i rising, __m128i falling) {
        return _mm_subs_epu16(_mm_adds_epu16(v, rising), falling);
    }

    static __m128i doubled(__m128i v) { return _mm_adds_epu16(v, v); }

    static __m128i positivePart(__m128i v) { return _mm_andnot_si128(_mm_srai_epi32(v, 31), v); }

    // The low 16 bits of each 32-bit lane as a 16-bit lane, in the low half of the register.
    static __m128i toLanes(__m128i v) {
        v = _mm_srai_epi32(_mm_slli_epi32(v, 16), 16);
        return _mm_packs_epi32(v, v);
    }

    __m128 atOrigin_, perX_, perY_;
    __m128i laneRising_, laneFalling_, twoRising_, twoFalling_, groupRising_, groupFalling_;
    __m128i low_ = _mm_setzero_si128(), high_ = _mm_setzero_si128();
};

// Texture × diffuse per channel, (t × (c + 1)) >> 8: exact when either side is 0 or 255.
__m128i modulate(__m128i texels, const ColorRamp& color) {
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i low = _mm_mullo_epi16(_mm_unpacklo_epi8(texels, zero), _mm_add_epi16(color.low(), one));
    const __m128i high = _mm_mullo_epi16(_mm_unpackhi_epi8(texels, zero), _mm_add_epi16(color.high(), one));
    return _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8));
}

// Point sampling of four pixels: the texel whose area holds (u × width, v × height). Built once per
// batch of spans, so the texture's constants stay out of the pixel loop.
template <TextureMode Mode>
class TextureSampler {
public:
    explicit TextureSampler(const DrawContext& c)
        : texels_(c.texels),
          width_(_mm_set1_ps(static_cast<float>(c.textureWidth))),
          height_(_mm_set1_ps(static_cast<float>(c.textureHeight))),
          subtexelWidth_(_mm_set1_ps(static_cast<float>(c.textureWidth) * 256.0f)),
          subtexelHeight_(_mm_set1_ps(static_cast<float>(c.textureHeight) * 256.0f)),
          lastX_(_mm_set1_ps(static_cast<float>(c.textureWidth - 1))),
          lastY_(_mm_set1_ps(static_cast<float>(c.textureHeight - 1))),
          maxX_(_mm_set1_epi32(c.textureWidth - 1)),
          maxY_(_mm_set1_epi32(c.textureHeight - 1)),
          widthShift_(_mm_cvtsi32_si128(c.textureWidthShift)) {}

    __m128i sample(__m128 u, __m128 v) const {
        __m128i index;
        if constexpr (Mode == TextureMode::WrapPowerOfTwo) {
            // In 1/256 texel the arithmetic shift floors for free; coordinates beyond ±2^23 texels
            // wrap to arbitrary texels.
            const __m128i x = _mm_srai_epi32(_mm_cvttps_epi32(_mm_mul_ps(u, subtexelWidth_)), 8);
            const __m128i y = _mm_srai_epi32(_mm_cvttps_epi32(_mm_mul_ps(v, subtexelHeight_)), 8);
            index = _mm_or_si128(_mm_sll_epi32(_mm_and_si128(y, maxY_), widthShift_), _mm_and_si128(x, maxX_));
        } else {
            __m128i x, y;
            if constexpr (Mode == TextureMode::Wrap) {
                // The fraction of the coordinate picks the texel, for any size.
                const __m128 uFraction = _mm_sub_ps(u, _mm_cvtepi32_ps(floorToInt(u)));
                const __m128 vFraction = _mm_sub_ps(v, _mm_cvtepi32_ps(floorToInt(v)));
                x = clampToRange(floorToInt(_mm_mul_ps(uFraction, width_)), maxX_);
                y = clampToRange(floorToInt(_mm_mul_ps(vFraction, height_)), maxY_);
            } else {
                // Clamped while still floats (NaN goes to 0), so huge coordinates reach the edge.
                x = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(_mm_mul_ps(u, width_), _mm_setzero_ps()), lastX_));
                y = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(_mm_mul_ps(v, height_), _mm_setzero_ps()), lastY_));
            }
            // Below 2^24 texels the float product is exact.
            index = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(y), width_), _mm_cvtepi32_ps(x)));
        }
        alignas(16) int32_t lanes[kGroup];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), index);
        return _mm_set_epi32(static_cast<int32_t>(texels_[lanes[3]]), static_cast<int32_t>(texels_[lanes[2]]),
                             static_cast<int32_t>(texels_[lanes[1]]), static_cast<int32_t>(texels_[lanes[0]]));
    }

private:
    const uint32_t* texels_;
    __m128 width_, height_, subtexelWidth_, subtexelHeight_, lastX_, lastY_;
    __m128i maxX_, maxY_, widthShift_;
};

// The blend factor as a weight out of 256.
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
__m128i blendAnyFactors(const DrawContext& c, __m128i source, __m128i destination) {
    alignas(16) uint32_t s[kGroup], d[kGroup];
    _mm_store_si128(reinterpret_cast<__m128i*>(s), source);
    _mm_store_si128(reinterpret_cast<__m128i*>(d), destination);
    for (int i = 0; i < kGroup; ++i) {
        const uint32_t sourceAlpha = s[i] >> 24;
        uint32_t result = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const uint32_t sc = (s[i] >> shift) & 0xFF, dc = (d[i] >> shift) & 0xFF;
            const uint32_t sum = sc * blendWeight(c.sourceFactor, sc, sourceAlpha) +
                                 dc * blendWeight(c.destinationFactor, sc, sourceAlpha);
            result |= std::min<uint32_t>(sum >> 8, 255) << shift;
        }
        d[i] = result;
    }
    return _mm_load_si128(reinterpret_cast<const __m128i*>(d));
}

// Each pixel's alpha in all four of its 16-bit lanes.
__m128i broadcastAlpha(__m128i pixels16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// The written pixels; the render target's unused top byte is left 0.
template <BlendMode Blend>
__m128i blendPixels(const DrawContext& c, __m128i source, __m128i destination) {
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), full = _mm_set1_epi16(256);
    const __m128i sLow = _mm_unpacklo_epi8(source, zero), sHigh = _mm_unpackhi_epi8(source, zero);
    const __m128i dLow = _mm_unpacklo_epi8(destination, zero), dHigh = _mm_unpackhi_epi8(destination, zero);
    __m128i result;
    if constexpr (Blend == BlendMode::Replace) {
        result = source;
    } else if constexpr (Blend == BlendMode::AlphaBlend) {
        // (s × (a + 1) + d × (256 − a)) >> 8; the sum stays below 2^16.
        auto mix = [&](__m128i s, __m128i d) {
            const __m128i a = broadcastAlpha(s);
            return _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(s, _mm_add_epi16(a, one)), _mm_mullo_epi16(d, _mm_sub_epi16(full, a))),
                8);
        };
        result = _mm_packus_epi16(mix(sLow, dLow), mix(sHigh, dHigh));
    } else if constexpr (Blend == BlendMode::Additive) {
        auto weighted = [&](__m128i s) {
            return _mm_srli_epi16(_mm_mullo_epi16(s, _mm_add_epi16(broadcastAlpha(s), one)), 8);
        };
        result = _mm_adds_epu8(_mm_packus_epi16(weighted(sLow), weighted(sHigh)), destination);
    } else if constexpr (Blend == BlendMode::Multiply) {
        auto product = [&](__m128i s, __m128i d) {
            return _mm_srli_epi16(_mm_mullo_epi16(d, _mm_add_epi16(s, one)), 8);
        };
        result = _mm_packus_epi16(product(sLow, dLow), product(sHigh, dHigh));
    } else {
        result = blendAnyFactors(c, source, destination);
    }
    return _mm_and_si128(result, _mm_set1_epi32(0x00FFFFFF));
}

// The first `count` (1 … 3) 32-bit values at p as the low lanes of a register, the rest 0; and the
// store of just those lanes. The end of a span goes through these, so nothing past it is touched.
__m128i loadFew(const void* p, int count) {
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

void storeFew(void* p, __m128i v, int count) {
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

template <TextureMode Mode, bool DepthTest, BlendMode Blend>
void drawSpans(const DrawContext& c, const TriangleGradients& g, const Span* spans, int count) {
    Interpolants attributes(g);
    const TextureSampler<Mode> sampler(c);
    ColorRamp color(g);
    const __m128i alphaReference = _mm_set1_epi32(c.alphaReference);

    for (const Span* span = spans; span != spans + count; ++span) {
        const float dx = static_cast<float>(span->xBegin) - g.originX;
        const float dy = static_cast<float>(span->y) - g.originY;
        attributes.start(dx, dy);
        color.start(dx, dy);
        uint32_t* pixelRow = c.pixels + static_cast<ptrdiff_t>(span->y) * c.pitch;
        float* depthRow = c.depth + static_cast<ptrdiff_t>(span->y) * c.depthPitch;

        // Shades the group's lanes set in laneMask into pixels and depths; false when the depth
        // test, or the alpha test before blending, leaves nothing to write.
        auto shadeGroup = [&](__m128i& pixels, __m128& depths, __m128i laneMask) {
            __m128i mask = laneMask;
            if constexpr (DepthTest) {
                mask = _mm_and_si128(mask, _mm_castps_si128(_mm_cmple_ps(attributes.z(), depths)));
                if (_mm_movemask_epi8(mask) == 0) return false;
            }
            __m128i source;
            if constexpr (Mode == TextureMode::None) {
                source = _mm_packus_epi16(color.low(), color.high());
            } else {
                const __m128 w = _mm_div_ps(_mm_set1_ps(1.0f), attributes.rhw());
                const __m128i texels =
                    sampler.sample(_mm_mul_ps(attributes.uOverW(), w), _mm_mul_ps(attributes.vOverW(), w));
                source = modulate(texels, color);
            }
            mask = _mm_and_si128(mask, _mm_cmpgt_epi32(_mm_srli_epi32(source, 24), alphaReference));
            // A group the alpha test empties (the clear border of a picture) skips its blending.
            if constexpr (Blend != BlendMode::Replace) {
                if (_mm_movemask_epi8(mask) == 0) return false;
            }
            pixels = select(mask, blendPixels<Blend>(c, source, pixels), pixels);
            if constexpr (DepthTest) {
                const __m128 maskPs = _mm_castsi128_ps(mask);
                depths = _mm_or_ps(_mm_and_ps(maskPs, attributes.z()), _mm_andnot_ps(maskPs, depths));
            }
            return true;
        };
        auto advance = [&] {
            attributes.advance<Mode == TextureMode::None ? 1 : 4>();
            color.advance();
        };

        int x = span->xBegin;
        for (; x + kGroup <= span->xEnd; x += kGroup) {
            auto* pixelsAt = reinterpret_cast<__m128i*>(pixelRow + x);
            __m128i pixels = _mm_loadu_si128(pixelsAt);
            __m128 depths = DepthTest ? _mm_loadu_ps(depthRow + x) : _mm_setzero_ps();
            if (shadeGroup(pixels, depths, _mm_set1_epi32(-1))) {
                _mm_storeu_si128(pixelsAt, pixels);
                if constexpr (DepthTest) _mm_storeu_ps(depthRow + x, depths);
            }
            advance();
        }
        const int rest = span->xEnd - x;
        if (rest > 0) {
            __m128i pixels = loadFew(pixelRow + x, rest);
            __m128 depths = DepthTest ? _mm_castsi128_ps(loadFew(depthRow + x, rest)) : _mm_setzero_ps();
            if (shadeGroup(pixels, depths, _mm_cmpgt_epi32(_mm_set1_epi32(rest), _mm_set_epi32(3, 2, 1, 0)))) {
                storeFew(pixelRow + x, pixels, rest);
                if constexpr (DepthTest) storeFew(depthRow + x, _mm_castps_si128(depths), rest);
            }
        }
    }
}

constexpr int kTextureModes = 4, kBlendModes = 5;

template <size_t Index>
constexpr SpanFunction spanFunctionAt() {
    constexpr auto mode = static_cast<TextureMode>(Index / (2 * kBlendModes));
    constexpr bool depthTest = (Index / kBlendModes) % 2 == 1;
    constexpr auto blend = static_cast<BlendMode>(Index % kBlendModes);
    return &drawSpans<mode, depthTest, blend>;
}

template <size_t... Index>
constexpr std::array<SpanFunction, sizeof...(Index)> makeSpanTable(std::index_sequence<Index...>) {
    return {spanFunctionAt<Index>()...};
}

constexpr auto kSpanTable = makeSpanTable(std::make_index_sequence<kTextureModes * 2 * kBlendModes>());

}  // namespace

SpanFunction selectSpanFunction(TextureMode texture, bool depthTest, BlendMode blend) {
    const int index = (static_cast<int>(texture) * 2 + (depthTest ? 1 : 0)) * kBlendModes + static_cast<int>(blend);
    return kSpanTable[index];
}

}  // namespace platform
