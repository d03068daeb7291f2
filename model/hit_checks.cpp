// The segment test clips the segment against each plane of the convex body in turn, in the body's
// own frame; the move test reads the plane the segment entered as a floor, a slope or a wall.
//
// How it is fast: a move is first measured against a ball around the object in world space, which
// needs no sine or cosine; only an object it may reach gets its rotation built and the turned test.

#include "model/hit_checks.h"

#include <algorithm>
#include <cmath>

#include "render3d/math/matrices.h"
#include "render3d/math/vectors.h"

namespace model {
namespace {

using render3d::dotProduct;
using render3d::normalizeVector;
using render3d::transformPoint;

constexpr float kParallel = 0.0001f;
// Within about 57 degrees of level a plane is a floor or a slope; within about 43 a floor.
constexpr float kSlopeTilt = 1.0f;
constexpr float kFloorTilt = 0.75f;
// How far past the wall plane (moved out by the margin) a pushed point ends.
constexpr float kWallClearance = 0.125f;
constexpr float kHalfTurn = 3.1415925f;

D3DVECTOR plus(const D3DVECTOR& a, const D3DVECTOR& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

D3DVECTOR minus(const D3DVECTOR& a, const D3DVECTOR& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

D3DVECTOR times(const D3DVECTOR& v, float k) {
    return {v.x * k, v.y * k, v.z * k};
}

// v × Rᵀ: a world direction in the frame R turns the shape into.
D3DVECTOR intoFrame(const D3DVECTOR& v, const D3DMATRIX& r) {
    return {v.x * r._11 + v.y * r._12 + v.z * r._13, v.x * r._21 + v.y * r._22 + v.z * r._23,
            v.x * r._31 + v.y * r._32 + v.z * r._33};
}

float component(const D3DVECTOR& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Whether both ends lie beyond r on the same side of some axis of the shape's frame.
bool outsideBox(const D3DVECTOR& a, const D3DVECTOR& b, float r) {
    for (int axis = 0; axis < 3; ++axis) {
        const float p = component(a, axis), q = component(b, axis);
        if ((p < -r && q < -r) || (p > r && q > r)) return true;
    }
    return false;
}

float sumOfMagnitudes(const D3DVECTOR& v) {
    return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z);
}

// The height of the plane w · p + g = 0 under (x, z), raised by m.
float heightOnPlane(const D3DVECTOR& w, float g, float x, float z, float m) {
    return m - (w.x * x + w.z * z + g) / w.y;
}

}  // namespace

bool segmentHitsShape(HitShape& shape, D3DVECTOR& a, D3DVECTOR& b, float e) {
    if (shape.planeCount <= 0) return false;
    shape.hitPlane = -1;
    const float r = shape.radius + e;
    const D3DMATRIX& rotation = shape.rotation;
    const D3DVECTOR o = transformPoint(shape.offset, rotation);
    D3DVECTOR start = intoFrame(minus(minus(a, o), shape.position), rotation);
    D3DVECTOR end = intoFrame(minus(minus(b, o), shape.position), rotation);
    if (outsideBox(start, end, r)) return false;

    const int planeCount = std::min(shape.planeCount, kMaxHitPlanes);
    for (int i = 0; i < planeCount; ++i) {
        HitPlaneRecord& plane = shape.planes[i];
        const D3DVECTOR& n = plane.normal;
        plane.d = dotProduct(n, plus(plane.point, times(n, e)));
        const bool startInside = plane.d - dotProduct(n, start) > 0.0f;
        const bool endInside = plane.d - dotProduct(n, end) > 0.0f;
        if (startInside && endInside) continue;
        if (!startInside && !endInside) return false;
        const D3DVECTOR direction = normalizeVector(minus(end, start));
        const float c = dotProduct(n, direction);
        if (std::fabs(c) > kParallel) {
            const float t = (plane.d - dotProduct(n, start)) / c;
            const D3DVECTOR crossing = plus(start, times(direction, t));
            if (startInside) {
                end = crossing;  // the segment leaves the body here
            } else {
                start = crossing;  // and enters it here
                shape.hitPlane = i;
            }
        }
    }

    // A start inside the body entered no plane: the plane nearest along the segment stands for it.
    if (shape.hitPlane == -1) {
        float best = 4.0f * r;
        const D3DVECTOR direction = normalizeVector(minus(end, start));
        for (int i = 0; i < planeCount; ++i) {
            const HitPlaneRecord& plane = shape.planes[i];
            const float c = dotProduct(plane.normal, direction);
            if (!(std::fabs(c) > kParallel)) continue;
            const float t = std::fabs((plane.d - dotProduct(plane.normal, start)) / c);
            if (t <= best) {
                best = t;
                shape.hitPlane = i;
            }
        }
    }

    a = plus(plus(transformPoint(start, rotation), o), shape.position);
    b = a;
    return true;
}

bool segmentFarFromShape(const HitShape& shape, const D3DVECTOR& position, const D3DVECTOR& a, const D3DVECTOR& b,
                         float e) {
    // Sums of magnitudes stand for lengths (never shorter), so no square root is needed.
    constexpr float kRoot3 = 1.7320508f;
    const float reach =
        sumOfMagnitudes(shape.offset) + kRoot3 * (std::fabs(shape.radius + e) + sumOfMagnitudes(minus(b, a)));
    // The turned test's own rounding grows with the coordinates it subtracts.
    const float slack = 1e-4f * (1.0f + reach + sumOfMagnitudes(a) + sumOfMagnitudes(position));
    const float bound = reach * 1.0001f + slack;
    const D3DVECTOR away = minus(a, position);
    return dotProduct(away, away) > bound * bound;
}

int resolveMove(OBJECT& object, D3DVECTOR& start, D3DVECTOR& end, float m, bool nested) {
    HitShape& shape = object.hitShape;
    const D3DVECTOR position{object.posX, object.posY, object.posZ};
    const float e = object.getScale() * m;
    if (shape.planeCount <= 0 || segmentFarFromShape(shape, position, start, end, e)) return kNoContact;

    const D3DMATRIX rotation =
        render3d::multiplyMatrix(render3d::multiplyMatrix(render3d::buildRotationY(object.rotY * kRadiansPerDegree),
                                                          render3d::buildRotationX(object.rotX * kRadiansPerDegree)),
                                 render3d::buildRotationZ(object.rotZ * kRadiansPerDegree));
    shape.rotation = rotation;
    shape.position = position;
    D3DVECTOR a = start, b = end;
    if (!segmentHitsShape(shape, a, b, e) || shape.hitPlane == -1) return kNoContact;

    // The plane entered, in the world: its unit normal w and the constant g of w · p + g = 0.
    const HitPlaneRecord& plane = shape.planes[shape.hitPlane];
    const D3DVECTOR w = normalizeVector(transformPoint(plane.normal, rotation));
    const D3DVECTOR onPlane = plus(transformPoint(plus(plane.point, shape.offset), rotation), position);
    const float g = -dotProduct(w, onPlane);
    // A turned unit normal can come out a rounding step longer than 1; acos would give NaN.
    const float tilt = std::acos(std::clamp(w.y, -1.0f, 1.0f));

    if (tilt <= kSlopeTilt) {
        const float height = w.y != 0.0f ? heightOnPlane(w, g, end.x, end.z, m) : end.y;
        if (height < end.y) return kNoContact;  // the end is above the surface
        end.y = height;
        if (tilt <= kFloorTilt) return kOnFloor;
        // Down the slope: half of the up direction turned half a turn about w.
        const D3DMATRIX halfTurn = render3d::buildAxisRotation(w, kHalfTurn);
        end.x += halfTurn._12 / 2.0f;
        end.y = height + halfTurn._22 / 2.0f;
        end.z += halfTurn._32 / 2.0f;
        if (w.y != 0.0f) end.y = heightOnPlane(w, g, end.x, end.z, m);
        return kOnSlope;
    }

    // A wall: the move passes when it clears the object from a start raised by the margin.
    D3DVECTOR raisedStart{start.x, start.y + m, start.z};
    D3DVECTOR raisedEnd = end;
    if (!nested && resolveMove(object, raisedStart, raisedEnd, m, true) <= kOnFloor) {
        start = raisedStart;
        end = raisedEnd;
        return kOnFloor;
    }
    // Otherwise the end goes onto the wall plane moved out by the margin, and a little further.
    const D3DVECTOR outside = plus(end, times(w, 100.0f));
    const D3DVECTOR inward = normalizeVector(minus(end, outside));
    const float j = dotProduct(w, inward);
    if (std::fabs(j) <= kParallel) return kOutOfWall;
    const D3DVECTOR movedOut = plus(onPlane, times(w, m));
    const float t = (dotProduct(w, movedOut) - dotProduct(w, outside)) / j;
    end = plus(plus(outside, times(inward, t)), times(w, kWallClearance));
    return kOutOfWall;
}

}  // namespace model
