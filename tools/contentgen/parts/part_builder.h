// Building a part model: vertices bound to rig joints, triangles with a
// texture coordinate per corner, groups by material, and the soft joints of
// hair. Positions are in world units while building; the model file is
// written in model units (world / build scale) with the rig's 56 joints
// first, then the soft joints, and the never-drawn "waste" group last.
#pragma once

#include <string>
#include <vector>

#include "formats/ms3d_writer.h"
#include "math/vec3.h"

struct PartVertex {
    Vec3 position;
    int joint = 0;
};

struct PartTriangle {
    int v[3];
    float s[3], t[3];  // t runs down the image
    int group;
};

struct PartGroup {
    std::string name;
    int material;
};

struct SoftJointSpec {
    std::string name;
    int parent;  // head or spine5
    Vec3 position;
};

struct PartBuilder {
    std::vector<PartVertex> vertices;
    std::vector<PartTriangle> triangles;
    std::vector<PartGroup> groups;
    std::vector<std::string> materialNames;
    std::vector<SoftJointSpec> softJoints;
    int currentGroup = -1;
};

// A texture region in texel-independent units: u0..u1, v0..v1 of the image.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    float U(float a) const { return u0 + (u1 - u0) * a; }
    float V(float b) const { return v0 + (v1 - v0) * b; }
};

// Starts (or returns to) the group of that name and material.
void UseGroup(PartBuilder& b, const std::string& name, int material);
int AddVertex(PartBuilder& b, const Vec3& p, int joint);
// Corners a, b, c counter-clockwise seen from outside.
void AddTriangle(PartBuilder& b, int a, int c1, int c2, const float st[6]);
// Joint index of a new soft joint (56 and up).
int AddSoftJoint(PartBuilder& b, const std::string& name, int parent, const Vec3& position);
// Binds every vertex from `first` on that satisfies the test to `joint`.
template <typename Test>
void Rebind(PartBuilder& b, int first, int joint, Test test) {
    for (size_t i = size_t(first); i < b.vertices.size(); ++i)
        if (test(b.vertices[i].position)) b.vertices[i].joint = joint;
}

// A soft joint's lattice spans the box of its vertices, and a lattice thin
// along an axis has springs so short that a little lag stretches them past
// tearing or folds the lattice through itself. Two frame vertices (bound to
// the joint, in no triangle, never drawn) widen the box to at least `span`
// along x and z, growing it towards the side `away` points to (0: evenly),
// within the height of the joint's own vertices so the pinned top stays put.
void AddLatticeFrame(PartBuilder& b, int joint, Vec3 span, Vec3 away);

// A closed ring of points bound to one joint; `centre` is used to orient
// the triangles between rings outwards.
struct Ring {
    std::vector<int> points;
    Vec3 centre;
};

Ring AddRing(PartBuilder& b, const std::vector<Vec3>& points, const Vec3& centre, int joint);
// Joins two rings of equal size with quads; s runs 0..1 around (s0 at point
// 0), t from ta to tb, mapped into the rect. Faces point away from the
// ring centres. The quads skipFrom .. skipFrom + skipCount - 1 (counted
// from point 0) are left open for a patch built separately.
void Bridge(PartBuilder& b, const Ring& a, const Ring& r2, const UvRect& uv, float ta, float tb, int skipFrom = 0,
            int skipCount = 0);
// Closes a ring with a fan to an apex vertex.
void Cap(PartBuilder& b, const Ring& r, int apex, const UvRect& uv, float tRing, float tApex);

// The file: rig joints, soft joints, materials as named, smooth normals per
// vertex averaged over the whole part, and a hidden "waste" triangle last.
Ms3dFile FinishPart(const PartBuilder& b);

// Turns every triangle from `first` on to face away from `inside` (for
// shells and patches whose build order does not fix the winding).
void OrientAway(PartBuilder& b, size_t first, const Vec3& inside);
