#pragma once
// The checks against collision shapes: a segment against one shape, and a move against one object
// that corrects the end point so that it stands on floors, slides down slopes, steps over low edges
// and stays out of walls. The object manager's checkHit and checkObst use them; so does picking.

#include "model/hit_shape.h"
#include "model/objects.h"

namespace model {

// Tests the segment a → b against the shape as its position and rotation place it, the shape's
// planes moved out by e. On true, a and b are both the point where the segment enters the body (or,
// from a start inside it, its start) and hitPlane names the plane entered (-1 when none was).
// Each test rewrites the planes' constants.
bool segmentHitsShape(HitShape& shape, D3DVECTOR& a, D3DVECTOR& b, float e);

// Objects turn their degrees into radians by this factor, with exact sines and cosines, for the
// move checks and picking.
inline constexpr float kRadiansPerDegree = 0.017453292f;

// What a move against an object ended in.
inline constexpr int kNoContact = -1;
inline constexpr int kOnFloor = 1;    // standing on a floor, or stepped up onto it
inline constexpr int kOnSlope = 2;    // slid down a slope
inline constexpr int kOutOfWall = 3;  // pushed out of a wall

// Tests the move start → end against the object placed as its posX … rotZ say, with the margin m
// (times the object's scale for the shape), and corrects start and end in place. `nested` is set for
// the one retry from a raised start that a wall allows.
int resolveMove(OBJECT& object, D3DVECTOR& start, D3DVECTOR& end, float m, bool nested);

// True when the segment a → b cannot meet the shape placed at `position`, found without its
// rotation: the start lies farther from the shape than the shape's own quick rejection (a box of
// half-size radius + e in the shape's turned frame, which a segment of length L that is not
// rejected cannot leave by more than L on any axis) could ever let through, with room for
// rounding. resolveMove skips the turned test for such an object; its result is the same.
bool segmentFarFromShape(const HitShape& shape, const D3DVECTOR& position, const D3DVECTOR& a, const D3DVECTOR& b,
                         float e);

}  // namespace model
