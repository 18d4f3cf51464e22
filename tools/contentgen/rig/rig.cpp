// The rig table. Proportions: an athletic fighter about 4 units tall with
// long arms, so a held blade reaches about 3 units from the body.
#include "rig/rig.h"

// Holds the fighter's bind pose as one table and derives parent-relative offsets from it. A row's
// place in the table is its joint index, which both the parent numbers and the RigJoint values
// rely on, so inserting or moving a row means renumbering both. Every parent stands in an earlier
// row, so one pass from the top meets a parent before its children. Positions are absolute in
// model space, so moving a joint here leaves its children in place and changes their offsets
// instead.
const RigJointInfo kRig[kRigJointCount] = {
    {"root", -1, {0.00f, 0.00f, 0.00f}},
    {"pelvis", 0, {0.00f, 2.00f, 0.00f}},
    {"legupperl", 1, {0.20f, 1.90f, 0.00f}},
    {"legupperr", 1, {-0.20f, 1.90f, 0.00f}},
    {"leglowerl", 2, {0.23f, 1.03f, 0.03f}},
    {"leglowerr", 3, {-0.23f, 1.03f, 0.03f}},
    {"footl", 4, {0.25f, 0.16f, -0.03f}},
    {"footr", 5, {-0.25f, 0.16f, -0.03f}},
    {"toel", 6, {0.26f, 0.04f, 0.27f}},
    {"toer", 7, {-0.26f, 0.04f, 0.27f}},
    {"spine1", 1, {0.00f, 2.14f, 0.00f}},
    {"spine2", 10, {0.00f, 2.38f, -0.01f}},
    {"spine3", 11, {0.00f, 2.62f, -0.01f}},
    {"spine4", 12, {0.00f, 2.86f, 0.00f}},
    {"spine5", 13, {0.00f, 3.10f, 0.00f}},
    {"neck", 14, {0.00f, 3.38f, 0.00f}},
    {"head", 15, {0.00f, 3.58f, 0.02f}},
    {"armupperl", 14, {0.40f, 3.22f, 0.00f}},
    {"armupperr", 14, {-0.40f, 3.22f, 0.00f}},
    {"armlowerl", 17, {0.72f, 2.76f, -0.02f}},
    {"armlowerr", 18, {-0.72f, 2.76f, -0.02f}},
    {"handl", 19, {1.00f, 2.32f, 0.04f}},
    {"handr", 20, {-1.00f, 2.32f, 0.04f}},
    // Left fingers: thumb, index, middle, ring, pinky; base then tip segment.
    {"thumbl1", 21, {1.02f, 2.26f, 0.10f}},
    {"thumbl2", 23, {1.05f, 2.19f, 0.14f}},
    {"indexl1", 21, {1.10f, 2.18f, 0.09f}},
    {"indexl2", 25, {1.14f, 2.10f, 0.10f}},
    {"middlel1", 21, {1.11f, 2.17f, 0.04f}},
    {"middlel2", 27, {1.16f, 2.08f, 0.04f}},
    {"ringl1", 21, {1.11f, 2.18f, 0.00f}},
    {"ringl2", 29, {1.15f, 2.10f, -0.01f}},
    {"pinkyl1", 21, {1.09f, 2.20f, -0.04f}},
    {"pinkyl2", 31, {1.12f, 2.14f, -0.05f}},
    // Right fingers, mirrored.
    {"thumbr1", 22, {-1.02f, 2.26f, 0.10f}},
    {"thumbr2", 33, {-1.05f, 2.19f, 0.14f}},
    {"indexr1", 22, {-1.10f, 2.18f, 0.09f}},
    {"indexr2", 35, {-1.14f, 2.10f, 0.10f}},
    {"middler1", 22, {-1.11f, 2.17f, 0.04f}},
    {"middler2", 37, {-1.16f, 2.08f, 0.04f}},
    {"ringr1", 22, {-1.11f, 2.18f, 0.00f}},
    {"ringr2", 39, {-1.15f, 2.10f, -0.01f}},
    {"pinkyr1", 22, {-1.09f, 2.20f, -0.04f}},
    {"pinkyr2", 41, {-1.12f, 2.14f, -0.05f}},
    {"eyel", 16, {0.07f, 3.72f, 0.15f}},
    {"eyelidlt", 16, {0.07f, 3.72f, 0.15f}},
    {"eyelidlb", 44, {0.07f, 3.72f, 0.15f}},
    {"eyer", 16, {-0.07f, 3.72f, 0.15f}},
    {"eyelidrt", 16, {-0.07f, 3.72f, 0.15f}},
    {"eyelidrb", 47, {-0.07f, 3.72f, 0.15f}},
    {"jaw", 16, {0.00f, 3.62f, 0.05f}},
    {"headtop", 16, {0.00f, 3.94f, 0.00f}},
    {"chestl", 13, {0.13f, 2.92f, 0.15f}},
    {"chestr", 13, {-0.13f, 2.92f, 0.15f}},
    {"heldl", 21, {1.07f, 2.20f, 0.06f}},
    {"heldr", 22, {-1.07f, 2.20f, 0.06f}},
    {"swordtip", 54, {-1.07f, 2.20f, 1.96f}},
};

// Takes an index from 0 to kRigJointCount - 1; the table is read without a range check.
Vec3 RigLocalOffset(int joint) {
    const RigJointInfo& j = kRig[joint];
    // The root has no row to subtract, and -1 must not index the table, so its own position serves
    // as its offset.
    if (j.parent < 0) return j.position;
    // A plain difference is enough because bind frames are unrotated: swordtip (-1.07, 2.20, 1.96)
    // less heldr (-1.07, 2.20, 0.06) gives (0, 0, 1.90).
    return j.position - kRig[j.parent].position;
}
