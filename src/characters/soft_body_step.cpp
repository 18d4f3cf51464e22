// One frame of a soft body: carried by its reference joint, pushed by the
// body's colliders, simulated in sub-steps of at most 6 ms with explicit
// Euler, then used to deform its vertices and their normals.
#include <cmath>
#include <utility>

#include "characters/part_mesh.h"
#include "characters/pose.h"
#include "characters/soft_body.h"

namespace {

constexpr double kSubStepsPerSecond = 166.66666521794266;  // one per started 6 ms
constexpr float kVelocityLimit = 15;      // a faster component cuts the velocity...
constexpr float kVelocityCut = 0.1f;      // ...to a tenth
constexpr float kFixedDrag = 0.002f;      // without useDrag
constexpr double kColliderRadiusSquared = 0.04;  // 0.2 units
constexpr double kShortestSpring = 1e-12;        // coincident points exert no force

// An anchor without axis stays at the origin and takes no part.
int MovingPointCount(const SoftBody& body) { return body.anchorAxis != 0 ? body.pointCount : body.pointCount - 1; }

// Normally only pinned points follow the joint and the springs drag the rest along; moveAll
// carries the free points too.
bool Carried(const SoftPoint& point, bool moveAll) { return moveAll || point.pinned; }

Vec3 DividedBy(const Vec3& v, double d) {
    return Vec3(static_cast<float>(v.x / d), static_cast<float>(v.y / d), static_cast<float>(v.z / d));
}

// Fills the forces of the current buffer, but also changes velocities there through the speed cut
// and the ground bounce. It must therefore run before Integrate in each sub-step.
void ComputeForces(SoftBody& body) {
    SoftPoint* points = body.current;
    const int count = MovingPointCount(body);
    const Vec3& n = body.groundNormal;
    const float drag = body.useDrag ? body.drag : kFixedDrag;
    for (int p = 0; p < count; ++p) {
        SoftPoint& point = points[p];
        Vec3& v = point.velocity;
        // One component over the limit scales all three, which keeps the direction: (20, 1, 0)
        // becomes (2, 0.1, 0). This is not a clamp; 200 becomes 20 and is cut again in the next
        // sub-step if still too fast.
        if (std::fabs(v.x) > kVelocityLimit || std::fabs(v.y) > kVelocityLimit || std::fabs(v.z) > kVelocityLimit)
            v = Vec3(v.x * kVelocityCut, v.y * kVelocityCut, v.z * kVelocityCut);
        point.force = Vec3();
        // Gravity is an acceleration: dividing by the inverse mass here cancels the multiplication
        // in Integrate, so light and heavy points fall alike. A zero inverse mass gets no gravity
        // and avoids the division.
        if (point.inverseMass != 0) {
            const double im = point.inverseMass;
            point.force = Vec3(static_cast<float>(body.gravity.x / im), static_cast<float>(body.gravity.y / im),
                               static_cast<float>(body.gravity.z / im));
        }
        point.force = Vec3(point.force.x - drag * v.x, point.force.y - drag * v.y, point.force.z - drag * v.z);
        // Below the ground plane and moving into it: the normal speed is
        // reversed and cut by the restitution; the position stays.
        const double side = n.x * point.position.x + n.y * point.position.y + n.z * point.position.z + body.groundOffset;
        const double s = v.x * n.x + v.y * n.y + v.z * n.z;
        if (side < 0 && s < 0) {
            // With a unit normal (0, 1, 0), velocity (0, -2, 0) and restitution 0.5, s is -2 and
            // keep is 1.5, so the y speed becomes -2 + 3 = 1. Points already moving out are left
            // alone, or they would be turned back into the ground.
            const double keep = 1.0 + body.restitution;
            v = Vec3(static_cast<float>(v.x - keep * n.x * s), static_cast<float>(v.y - keep * n.y * s),
                     static_cast<float>(v.z - keep * n.z * s));
        }
    }
    // Runs after the loop over the points because it adds to forces that loop has reset, and its
    // damping uses the velocities left by the cut and the bounce.
    for (int s = 0; s < body.springCount; ++s) {
        const Spring& spring = body.springs[s];
        if (spring.a == spring.b) continue;
        SoftPoint& a = points[spring.a];
        SoftPoint& b = points[spring.b];
        const double dx = a.position.x - b.position.x, dy = a.position.y - b.position.y, dz = a.position.z - b.position.z;
        const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (length < kShortestSpring) continue;
        // Despite the name this is positive when the points move apart. It still carries a factor
        // of length, which the damping term divides out.
        const double closing = (a.velocity.x - b.velocity.x) * dx + (a.velocity.y - b.velocity.y) * dy +
                               (a.velocity.z - b.velocity.z) * dz;
        // The stretch is measured at the precision the rest length is kept
        // in, so an untouched spring is exactly at rest.
        const double stretch = static_cast<float>(length) - spring.restLength;
        // Negative when stretched, which pulls a towards b. Stiffness 10 and a stretch of 0.1
        // between resting points give -1, and b receives the opposite force.
        const double magnitude = -(spring.stiffness * stretch + spring.damping * closing / length);
        const double fx = magnitude * dx / length, fy = magnitude * dy / length, fz = magnitude * dz / length;
        a.force = Vec3(static_cast<float>(a.force.x + fx), static_cast<float>(a.force.y + fy),
                       static_cast<float>(a.force.z + fz));
        b.force = Vec3(static_cast<float>(b.force.x - fx), static_cast<float>(b.force.y - fy),
                       static_cast<float>(b.force.z - fz));
    }
}

// Explicit Euler: the position moves with the old velocity. Pinned points
// only carry their position over.
void Integrate(const SoftBody& body, const SoftPoint* from, SoftPoint* to, double h) {
    const int count = MovingPointCount(body);
    for (int p = 0; p < count; ++p) {
        const SoftPoint& src = from[p];
        SoftPoint& dst = to[p];
        if (src.pinned) {
            // The position must still be copied, because after the swap the springs read it from
            // the other buffer.
            dst.position = src.position;
            continue;
        }
        // Reads come from one buffer and writes go to the other, so the order of the points does
        // not matter.
        const double a = src.inverseMass * h;
        dst.velocity = Vec3(static_cast<float>(src.velocity.x + src.force.x * a),
                            static_cast<float>(src.velocity.y + src.force.y * a),
                            static_cast<float>(src.velocity.z + src.force.z * a));
        dst.position = Vec3(static_cast<float>(src.position.x + src.velocity.x * h),
                            static_cast<float>(src.position.y + src.velocity.y * h),
                            static_cast<float>(src.position.z + src.velocity.z * h));
        dst.inverseMass = src.inverseMass;
    }
}

Vec3 TriangleCorner(const PartMesh& mesh, const Ms3dTriangle& triangle, int c) {
    const float* p = mesh.vertices[triangle.vertexIndices[c]].position;
    return Vec3(p[0], p[1], p[2]);
}

}  // namespace

