// GX_D3D's two ways of drawing a triangle mesh of pre-lit vertices: drawMesh (with the light-ramp
// shading of the ramp texture) and the vertex-lit drawLitMesh of the field. Both light on the CPU
// and write the result into the mesh's vertices every time they draw; the device's lighting stays
// off.

#include <algorithm>

#include "render3d/gx_d3d.h"
#include "render3d/math/matrices.h"
#include "render3d/math/vectors.h"
#include "render3d/picture_queue.h"

namespace render3d {

namespace {

using platform::BlendFactor;
using platform::D3DLVERTEX;
using platform::TextureAddress;

// Within 0 … 1; NaN (a light that stands exactly on a vertex has no direction) counts as 0.
float unitClamped(float value) {
    return value > 0.0f ? std::min(value, 1.0f) : 0.0f;
}

D3DVECTOR positionOf(const D3DLVERTEX& vertex) {
    return {vertex.x, vertex.y, vertex.z};
}

}  // namespace

void GX_D3D::drawMesh(std::int32_t texture, std::span<D3DLVERTEX> vertices, std::span<const D3DVECTOR> vertexNormals,
                      const D3DMATRIX* world) {
    if (!device) return;
    // Without a ramp texture (its file missing) there is no ramp: an untextured mesh is drawn as it
    // is, not multiplied into the picture.
    if (texture < 0 || texture != rampTexture) {
        selectTexture(texture);
        drawTriangleList(vertices, world);
        return;
    }
    const D3DMATRIX placement = world ? *world : identityMatrix();
    selectTexture(texture);
    lightRamp(vertices, vertexNormals, placement);
    // The ramp multiplies what is already drawn, its texture coordinates kept on the ramp's edge.
    device->setBlendFactors(BlendFactor::Zero, BlendFactor::SourceColor);
    device->setTextureAddress(TextureAddress::Clamp);
    drawTriangleList(vertices, &placement);
    device->setTextureAddress(TextureAddress::Wrap);
    device->setBlendFactors(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha);
}

// The light vector is a point here: the nearer and the more squarely a vertex faces it, the further
// up the ramp (toward v = 0) the vertex samples.
void GX_D3D::lightRamp(std::span<D3DLVERTEX> vertices, std::span<const D3DVECTOR> vertexNormals,
                       const D3DMATRIX& world) const {
    const std::uint32_t colour = pictureColour(lightColour.r, lightColour.g, lightColour.b, 1.0f);
    const std::size_t lit = std::min(vertices.size(), vertexNormals.size());
    for (std::size_t i = 0; i < lit; ++i) {
        const D3DVECTOR position = transformPoint(positionOf(vertices[i]), world);
        const D3DVECTOR toLight{lightVector.x - position.x, lightVector.y - position.y, lightVector.z - position.z};
        const float distance = std::min(vectorLength(toLight) / lightRange, 1.0f);
        const float falloff = (1.0f - distance) * lightDiffuse;
        // The normal is used as stored, not turned by the world matrix.
        const float facing = unitClamped(dotProduct(vertexNormals[i], normalizeVector(toLight)));
        const float level = std::min(falloff * facing + lightAmbient, 1.0f);
        vertices[i].tu = 0.5f;
        vertices[i].tv = 1.0f - level;
        vertices[i].color = colour;
    }
}

// The light vector is a direction here, used as it is (not normalised again).
void GX_D3D::drawLitMesh(std::int32_t texture, std::span<D3DLVERTEX> vertices, std::span<const D3DVECTOR> vertexNormals,
                         const D3DMATRIX* world) {
    if (!device) return;
    selectTexture(texture);
    const std::size_t lit = std::min(vertices.size(), vertexNormals.size());
    for (std::size_t i = 0; i < lit; ++i) {
        const float facing = unitClamped(dotProduct(vertexNormals[i], lightVector));
        const float level = std::min(lightDiffuse * facing + lightAmbient, 1.0f);
        vertices[i].color =
            pictureColour(lightColour.r * level, lightColour.g * level, lightColour.b * level, overrideColour.a);
    }
    drawTriangleList(vertices, world);
}

void GX_D3D::drawTriangleList(std::span<const D3DLVERTEX> vertices, const D3DMATRIX* world) {
    device->setTransform(platform::TransformKind::World, world ? *world : identityMatrix());
    device->drawTriangleList(vertices);
}

}  // namespace render3d
