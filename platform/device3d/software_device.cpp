/*
 * The software rasterizer behind Device3D, the only device createDevice3D hands out. The setters
 * only store state; each draw call turns the stored state into one DrawContext at its start, so
 * every triangle of that call is drawn with the same settings. Triangle lists go through the
 * cached world × view × projection matrix, are rejected or clipped against the view volume by
 * outcodes, projected to the viewport and passed to rasterizeTriangle as fans. Screen-space fans
 * skip the transform and are clipped against the viewport rectangle instead. The device owns the
 * depth buffer and keeps coarseDepth_ told of every clear so its tile bounds stay valid.
 */
#include "platform/device3d/software_device.h"

#include <algorithm>
#include <array>
#include <bit>

#include "platform/device3d/triangle_rasterizer.h"

namespace platform {

namespace {

// Offered in this order: the engine's format search takes the first with four equal channels of
// the display depth, so 4-4-4-4 at 16 bits and 8-8-8-8 at 32; the others show the search skipping.
constexpr std::array<PixelFormat, 5> kTextureFormats = {{
    {PixelFormat::kRgb, 0, 16, 0xF800, 0x07E0, 0x001F, 0},
    {PixelFormat::kRgb | PixelFormat::kAlphaPixels, 0, 16, 0x7C00, 0x03E0, 0x001F, 0x8000},
    kArgb4444,
    {PixelFormat::kRgb, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0},
    kArgb8888,
}};

// D3DMATRIX members default to zero, so only the diagonal needs setting.
D3DMATRIX identity() {
    D3DMATRIX m;
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

// Row-vector product: a first, then b.
D3DMATRIX product(const D3DMATRIX& a, const D3DMATRIX& b) {
    using Elements = std::array<float, 16>;
    // bit_cast treats each matrix as its 16 floats in row order, so element (row, column) sits at
    // row * 4 + column.
    const auto left = std::bit_cast<Elements>(a), right = std::bit_cast<Elements>(b);
    Elements result{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            for (int k = 0; k < 4; ++k) result[row * 4 + column] += left[row * 4 + k] * right[k * 4 + column];
        }
    }
    return std::bit_cast<D3DMATRIX>(result);
}

// The vertex is taken as the row vector (x, y, z, 1), so the fourth matrix row adds the
// translation. Colour is split from 0xAARRGGBB into 0 … 255 floats; specular is dropped.
ClipVertex toClipSpace(const D3DLVERTEX& v, const D3DMATRIX& m) {
    ClipVertex c;
    c.x = v.x * m._11 + v.y * m._21 + v.z * m._31 + m._41;
    c.y = v.x * m._12 + v.y * m._22 + v.z * m._32 + m._42;
    c.z = v.x * m._13 + v.y * m._23 + v.z * m._33 + m._43;
    c.w = v.x * m._14 + v.y * m._24 + v.z * m._34 + m._44;
    c.tu = v.tu;
    c.tv = v.tv;
    c.alpha = static_cast<float>(v.color >> 24);
    c.red = static_cast<float>((v.color >> 16) & 0xFF);
    c.green = static_cast<float>((v.color >> 8) & 0xFF);
    c.blue = static_cast<float>(v.color & 0xFF);
    return c;
}

RasterVertex fromScreenVertex(const D3DTLVERTEX& v) {
    RasterVertex r;
    r.x = v.x;
    r.y = v.y;
    r.z = v.z;
    r.rhw = v.rhw;
    r.uOverW = v.tu * v.rhw;
    r.vOverW = v.tv * v.rhw;
    r.alpha = static_cast<float>(v.color >> 24);
    r.red = static_cast<float>((v.color >> 16) & 0xFF);
    r.green = static_cast<float>((v.color >> 8) & 0xFF);
    r.blue = static_cast<float>(v.color & 0xFF);
    return r;
}

// A clipped polygon is convex, so fanning from vertex 0 covers it: five corners give (0,1,2),
// (0,2,3), (0,3,4). A count of 0 draws nothing.
void drawFan(const RasterVertex* polygon, int count, const DrawContext& context) {
    for (int i = 1; i + 1 < count; ++i) rasterizeTriangle(polygon[0], polygon[i], polygon[i + 1], context);
}

// Four factor pairs get dedicated modes; any other pair falls to OtherFactors, for which
// drawContext also hands over the raw factors.
BlendMode blendModeOf(BlendFactor source, BlendFactor destination) {
    if (source == BlendFactor::One && destination == BlendFactor::Zero) return BlendMode::Replace;
    if (source == BlendFactor::SourceAlpha && destination == BlendFactor::InverseSourceAlpha) {
        return BlendMode::AlphaBlend;
    }
    if (source == BlendFactor::SourceAlpha && destination == BlendFactor::One) return BlendMode::Additive;
    if (source == BlendFactor::Zero && destination == BlendFactor::SourceColor) return BlendMode::Multiply;
    return BlendMode::OtherFactors;
}

}  // namespace

std::unique_ptr<Device3D> createDevice3D(DeviceType type, const RenderTarget& target) {
    // Any type but RgbEmulation answers null, as does an unusable target.
    if (type != DeviceType::RgbEmulation || !target.valid()) return nullptr;
    return std::make_unique<SoftwareDevice>(target);
}

SoftwareDevice::SoftwareDevice(const RenderTarget& target)
    : world_(identity()), view_(identity()), projection_(identity()), worldViewProjection_(identity()) {
    setRenderTarget(target);
}

std::span<const PixelFormat> SoftwareDevice::textureFormats() const {
    return kTextureFormats;
}

std::shared_ptr<TextureSurface> SoftwareDevice::createTexture(int width, int height, const PixelFormat& format) {
    // The format must equal one of the offered five in all seven fields, flags and masks included.
    if (std::find(kTextureFormats.begin(), kTextureFormats.end(), format) == kTextureFormats.end()) return nullptr;
    return TextureSurface::create(width, height, format);
}

bool SoftwareDevice::setRenderTarget(const RenderTarget& target) {
    if (!target.valid()) return false;
    const size_t depthSize = static_cast<size_t>(target.width) * target.height;
    // The depth buffer is reallocated only when the pixel count changes; a fresh buffer is all 1.0
    // and coarseDepth_ restarts at that value. Otherwise the old depths are kept.
    if (depth_.size() != depthSize) {
        depth_.assign(depthSize, 1.0f);
        coarseDepth_.track(depth_.data(), target.width, target.height, 1.0f);
    }
    target_ = target;
    viewport_ = {0, 0, static_cast<uint32_t>(target.width), static_cast<uint32_t>(target.height), 0.0f, 1.0f};
    return true;
}

bool SoftwareDevice::setViewport(const D3DVIEWPORT7& viewport) {
    // The sums are taken in 64 bits so x + width cannot wrap: x = 0xFFFFFFFF with width 2 would
    // give 1 in 32 bits and pass the bound test.
    const uint64_t right = uint64_t{viewport.x} + viewport.width, bottom = uint64_t{viewport.y} + viewport.height;
    if (viewport.width == 0 || viewport.height == 0) return false;
    if (right > static_cast<uint64_t>(target_.width) || bottom > static_cast<uint64_t>(target_.height)) return false;
    viewport_ = viewport;
    return true;
}

void SoftwareDevice::setTransform(TransformKind kind, const D3DMATRIX& matrix) {
    switch (kind) {
        case TransformKind::World:
            world_ = matrix;
            break;
        case TransformKind::View:
            view_ = matrix;
            break;
        case TransformKind::Projection:
            projection_ = matrix;
            break;
    }
    // Recomputed on each change so draws use one cached matrix; the order world, view, projection
    // follows the row-vector convention.
    worldViewProjection_ = product(product(world_, view_), projection_);
}

void SoftwareDevice::clearDepth(float z) {
    // Depth rows are target_.width floats apart, not pitch. The same rectangle then goes to
    // coarseDepth_ so its recorded maxima match the new depths.
    for (uint32_t y = viewport_.y; y < viewport_.y + viewport_.height; ++y) {
        float* row = depth_.data() + static_cast<size_t>(y) * target_.width + viewport_.x;
        std::fill(row, row + viewport_.width, z);
    }
    coarseDepth_.cleared(static_cast<int>(viewport_.x), static_cast<int>(viewport_.y),
                         static_cast<int>(viewport_.x + viewport_.width),
                         static_cast<int>(viewport_.y + viewport_.height), z);
}

void SoftwareDevice::setBlendFactors(BlendFactor source, BlendFactor destination) {
    sourceBlend_ = source;
    destinationBlend_ = destination;
}

DrawContext SoftwareDevice::drawContext() {
    DrawContext c;
    c.pixels = target_.pixels;
    c.pitch = target_.pitch;
    c.depth = depth_.data();
    c.depthPitch = target_.width;
    c.clipLeft = static_cast<int>(viewport_.x);
    c.clipTop = static_cast<int>(viewport_.y);
    c.clipRight = static_cast<int>(viewport_.x + viewport_.width);
    c.clipBottom = static_cast<int>(viewport_.y + viewport_.height);

    TextureMode textureMode = TextureMode::None;
    if (texture_) {
        c.texels = texture_->texels();
        c.textureWidth = texture_->width();
        c.textureHeight = texture_->height();
        // countr_zero is log2 of the width only for powers of two, e.g. 256 gives 8.
        c.textureWidthShift = std::countr_zero(static_cast<unsigned>(c.textureWidth));
        const bool powerOfTwo = std::has_single_bit(static_cast<unsigned>(c.textureWidth)) &&
                                std::has_single_bit(static_cast<unsigned>(c.textureHeight));
        // Clamp is used for any size, but wrapping takes the power-of-two path only when both
        // width and height are powers of two.
        if (textureAddress_ == TextureAddress::Clamp) {
            textureMode = TextureMode::Clamp;
        } else {
            textureMode = powerOfTwo ? TextureMode::WrapPowerOfTwo : TextureMode::Wrap;
        }
    }
    // −1 stands for alpha test off; otherwise the reference is 0 … 255, so the last argument below
    // is the test flag.
    c.alphaReference = alphaTest_ ? alphaReference_ : -1;
    c.sourceFactor = sourceBlend_;
    c.destinationFactor = destinationBlend_;
    c.cull = cullMode_;
    // The coarse rejection runs only with depth testing on; without the test a hidden triangle
    // must still be drawn.
    c.coarseDepth = depthTest_ ? &coarseDepth_ : nullptr;
    // With blending off the factors are ignored and pixels are replaced.
    const BlendMode blend = alphaBlend_ ? blendModeOf(sourceBlend_, destinationBlend_) : BlendMode::Replace;
    c.drawSpans = selectSpanFunction(textureMode, depthTest_, blend, c.alphaReference >= 0);
    return c;
}

// Direct3D's viewport mapping: x = −1 lands on the centre of the viewport's first pixel column.
RasterVertex SoftwareDevice::project(const ClipVertex& v) const {
    // With viewport x = 0 and width 640, x / w = −1 gives 0 and +1 gives 640. Y is flipped, so y /
    // w = 1 maps to the viewport top, and z / w of 0 … 1 is stretched to minZ … maxZ.
    const float rhw = 1.0f / v.w;
    const float halfWidth = static_cast<float>(viewport_.width) * 0.5f;
    const float halfHeight = static_cast<float>(viewport_.height) * 0.5f;
    RasterVertex r;
    r.x = static_cast<float>(viewport_.x) + (1.0f + v.x * rhw) * halfWidth;
    r.y = static_cast<float>(viewport_.y) + (1.0f - v.y * rhw) * halfHeight;
    r.z = viewport_.minZ + v.z * rhw * (viewport_.maxZ - viewport_.minZ);
    r.rhw = rhw;
    r.uOverW = v.tu * rhw;
    r.vOverW = v.tv * rhw;
    r.red = v.red;
    r.green = v.green;
    r.blue = v.blue;
    r.alpha = v.alpha;
    return r;
}

ScreenRectangle SoftwareDevice::viewportRectangle() const {
    return {static_cast<float>(viewport_.x), static_cast<float>(viewport_.y),
            static_cast<float>(viewport_.x + viewport_.width), static_cast<float>(viewport_.y + viewport_.height)};
}

void SoftwareDevice::drawTriangleList(std::span<const D3DLVERTEX> vertices) {
    const DrawContext context = drawContext();
    // Trailing vertices that do not make a whole triangle are ignored.
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        ClipVertex polygon[kMaxClippedVertices];
        unsigned outsideAll = ~0u, outsideAny = 0;
        for (int k = 0; k < 3; ++k) {
            polygon[k] = toClipSpace(vertices[i + k], worldViewProjection_);
            const unsigned code = viewVolumeOutcode(polygon[k]);
            outsideAll &= code;
            outsideAny |= code;
        }
        // A plane that all three vertices lie outside hides the whole triangle. outsideAny names
        // only the planes some vertex crosses, so clipping skips the rest, and a triangle wholly
        // inside is not clipped at all.
        if (outsideAll != 0) continue;
        const int count = outsideAny == 0 ? 3 : clipToViewVolume(polygon, 3, outsideAny);
        RasterVertex screen[kMaxClippedVertices];
        // Projection comes after clipping, so it divides only by the w of points inside the view
        // volume.
        for (int k = 0; k < count; ++k) screen[k] = project(polygon[k]);
        drawFan(screen, count, context);
    }
}

void SoftwareDevice::drawTriangleFan(std::span<const D3DTLVERTEX> vertices) {
    const DrawContext context = drawContext();
    const ScreenRectangle rectangle = viewportRectangle();
    // Each fan triangle is clipped on its own, with the hub vertex converted again for each; fewer
    // than three vertices draw nothing.
    for (size_t i = 1; i + 1 < vertices.size(); ++i) {
        RasterVertex polygon[kMaxClippedVertices];
        polygon[0] = fromScreenVertex(vertices[0]);
        polygon[1] = fromScreenVertex(vertices[i]);
        polygon[2] = fromScreenVertex(vertices[i + 1]);
        unsigned outsideAll = ~0u, outsideAny = 0;
        for (int k = 0; k < 3; ++k) {
            const unsigned code = rectangleOutcode(polygon[k], rectangle);
            outsideAll &= code;
            outsideAny |= code;
        }
        if (outsideAll != 0) continue;
        const int count = outsideAny == 0 ? 3 : clipToRectangle(polygon, 3, outsideAny, rectangle);
        drawFan(polygon, count, context);
    }
}

}  // namespace platform