// For dt = 0.016 the product is about 2.67, which gives 3 sub-steps of 5.33 ms. The factor lies
// just under 1000 / 6, so exactly 6 ms still takes one step. A dt of zero also gives one, so
// StepSoftBodyBy never divides by zero.
int SoftBodySubSteps(double dt) { return 1 + static_cast<int>(std::trunc(dt * kSubStepsPerSecond)); }

// Undoes the joint's transform in reverse order, translation first. Calling this with the old pose
// and SoftBodyToModelSpace with the new one carries the points rigidly with the joint. Both calls
// need the same moveAll, or some points are converted only one way. Without a reference joint
// neither touches the body.
void SoftBodyToJointSpace(SoftBody& body, const JointPose* poses, bool moveAll) {
    if (body.referenceJoint < 0) return;
    const Matrix4& a = poses[body.referenceJoint].absolute;
    const int count = MovingPointCount(body);
    for (int p = 0; p < count; ++p) {
        SoftPoint& point = body.current[p];
        if (Carried(point, moveAll)) point.position = InverseRotateVector(a, SubtractTranslation(a, point.position));
    }
}

void SoftBodyToModelSpace(SoftBody& body, const JointPose* poses, bool moveAll) {
    if (body.referenceJoint < 0) return;
    const Matrix4& a = poses[body.referenceJoint].absolute;
    const int count = MovingPointCount(body);
    for (int p = 0; p < count; ++p) {
        SoftPoint& point = body.current[p];
        if (!Carried(point, moveAll)) continue;
        point.position = AddTranslation(a, RotateVector(a, point.position));
        if (point.pinned) point.velocity = body.next[p].position - point.position;
    }
}

// Adds one unit of speed away from the collider however deep the point is, and once for each
// collider within reach. Positions do not change here; a free point moves in the following
// sub-steps. A point exactly on a collider has no direction and gets no push.
void PushSoftBodyFromColliders(SoftBody& body, const Vec3* positions, int count) {
    const int points = MovingPointCount(body);
    for (int c = 0; c < count; ++c)
        for (int p = 0; p < points; ++p) {
            SoftPoint& point = body.current[p];
            if (SquaredDistance(positions[c], point.position) >= kColliderRadiusSquared) continue;
            Vec3 d = point.position - positions[c];
            const double length = Length(d);
            if (length != 0) d = DividedBy(d, length);
            point.velocity = point.velocity + d;
        }
}

