// Soft bodies for hair and chests: a small lattice of point masses joined
// by damped springs, simulated in the character's model space, that bends
// the vertices of one joint by free-form deformation (each vertex a fixed
// Bernstein-weighted blend of the lattice points). Pinned points are
// carried rigidly by a skeleton joint and pull the rest along.
#pragma once

#include <cstdint>

#include "math/vec3.h"

class CharacterModel;
struct JointPose;
struct PartMesh;

struct SoftPoint {
    Vec3 rest;
    Vec3 position;
    Vec3 velocity;
    Vec3 force;
    float inverseMass = 0;
    bool pinned = false;
};

struct Spring {
    int32_t a = 0, b = 0;
    float restLength = 0;
    float stiffness = 0;
    float damping = 0;
};

struct VertexBinding {
    Vec3 deformed;
    Vec3 bindPosition;
    Vec3 normalSum;
    int32_t normalCount = 0;
    float* weights = nullptr;  // pointCount; the anchor's is 0
    int32_t vertexIndex = 0;
};

struct IndexRange {
    int32_t from = 0, to = 0;
};

struct SoftBody {
    int32_t nx = 2, ny = 2, nz = 2;
    int32_t pointCount = 0;  // lattice + the anchor, which is last
    SoftPoint* current = nullptr;
    SoftPoint* next = nullptr;
    int32_t springCount = 0;
    Spring* springs = nullptr;
    float mass = 0;
    int32_t joint = -1;
    int32_t referenceJoint = -1;
    Vec3 groundNormal;
    float groundOffset = 0;
    IndexRange pinnedRanges[3];
    bool recomputeNormals = false;
    Vec3 boxMin, boxMax;
    bool useDrag = false;
    Vec3 gravity;
    float drag = 0;
    float restitution = 0;
    float springStiffness = 0;
    float springDamping = 0;
    int32_t bindingCount = 0;
    VertexBinding* bindings = nullptr;

    // Looked up once at creation so a frame needs no search: the anchor
    // axis, the binding of every mesh vertex (-1: none) and the triangles
    // that touch the deformed joint.
    int32_t anchorAxis = 0;
    int32_t meshVertexCount = 0;
    int32_t* bindingOfVertex = nullptr;
    int32_t faceCount = 0;
    int32_t* faces = nullptr;
};

struct PinnedRange {
    int32_t first, count;
};

// anchorAxis: 0 none, ±1, ±2, ±3 for ±x, ±y, ±z. ny < 2 picks the height
// automatically. Null (after ShowError) when memory ran out.
SoftBody* CreateSoftBody(int nx, int ny, int nz, float mass, Vec3 gravity, float drag, float restitution,
                         float springStiffness, float springDamping, bool useDrag, const PartMesh& mesh,
                         int joint, int referenceJoint, Vec3 groundNormal, float groundOffset, PinnedRange pinnedX,
                         PinnedRange pinnedY, PinnedRange pinnedZ, bool recomputeNormals, int anchorAxis);
void FreeSoftBody(SoftBody*& body);

// The chest bodies and one hair body per soft joint of the head, top and
// bottom, when hair and body physics is on. Call after the first pose.
bool CreateCharacterSoftBodies(CharacterModel& model);

// Per-frame steps, in the order the pose update calls them.
void SoftBodyToJointSpace(SoftBody& body, const JointPose* poses, bool moveAll);
void SoftBodyToModelSpace(SoftBody& body, const JointPose* poses, bool moveAll);
void PushSoftBodyFromColliders(SoftBody& body, const Vec3* positions, int count);
void StepSoftBodyBy(SoftBody& body, double dt);
void DeformWithSoftBody(SoftBody& body);
void ApplySoftBodyToMesh(const SoftBody& body, PartMesh& mesh);
void RecomputeSoftBodyNormals(SoftBody& body, PartMesh& mesh);

// Sub-steps a frame of dt seconds is cut into (at most 6 ms each).
int SoftBodySubSteps(double dt);
// Lattice point (i, j, k).
inline int LatticeIndex(const SoftBody& body, int i, int j, int k) { return (body.ny * k + j) * body.nx + i; }
