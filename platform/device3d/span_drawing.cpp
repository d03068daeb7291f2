#include "platform/device3d/span_drawing.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/device3d/saturate.h"

namespace platform {

namespace {

// Gouraud colour along one span in 16.16 fixed point. Both ends come from the planes clamped to
// 0 … 255 and the step is truncated towards the far end, so no pixel can leave the range even when
// a sliver triangle's planes are badly conditioned.
class ColorRamp {
public:
    ColorRamp(const TriangleGradients& g, float dx, float dy, int length) {
        const AttributePlane* planes[4] = {&g.alpha, &g.red, &g.green, &g.blue};
        for (int i = 0; i < 4; ++i) {
            value_[i] = toFixed(planes[i]->at(dx, dy));
            const int32_t end = toFixed(planes[i]->at(dx + static_cast<float>(length - 1), dy));
            step_[i] = length > 1 ? (end - value_[i]) / (length - 1) : 0;
        }
    }

    void advance() {
        for (int i = 0; i < 4; ++i) value_[i] += step_[i];
    }

    uint32_t channel(int i) const { return static_cast<uint32_t>(value_[i]) >> 16; }

    uint32_t packed() const { return channel(0) << 24 | channel(1) << 16 | channel(2) << 8 | channel(3); }

private:
    // The half added rounds to nearest when the fraction is dropped.
    static int32_t toFixed(float channel) {
        return static_cast<int32_t>(std::min(255.0f, std::max(0.0f, channel)) * 65536.0f) + 32768;
    }

    int32_t value_[4];
    int32_t step_[4];
};

// Texture × diffuse per channel; exact when either side is 0 or 255.
inline uint32_t modulate(uint32_t texel, const ColorRamp& color) {
    uint32_t result = 0;
    for (int i = 0; i < 4; ++i) {
        const int shift = 24 - 8 * i;
        const uint32_t t = (texel >> shift) & 0xFF;
        result |= ((t * (color.channel(i) + 1)) >> 8) << shift;
    }
    return result;
}

// Texel index of one coordinate wrapped into 0 … size − 1 for any size: the fraction of the
// coordinate picks the texel.
inline int wrappedIndex(float t, int size) {
    const float fraction = t - static_cast<float>(saturatedFloor(t));
    return std::clamp(saturatedFloor(fraction * static_cast<float>(size)), 0, size - 1);
}

// Point sampling: the texel whose area holds (u × width, v × height).
template <TextureMode Mode>
inline uint32_t sampleTexel(const DrawContext& c, float u, float v) {
    const int w = c.textureWidth, h = c.textureHeight;
    int x, y;
    if constexpr (Mode == TextureMode::WrapPowerOfTwo) {
        x = saturatedFloor(u * static_cast<float>(w)) & (w - 1);
        y = saturatedFloor(v * static_cast<float>(h)) & (h - 1);
        return c.texels[(y << c.textureWidthShift) | x];
    } else if constexpr (Mode == TextureMode::Wrap) {
        x = wrappedIndex(u, w);
        y = wrappedIndex(v, h);
    } else {
        x = std::clamp(saturatedFloor(u * static_cast<float>(w)), 0, w - 1);
        y = std::clamp(saturatedFloor(v * static_cast<float>(h)), 0, h - 1);
    }
    return c.texels[y * w + x];
}

// The blend factor as a weight out of 256.
inline uint32_t blendWeight(BlendFactor factor, uint32_t sourceChannel, uint32_t sourceAlpha) {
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

// source × sourceFactor + destination × destinationFactor per colour channel, saturated at 255.
inline uint32_t blendChannels(uint32_t source, uint32_t destination, BlendFactor sourceFactor,
                              BlendFactor destinationFactor) {
    const uint32_t sourceAlpha = source >> 24;
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t s = (source >> shift) & 0xFF, d = (destination >> shift) & 0xFF;
        const uint32_t sum =
            s * blendWeight(sourceFactor, s, sourceAlpha) + d * blendWeight(destinationFactor, s, sourceAlpha);
        result |= std::min<uint32_t>(sum >> 8, 255) << shift;
    }
    return result;
}

// The written pixel; the render target's unused top byte is left 0.
template <BlendMode Blend>
inline uint32_t blendPixel(const DrawContext& c, uint32_t source, uint32_t destination) {
    if constexpr (Blend == BlendMode::Replace) {
        return source & 0x00FFFFFF;
    } else if constexpr (Blend == BlendMode::AlphaBlend) {
        return blendChannels(source, destination, BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha);
    } else if constexpr (Blend == BlendMode::Additive) {
        return blendChannels(source, destination, BlendFactor::SourceAlpha, BlendFactor::One);
    } else if constexpr (Blend == BlendMode::Multiply) {
        return blendChannels(source, destination, BlendFactor::Zero, BlendFactor::SourceColor);
    } else {
        return blendChannels(source, destination, c.sourceFactor, c.destinationFactor);
    }
}

template <TextureMode Mode, bool DepthTest, BlendMode Blend>
void drawSpan(const DrawContext& c, const TriangleGradients& g, int y, int xBegin, int xEnd) {
    const float dx = static_cast<float>(xBegin) - g.originX, dy = static_cast<float>(y) - g.originY;
    float z = g.z.at(dx, dy);
    float rhw = g.rhw.at(dx, dy), uOverW = g.uOverW.at(dx, dy), vOverW = g.vOverW.at(dx, dy);
    ColorRamp color(g, dx, dy, xEnd - xBegin);
    uint32_t* pixels = c.pixels + static_cast<ptrdiff_t>(y) * c.pitch;
    float* depth = c.depth + static_cast<ptrdiff_t>(y) * c.depthPitch;

    for (int x = xBegin; x < xEnd; ++x) {
        if (!DepthTest || z <= depth[x]) {
            uint32_t source;
            if constexpr (Mode == TextureMode::None) {
                source = color.packed();
            } else {
                const float w = 1.0f / rhw;
                source = modulate(sampleTexel<Mode>(c, uOverW * w, vOverW * w), color);
            }
            if (static_cast<int>(source >> 24) > c.alphaReference) {
                if constexpr (DepthTest) depth[x] = z;
                pixels[x] = blendPixel<Blend>(c, source, pixels[x]);
            }
        }
        z += g.z.perX;
        if constexpr (Mode != TextureMode::None) {
            rhw += g.rhw.perX;
            uOverW += g.uOverW.perX;
            vOverW += g.vOverW.perX;
        }
        color.advance();
    }
}

constexpr int kTextureModes = 4, kBlendModes = 5;

template <size_t Index>
constexpr SpanFunction spanFunctionAt() {
    constexpr auto mode = static_cast<TextureMode>(Index / (2 * kBlendModes));
    constexpr bool depthTest = (Index / kBlendModes) % 2 == 1;
    constexpr auto blend = static_cast<BlendMode>(Index % kBlendModes);
    return &drawSpan<mode, depthTest, blend>;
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