// Cuts dt into equal parts and computes the forces afresh for each, since they depend on the
// positions just reached.
void StepSoftBodyBy(SoftBody& body, double dt) {
    const int steps = SoftBodySubSteps(dt);
    const double h = dt / steps;
    for (int s = 0; s < steps; ++s) {
        ComputeForces(body);
        Integrate(body, body.current, body.next, h);
        // Only the pointers change hands, so a pointer into either buffer taken before a step
        // names the other buffer afterwards. After the loop the newest state is in current.
        std::swap(body.current, body.next);
    }
}


// Adds the weighted displacement of the lattice points from rest to the bind position. Points
// moved by 0.4 and 0 with weights 0.25 and 0.75 shift the vertex by 0.1. A lattice at rest gives
// back the bind position, and nothing accumulates from frame to frame.
void DeformWithSoftBody(SoftBody& body) {
    // Leaves out the anchor, which acts on vertices only through its springs.
    const int lattice = body.pointCount - 1;
    for (int b = 0; b < body.bindingCount; ++b) {
        VertexBinding& binding = body.bindings[b];
        double x = binding.bindPosition.x, y = binding.bindPosition.y, z = binding.bindPosition.z;
        for (int q = 0; q < lattice; ++q) {
            const float w = binding.weights[q];
            if (!(w > 0)) continue;
            const SoftPoint& point = body.current[q];
            x += w * (static_cast<double>(point.position.x) - point.rest.x);
            y += w * (static_cast<double>(point.position.y) - point.rest.y);
            z += w * (static_cast<double>(point.position.z) - point.rest.z);
        }
        binding.deformed = Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    }
}

void ApplySoftBodyToMesh(const SoftBody& body, PartMesh& mesh) {
    for (int b = 0; b < body.bindingCount; ++b) {
        const VertexBinding& binding = body.bindings[b];
        // Skips bindings whose vertex the given mesh does not have.
        if (binding.vertexIndex >= mesh.vertexCount) continue;
        float* p = mesh.vertices[binding.vertexIndex].position;
        p[0] = binding.deformed.x, p[1] = binding.deformed.y, p[2] = binding.deformed.z;
    }
}

// Smooth normals of the deformed vertices: the average of the unit face
// normals around each (not renormalised), written to their corners.
void RecomputeSoftBodyNormals(SoftBody& body, PartMesh& mesh) {
    // The lookup table has one entry per vertex of the mesh it was built from, so a mesh of
    // another size could index past its end.
    if (!body.recomputeNormals || body.meshVertexCount != mesh.vertexCount) return;
    for (int b = 0; b < body.bindingCount; ++b) {
        body.bindings[b].normalSum = Vec3();
        body.bindings[b].normalCount = 0;
    }
    // Corners are read from the mesh, so ApplySoftBodyToMesh must have written the new positions
    // first. Unit face normals make each triangle count equally, whatever its area.
    for (int f = 0; f < body.faceCount; ++f) {
        const Ms3dTriangle& triangle = mesh.triangles[body.faces[f]];
        Vec3 n = TriangleNormal(TriangleCorner(mesh, triangle, 0), TriangleCorner(mesh, triangle, 1),
                                TriangleCorner(mesh, triangle, 2));
        const double length = Length(n);
        if (length != 0) n = DividedBy(n, length);
        for (uint16_t v : triangle.vertexIndices) {
            const int b = body.bindingOfVertex[v];
            // Seam triangles have corners outside the body; those keep the normals they already
            // have.
            if (b < 0) continue;
            body.bindings[b].normalSum = body.bindings[b].normalSum + n;
            body.bindings[b].normalCount += 1;
        }
    }
    for (int b = 0; b < body.bindingCount; ++b) {
        VertexBinding& binding = body.bindings[b];
        // From here on normalSum holds the average. Two faces at right angles, (1, 0, 0) and (0,
        // 1, 0), give (0.5, 0.5, 0) with length about 0.71.
        if (binding.normalCount > 0) binding.normalSum = DividedBy(binding.normalSum, binding.normalCount);
    }
    // A separate pass, because an average is complete only after all faces have been added.
    for (int f = 0; f < body.faceCount; ++f) {
        Ms3dTriangle& triangle = mesh.triangles[body.faces[f]];
        for (int c = 0; c < 3; ++c) {
            const int b = body.bindingOfVertex[triangle.vertexIndices[c]];
            if (b < 0) continue;
            const Vec3& n = body.bindings[b].normalSum;
            triangle.normals[c][0] = n.x, triangle.normals[c][1] = n.y, triangle.normals[c][2] = n.z;
        }
    }
}
