// Hand-made part meshes and skeletons for the tests that need no content.
#pragma once

#include <vector>

#include "characters/character.h"
#include "characters/part_mesh.h"

// A mesh of axis-aligned boxes: each box is 8 vertices bound to `joint` and
// 12 triangles. Owns its arrays through the usual release (FreePartMesh).
struct BoxSpec {
    int joint;
    Vec3 min, max;
};
PartMesh MakeBoxMesh(const std::vector<BoxSpec>& boxes, int partJointCount = 56);

// A skeleton of `jointCount` joints, all children of joint 0 except the
// lower eyelids, which hang from the upper ones. Joint 1 has rotation keys
// at 0, 500 and 1000 ms (about z: 0, 1 rad, 0) and translation keys at 0
// and 1000 ms ((0, 0, 0) to (0, 10, 0)). 24 frames per second.
CharacterSkeleton MakeTestSkeleton(int jointCount = 56);
// Poses for the skeleton, as BuildCharacter makes them.
void AttachSkeleton(CharacterModel& model, CharacterSkeleton& skeleton);
