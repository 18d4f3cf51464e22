// Key poses of the fighter skeletons, blocked the way an animator blocks a
// move: at frame f these joints are turned by these Euler angles and the
// root stands at this offset. A clip is a run of key poses; a timeline is
// the clips of one skeleton file.
//
// Angles are degrees, applied x first, then y, then z, relative to the
// parent joint (every bind rotation of the rig is zero, so a turn is the
// joint's whole local rotation). With the fighter facing +z and her left at
// +x: a negative x turn swings a limb forward (or leans the spine back), a
// positive y turn turns her to her left, a positive z turn lowers her right
// arm and raises her left one. Root offsets are world units added to the
// root's bind position (the ground point between the feet).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "formats/ms3d_writer.h"
#include "math/vec3.h"
#include "rig/rig.h"

struct JointTurn {
    int joint;
    float x, y, z;
};

// A whole-body pose: the root offset and the turned joints (unlisted joints
// keep their bind orientation).
struct Pose {
    Vec3 root;
    std::vector<JointTurn> turns;
};

// One key of a clip: a base pose, a root shift added to the base's root and
// joint turns that replace the base's turns of the same joints.
struct KeyPose {
    int frame;
    const Pose* base;
    Vec3 rootShift;
    std::vector<JointTurn> turns;
};

struct Clip {
    const char* name;
    std::vector<KeyPose> keys;  // in frame order; the first and last keys bound the clip
    // Frames of smoothing for the joints that carry the head (root, pelvis,
    // spine, neck, head): a soft body follows a change of speed spread over
    // a sixth of a second or more, but is flung off its lattice by a sharper
    // one. 0 keeps the eased curve through every key.
    float steadyHead = 0;
    std::vector<int> heldFrames;  // frames inside the clip kept as keyed: a loop's seam
};

// The resolved pose of one key: a turn per rig joint and the root offset.
struct PoseValues {
    Vec3 root;
    Vec3 turn[kRigJointCount];
};

PoseValues Resolve(const KeyPose& key);
// A base pose with some turns replaced (for poses built on another).
Pose Amend(const Pose& base, Vec3 rootShift, std::initializer_list<JointTurn> turns);
// The pose a share u of the way from a to b, angle by angle.
Pose Between(const Pose& a, const Pose& b, float u);

// Builds the joints of a skeleton file from its clips: every joint gets a
// rotation key at every key frame of every clip (one key when it never
// moves), the root also translation keys. Clips that share a boundary frame
// must agree there; a disagreement is reported and fails.
bool BuildJointKeys(const std::vector<const Clip*>& clips, std::vector<Ms3dFileJoint>& joints);
