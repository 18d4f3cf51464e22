// What an arena's enclosing wall hides from the eye.
//
// The wall is solid from its inner to its outer radius, from the ground to
// its top, all the way round, and the ground inside it is closed. From an
// eye inside it and above the ground, a line of sight to a point beyond the
// wall is blocked wherever it is still below the top where it passes the
// outer radius: below the top at the inner radius it meets the inner face
// (or, lower still, the ground), and between the two radii it meets the
// wall walk. Along a line of sight from height h to a point at height y,
// the height where it passes the outer radius is h + f (y - h), f the share
// of the way across the ground the outer radius lies; f is bounded for a
// whole group by its nearest and farthest distance from the axis and the
// eye's, which makes the test a cautious one: a group is reported hidden
// only when every point of it is. The share is largest looking across the
// axis, (outer + e) / (r + e) for an eye e from the axis and a point r from
// it, as long as the eye keeps a little way inside the outer radius (found
// by trying every direction over a wide range of sizes, and checked by
// walking lines of sight in the tests); it is never less than
// (outer - e) / (r + e). That holds for an eye above the top too.
// A point below the ground is hidden wherever it lies: the line of sight
// passes the closed ground, or it enters the wall between its faces and
// meets the inner face or the wall walk.
//
// What lies nearer the eye than the near plane is clipped away, so the eye
// must keep some way off the wall and the ground for them to hide anything.
#include <cmath>

#include "world/scenery.h"

namespace {

// Well beyond the near plane's 0.5 at the corners of the view.
constexpr float kClearance = 1.0f;
// The largest share of the outer radius the eye may stand out from the
// axis for the bound on f above to hold.
constexpr float kMostEyeShare = 0.99f;

}  // namespace

bool HiddenByEnclosure(const Vec3& enclosure, const Vec3& eye, const GroupBounds& group) {
    const float inner = enclosure.x, outer = enclosure.y, top = enclosure.z;
    if (!(outer > 0 && top > 0)) return false;  // no wall
    const float eyeAcross = static_cast<float>(std::hypot(eye.x, eye.z));
    if (!(eyeAcross < inner - kClearance && eyeAcross < kMostEyeShare * outer && eye.y > kClearance))
        return false;  // from outside, or too close
    // Below the ground, even what lies under the wall is hidden: a line of
    // sight to it passes the closed ground, the inner face or the wall walk.
    // Whatever else must lie wholly beyond the wall.
    const bool belowGround = group.highest < 0;
    if (!belowGround && !(group.nearestAxisDistance > outer)) return false;
    const float nearest = std::fmax(group.nearestAxisDistance, outer);
    float crossing;  // the highest any line of sight to the group passes the outer radius
    if (group.highest >= eye.y) {
        const float most = (outer + eyeAcross) / (nearest + eyeAcross);
        crossing = eye.y + most * (group.highest - eye.y);
    } else {
        const float least = (outer - eyeAcross) / (group.farthestAxisDistance + eyeAcross);
        crossing = eye.y - least * (eye.y - group.highest);
    }
    return crossing < top;
}
