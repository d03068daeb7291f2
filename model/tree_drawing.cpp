// The walk visits parents before their children, so each part builds on its parent's rotation and
// joint of this drawing. Every angle is a whole degree (wholeDegree) whose sine and cosine come from
// the degree table's.
//
// How it is fast: no allocation; the world matrix, a product of five matrices of which four are a
// scale or a translation, is written out element by element (the same values as the products).

#include "model/tree_drawing.h"

#include <array>

#include "render3d/math/matrices.h"
#include "render3d/math/scalars.h"
#include "render3d/picture_queue.h"

namespace model {
namespace {

using render3d::buildAxisRotation;
using render3d::buildRotationX;
using render3d::buildRotationY;
using render3d::buildRotationZ;
using render3d::multiplyMatrix;
using render3d::transformPoint;

enum class Way { Plain, Colour, Outline };

D3DVECTOR plus(const D3DVECTOR& a, const D3DVECTOR& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

D3DVECTOR minus(const D3DVECTOR& a, const D3DVECTOR& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Scale(s) × Translate(−pivot ⊙ s) × rotation × Translate(joint ⊙ s) × Translate(position): the
// rotation's rows scaled, and in the fourth row the scaled pivot turned back, then the scaled joint
// and the position added, in the order the products add them.
D3DMATRIX placedMatrix(const D3DMATRIX& rotation, const D3DVECTOR& s, const D3DVECTOR& pivot, const D3DVECTOR& joint,
                       const D3DVECTOR& position) {
    const float px = -pivot.x * s.x, py = -pivot.y * s.y, pz = -pivot.z * s.z;
    const D3DMATRIX& r = rotation;
    D3DMATRIX w;
    w._11 = s.x * r._11, w._12 = s.x * r._12, w._13 = s.x * r._13, w._14 = s.x * r._14;
    w._21 = s.y * r._21, w._22 = s.y * r._22, w._23 = s.y * r._23, w._24 = s.y * r._24;
    w._31 = s.z * r._31, w._32 = s.z * r._32, w._33 = s.z * r._33, w._34 = s.z * r._34;
    w._41 = px * r._11 + py * r._21 + pz * r._31 + r._41 + joint.x * s.x + position.x;
    w._42 = px * r._12 + py * r._22 + pz * r._32 + r._42 + joint.y * s.y + position.y;
    w._43 = px * r._13 + py * r._23 + pz * r._33 + r._43 + joint.z * s.z + position.z;
    w._44 = px * r._14 + py * r._24 + pz * r._34 + r._44;
    return w;
}

class TreeWalk {
public:
    TreeWalk(render3d::GX_D3D& display, PartTree& tree, Way way)
        : display_(display),
          tree_(tree),
          way_(way),
          turns_(render3d::degreeSineCosine()),
          colour_(render3d::pictureColour(display.overrideColour.r, display.overrideColour.g, display.overrideColour.b,
                                          display.overrideColour.a)) {}

    // Part i and, in order, its children. A part already on the way down from the root (children
    // lists that loop) is skipped, and a walk reaches at most as many parts as a tree holds, however
    // often the lists name the same parts.
    void walk(std::int32_t i) {
        if (i < 0 || i >= kMaxParts || onPath_[i] || visitsLeft_ == 0) return;
        --visitsLeft_;
        onPath_[i] = true;
        ModelPart& part = tree_.parts[i];
        place(part, i);
        draw(part);
        for (const std::int32_t child : part.children) {
            if (child != -1) walk(child);
        }
        onPath_[i] = false;
    }

private:
    render3d::SineCosine turn(float degrees) const { return turns_[render3d::wholeDegree(degrees)]; }

    // AxisRotY × Rbase × AxisRotX × AxisRotZ, the animation turning about the part's own axes (the
    // first with its z negated, the third carried by the first turn).
    D3DMATRIX partTurn(const ModelPart& part) const {
        const D3DMATRIX base = multiplyMatrix(
            multiplyMatrix(buildRotationY(turn(part.baseRotation.y)), buildRotationX(turn(part.baseRotation.x))),
            buildRotationZ(turn(part.baseRotation.z)));
        const D3DMATRIX axisX =
            buildAxisRotation({part.axisX.x, part.axisX.y, -part.axisX.z}, turn(part.animRotation.x));
        const D3DMATRIX axisY = buildAxisRotation(part.axisY, turn(part.animRotation.y));
        const D3DMATRIX axisZ = buildAxisRotation(transformPoint(part.axisZ, axisX), turn(part.animRotation.z));
        return multiplyMatrix(multiplyMatrix(multiplyMatrix(axisY, base), axisX), axisZ);
    }

    // The part's rotation, joint points and world matrix of this drawing.
    void place(ModelPart& part, std::int32_t i) const {
        D3DMATRIX turnMatrix = partTurn(part);
        if (i == tree_.rootIndex) {
            const std::array<float, 6>& placement = tree_.drawPlacement;
            turnMatrix = multiplyMatrix(multiplyMatrix(multiplyMatrix(turnMatrix, buildRotationY(turn(placement[4]))),
                                                       buildRotationX(turn(placement[3]))),
                                        buildRotationZ(turn(placement[5])));
        }
        if (part.parent >= 0 && part.parent < kMaxParts) {
            const ModelPart& parent = tree_.parts[part.parent];
            const D3DMATRIX& p = parent.rotationMatrix;
            part.rotationMatrix = multiplyMatrix(turnMatrix, p);
            const D3DVECTOR t = transformPoint(part.animOffset, p);
            part.jointPoint = plus(part.position, minus(parent.jointPoint, parent.pivot));
            part.worldJoint =
                plus(plus(transformPoint(minus(part.jointPoint, parent.jointPoint), p), parent.worldJoint), t);
        } else {
            part.rotationMatrix = turnMatrix;
            part.jointPoint = part.worldJoint = plus(part.position, transformPoint(part.animOffset, turnMatrix));
        }
        const float scale = tree_.treeScale;
        const D3DVECTOR s{scale + tree_.scaleDelta[0] * scale, scale + tree_.scaleDelta[1] * scale,
                          scale + tree_.scaleDelta[2] * scale};
        const D3DVECTOR position{tree_.drawPosition[0], tree_.drawPosition[1], tree_.drawPosition[2]};
        part.worldMatrix = placedMatrix(part.rotationMatrix, s, part.pivot, part.worldJoint, position);
    }

    // The mesh of the part the part shows (its meshSource), if that part has one.
    void draw(const ModelPart& part) {
        const std::int32_t m = part.meshSource;
        if (m < 0 || m >= kMaxParts) return;
        MeshBuffer& mesh = tree_.parts[m].mesh;
        MeshBuffer& hull = tree_.parts[m].outlineMesh;
        if (mesh.vertices.empty()) return;
        switch (way_) {
            case Way::Plain:
                display_.drawMesh(mesh.textureHandle, mesh.vertices, mesh.vertexNormals, &part.worldMatrix);
                break;
            case Way::Colour:
                if (hull.vertices.empty()) return;
                // The hull keeps this colour, also for later outlines of the same model.
                for (platform::D3DLVERTEX& vertex : hull.vertices) vertex.color = colour_;
                display_.drawMesh(display_.overrideUsesTexture ? mesh.textureHandle : -1, hull.vertices,
                                  hull.vertexNormals, &part.worldMatrix);
                break;
            case Way::Outline:
                if (hull.vertices.empty()) return;
                display_.drawMesh(hull.textureHandle, hull.vertices, hull.vertexNormals, &part.worldMatrix);
                break;
        }
    }

    render3d::GX_D3D& display_;
    PartTree& tree_;
    const Way way_;
    const std::array<render3d::SineCosine, 360>& turns_;
    const std::uint32_t colour_;
    std::array<bool, kMaxParts> onPath_{};
    int visitsLeft_ = kMaxParts;
};

void drawTree(render3d::GX_D3D& display, OBJECTBASE& object, Way way) {
    if (!display.hasDevice3D()) return;
    PartTree& tree = object.tree;
    tree.drawPosition = {object.posX, object.posY, object.posZ};
    tree.drawPlacement = {object.posX, object.posY, object.posZ, object.rotX, object.rotY, object.rotZ};
    if (way == Way::Outline) {
        if (!tree.hasOutline) return;
        // The hull's far side, facing away from the camera, is what shows around the model.
        display.device->setCullMode(platform::CullMode::Clockwise);
        TreeWalk(display, tree, way).walk(tree.rootIndex);
        display.device->setCullMode(platform::CullMode::CounterClockwise);
        return;
    }
    TreeWalk(display, tree, way).walk(tree.rootIndex);
}

}  // namespace

void drawTreePlain(render3d::GX_D3D& display, OBJECTBASE& object) {
    drawTree(display, object, Way::Plain);
}

void drawTreeColour(render3d::GX_D3D& display, OBJECTBASE& object) {
    drawTree(display, object, Way::Colour);
}

void drawTreeOutline(render3d::GX_D3D& display, OBJECTBASE& object) {
    drawTree(display, object, Way::Outline);
}

}  // namespace model
