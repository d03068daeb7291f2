/*
 * Finds which object a mouse ray meets first. Each handle with a valid slot has its slot's
 * collision shape moved to the handle's position and rotation, and then the segment is tested
 * against that shape.
 */
#include "model/picking.h"

#include "model/hit_checks.h"
#include "render3d/math/matrices.h"
#include "render3d/math/vectors.h"

namespace model {

namespace {

D3DVECTOR minus(const D3DVECTOR& a, const D3DVECTOR& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

}  // namespace

ObjectPick pickObject(const HandleTable& handles, SlotTable& slots, const D3DVECTOR& nearPoint,
                      const D3DVECTOR& farPoint, const D3DVECTOR& camera) {
    ObjectPick pick;
    // best starts at the empty pick's 1000, so hits farther than that from nearPoint are never
    // taken.
    float best = pick.distance;
    for (std::int32_t i = 0; i < kHandleCount; ++i) {
        const ObjectHandle& handle = handles[i];
        if (handle.slot < 0 || handle.slot >= kSlotCount) continue;
        HitShape& shape = slots[handle.slot].object.hitShape;
        shape.rotation =
            render3d::multiplyMatrix(render3d::multiplyMatrix(render3d::buildRotationX(handle.rx * kRadiansPerDegree),
                                                              render3d::buildRotationY(handle.ry * kRadiansPerDegree)),
                                     render3d::buildRotationZ(handle.rz * kRadiansPerDegree));
        const D3DVECTOR position{handle.x, handle.y, handle.z};
        shape.position = position;
        // The test works on copies of the endpoints; after a hit, hit holds the point met.
        D3DVECTOR hit = nearPoint, end = farPoint;
        if (!segmentHitsShape(shape, hit, end, 0.0f)) continue;
        const float distance = render3d::vectorLength(minus(hit, nearPoint));
        // Written as a negation so that a NaN distance is rejected. An equal distance also fails,
        // which keeps the earlier handle.
        if (!(distance < best)) continue;
        best = distance;
        pick.handle = i;
        pick.offset = minus(position, hit);
        // The distance returned is measured from the camera, not from nearPoint as in the
        // comparison above.
        pick.distance = render3d::vectorLength(minus(camera, hit));
    }
    return pick;
}

}  // namespace model
