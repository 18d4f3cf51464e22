// The fighter rig: the 56 joints every body skeleton and part model shares.
//
// Positions are in world units of a built character (the generator divides
// by the build scale, 0.02, when it writes a model), with the fighter
// standing on the ground at the origin and facing +z; her left is +x.
// Every bind rotation is zero, so a joint's frame is aligned with the world
// in the bind pose and a key rotation is simply the joint's local turn.
//
// Index | name        | parent      | notes
// ------+-------------+-------------+-----------------------------------------
//   0   | root        | -           | on the ground between the feet
//   1   | pelvis      | root        | 2.0 up
//   2,3 | legupperl/r | pelvis      | hip joints
//   4,5 | leglowerl/r | legupper    | knees
//   6,7 | footl/r     | leglower    | ankles
//   8,9 | toel/r      | foot        | balls of the feet
// 10-14 | spine1..5   | chain       | pelvis to upper chest
//  15   | neck        | spine5      | 3.38 up
//  16   | head        | neck        | 3.58 up
// 17,18 | armupperl/r | spine5      | shoulders
// 19,20 | armlowerl/r | armupper    | elbows
// 21,22 | handl/r     | armlower    | wrists
// 23-32 | left fingers: thumb, index, middle, ring, pinky; two segments each
// 33-42 | right fingers, same order
//  43   | eyel        | head        | left eyeball centre
// 44,45 | eyelidlt/lb | head / 44   | left upper lid; lower lid hangs from it
//  46   | eyer        | head        | right eyeball centre
// 47,48 | eyelidrt/rb | head / 47   | right upper lid; lower lid hangs from it
//  49   | jaw         | head        |
//  50   | headtop     | head        | crown, for hats and hair volume
// 51,52 | chestl/r    | spine4      | chest soft bodies
// 53,54 | heldl/r     | hand        | grips; the weapon is drawn in heldr's frame
//  55   | swordtip    | heldr       | blade tip, 1.9 along +z of the grip
// 56+   | hair joints exist only in part models and hang from head or spine5
#pragma once

#include "math/vec3.h"

constexpr int kRigJointCount = 56;
constexpr float kBuildScale = 0.02f;  // model units × scale = world units

enum RigJoint {
    JRoot = 0, JPelvis = 1, JLegUpperL = 2, JLegUpperR = 3, JLegLowerL = 4, JLegLowerR = 5,
    JFootL = 6, JFootR = 7, JToeL = 8, JToeR = 9,
    JSpine1 = 10, JSpine2 = 11, JSpine3 = 12, JSpine4 = 13, JSpine5 = 14, JNeck = 15, JHead = 16,
    JArmUpperL = 17, JArmUpperR = 18, JArmLowerL = 19, JArmLowerR = 20, JHandL = 21, JHandR = 22,
    JFingersL = 23, JFingersR = 33,  // + 2 × finger + segment
    JEyeL = 43, JEyelidLT = 44, JEyelidLB = 45, JEyeR = 46, JEyelidRT = 47, JEyelidRB = 48,
    JJaw = 49, JHeadTop = 50, JChestL = 51, JChestR = 52, JHeldL = 53, JHeldR = 54, JSwordTip = 55,
};

struct RigJointInfo {
    const char* name;
    int parent;        // -1 for the root
    Vec3 position;     // bind position, world units, model space
};

extern const RigJointInfo kRig[kRigJointCount];

// Bind position relative to the parent (world units).
Vec3 RigLocalOffset(int joint);
