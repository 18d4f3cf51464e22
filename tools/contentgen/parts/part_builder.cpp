/*
 * Builds up a part's geometry in a PartBuilder and converts it to a model file at the end.
 * Vertices go in first and hand back indices; Bridge, Cap and AddTriangle then join those indices
 * into triangles. A triangle takes the group that UseGroup last selected, so a group has to be
 * chosen before faces are added. Bridge, Cap and OrientAway settle the winding with the same test,
 * FacesOut, against a point on the inner side. FinishPart comes last and only reads the builder.
 */
#include "parts/part_builder.h"

#include <cmath>

#include "formats/ms3d_mesh.h"
#include "rig/rig.h"

// Name and material must both match, so the same name with another material opens a second group.
void UseGroup(PartBuilder& b, const std::string& name, int material) {
    for (size_t g = 0; g < b.groups.size(); ++g)
        if (b.groups[g].name == name && b.groups[g].material == material) {
            b.currentGroup = int(g);
            return;
        }
    b.groups.push_back({name, material});
    b.currentGroup = int(b.groups.size()) - 1;
}

int AddVertex(PartBuilder& b, const Vec3& p, int joint) {
    b.vertices.push_back({p, joint});
    return int(b.vertices.size()) - 1;
}

// `st` holds s and t in pairs in corner order: corner 1 reads st[2] and st[3].
void AddTriangle(PartBuilder& b, int a, int c1, int c2, const float st[6]) {
    PartTriangle t;
    t.v[0] = a, t.v[1] = c1, t.v[2] = c2;
    for (int c = 0; c < 3; ++c) t.s[c] = st[2 * c], t.t[c] = st[2 * c + 1];
    t.group = b.currentGroup;
    b.triangles.push_back(t);
}

// The returned index counts on from the rig joints, so the first soft joint gets kRigJointCount.
// FinishPart writes the soft joints in this same order, which keeps the indices bound to vertices
// correct.
int AddSoftJoint(PartBuilder& b, const std::string& name, int parent, const Vec3& position) {
    b.softJoints.push_back({name, parent, position});
    return kRigJointCount + int(b.softJoints.size()) - 1;
}

void AddLatticeFrame(PartBuilder& b, int joint, Vec3 span, Vec3 away) {
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const PartVertex& v : b.vertices)
        if (v.joint == joint) {
            lo = {std::fmin(lo.x, v.position.x), std::fmin(lo.y, v.position.y), std::fmin(lo.z, v.position.z)};
            hi = {std::fmax(hi.x, v.position.x), std::fmax(hi.y, v.position.y), std::fmax(hi.z, v.position.z)};
        }
    // The box starts inside out, so lo.x still exceeds hi.x when no vertex is bound to the joint,
    // and there is nothing to frame.
    if (lo.x > hi.x) return;
    // Grows a range to `want` and never shrinks it. For 0..1 with want 3, grow is 2: a positive
    // side gives 0..3, a negative one -2..1, and zero -1..2.
    auto widen = [](float& low, float& high, float want, float side) {
        const float grow = want - (high - low);
        if (grow <= 0) return;
        if (side > 0) high += grow;
        else if (side < 0) low -= grow;
        else low -= grow / 2, high += grow / 2;
    };
    widen(lo.x, hi.x, span.x, away.x);
    widen(lo.y, hi.y, span.y, -1);
    widen(lo.z, hi.z, span.z, away.z);
    const float y = lo.y;  // the bottom: the pinned top layer keeps its height
    // Two opposite corners are enough to stretch the box along both x and z.
    AddVertex(b, {lo.x, y, lo.z}, joint);
    AddVertex(b, {hi.x, y, hi.z}, joint);
}

// The order of the points matters: Bridge joins point k of one ring to point k of the other.
Ring AddRing(PartBuilder& b, const std::vector<Vec3>& points, const Vec3& centre, int joint) {
    Ring r;
    r.centre = centre;
    for (const Vec3& p : points) r.points.push_back(AddVertex(b, p, joint));
    return r;
}

namespace {

// True when the triangle a, b, c faces away from the point `inside`.
bool FacesOut(const PartBuilder& b, int a, int c1, int c2, const Vec3& inside) {
    const Vec3& pa = b.vertices[a].position;
    Vec3 n = Cross(b.vertices[c1].position - pa, b.vertices[c2].position - pa);
    Vec3 centroid = (pa + b.vertices[c1].position + b.vertices[c2].position) * (1.0 / 3);
    // A triangle without area has a zero normal and so counts as facing out, which makes
    // OrientAway leave it alone.
    return Dot(n, centroid - inside) >= 0;
}

}  // namespace

void Bridge(PartBuilder& b, const Ring& a, const Ring& r2, const UvRect& uv, float ta, float tb, int skipFrom,
            int skipCount) {
    size_t n = a.points.size();
    // Rings that are too small or differ in size add no faces and report nothing.
    if (n < 3 || r2.points.size() != n) return;
    // Decide the winding once from the ring as a whole, so that a locally
    // folded quad cannot flip.
    double votes = 0;
    // One triangle of each quad votes, including quads that will be skipped, so leaving a gap does
    // not change the winding. A tie counts as forward.
    for (size_t k = 0; k < n; ++k) {
        int p0 = a.points[k], p1 = a.points[(k + 1) % n], q0 = r2.points[k];
        Vec3 inside = (a.centre + r2.centre) * 0.5;
        votes += FacesOut(b, p0, p1, q0, inside) ? 1 : -1;
    }
    bool forward = votes >= 0;
    for (size_t k = 0; k < n; ++k) {
        if (int(k) >= skipFrom && int(k) < skipFrom + skipCount) continue;
        size_t k1 = (k + 1) % n;
        // Only the point index wraps, not s. With four points the last quad runs from 0.75 to 1
        // and ends on point 0; wrapping s as well would squeeze the whole texture backwards into
        // that quad.
        float s0 = uv.U(float(k) / n), s1 = uv.U(float(k + 1) / n);
        float v0 = uv.V(ta), v1 = uv.V(tb);
        int A = a.points[k], B = a.points[k1], C = r2.points[k1], D = r2.points[k];
        if (forward) {
            float t1[6] = {s0, v0, s1, v0, s1, v1};
            float t2[6] = {s0, v0, s1, v1, s0, v1};
            AddTriangle(b, A, B, C, t1);
            AddTriangle(b, A, C, D, t2);
        } else {
            // The quad is split along the same diagonal, A to C, with the last two corners of each
            // triangle swapped together with their coordinates.
            float t1[6] = {s0, v0, s1, v1, s1, v0};
            float t2[6] = {s0, v0, s0, v1, s1, v1};
            AddTriangle(b, A, C, B, t1);
            AddTriangle(b, A, D, C, t2);
        }
    }
}

void Cap(PartBuilder& b, const Ring& r, int apex, const UvRect& uv, float tRing, float tApex) {
    size_t n = r.points.size();
    // The inside is the ring centre pushed away from the apex.
    Vec3 inside = r.centre - (b.vertices[apex].position - r.centre);
    for (size_t k = 0; k < n; ++k) {
        int A = r.points[k], B = r.points[(k + 1) % n];
        // The apex takes the s midway between the two ring points: 0.125 for the first of four
        // triangles.
        float s0 = uv.U(float(k) / n), s1 = uv.U(float(k + 1) / n), sm = uv.U((k + 0.5f) / n);
        if (FacesOut(b, A, B, apex, inside)) {
            float st[6] = {s0, uv.V(tRing), s1, uv.V(tRing), sm, uv.V(tApex)};
            AddTriangle(b, A, B, apex, st);
        } else {
            float st[6] = {s0, uv.V(tRing), sm, uv.V(tApex), s1, uv.V(tRing)};
            AddTriangle(b, A, apex, B, st);
        }
    }
}

Ms3dFile FinishPart(const PartBuilder& b) {
    Ms3dFile f;
    constexpr float kToModel = 1.0f / kBuildScale;

    // Smooth normals: area-weighted face normals summed per vertex.
    std::vector<Vec3> normals = SummedFaceNormals(b.vertices, b.triangles);
    AppendMeshRecords(f, b.vertices, b.triangles, b.groups, normals, kToModel);

    // The engine never draws the last group: a tiny triangle hidden inside the pelvis.
    {
        Ms3dFileGroup waste;
        waste.name = "waste";
        waste.material = -1;
        // Taken after the part's own vertices are in, so the three corners are numbered behind
        // them. The indices are cut to 16 bits below, so the total has to fit that range.
        int base = int(f.vertices.size());
        // These go into the file as they are, without the kToModel scaling that the joints get.
        const float corner[3][3] = {{0, 100, 0}, {0.1f, 100, 0}, {0, 100.1f, 0}};
        for (const auto& c : corner) {
            Ms3dFileVertex v;
            v.position[0] = c[0], v.position[1] = c[1], v.position[2] = c[2];
            v.joint = JPelvis;
            f.vertices.push_back(v);
        }
        Ms3dFileTriangle t;
        for (int c = 0; c < 3; ++c) t.vertices[c] = uint16_t(base + c), t.normals[c][2] = 1;
        waste.triangles.push_back(uint16_t(f.triangles.size()));
        f.triangles.push_back(t);
        f.groups.push_back(waste);
    }

    for (const std::string& name : b.materialNames) {
        Ms3dFileMaterial m;
        m.name = name;
        m.ambient[0] = m.ambient[1] = m.ambient[2] = 0.6f;
        m.diffuse[0] = m.diffuse[1] = m.diffuse[2] = 0.85f;
        f.materials.push_back(m);
    }

    f.framesPerSecond = 24;
    // Joint positions are offsets from the parent, and parents are given by name; a joint without
    // a parent gets an empty one.
    for (int j = 0; j < kRigJointCount; ++j) {
        Ms3dFileJoint fj;
        fj.name = kRig[j].name;
        fj.parent = kRig[j].parent >= 0 ? kRig[kRig[j].parent].name : "";
        Vec3 local = RigLocalOffset(j);
        fj.position[0] = local.x * kToModel, fj.position[1] = local.y * kToModel, fj.position[2] = local.z * kToModel;
        f.joints.push_back(fj);
    }
    for (const SoftJointSpec& s : b.softJoints) {
        Ms3dFileJoint fj;
        fj.name = s.name;
        // The parent is looked up in kRig directly, so a soft joint can hang only from a rig
        // joint, not from another soft joint.
        fj.parent = kRig[s.parent].name;
        Vec3 local = s.position - kRig[s.parent].position;
        fj.position[0] = local.x * kToModel, fj.position[1] = local.y * kToModel, fj.position[2] = local.z * kToModel;
        f.joints.push_back(fj);
    }
    return f;
}

void OrientAway(PartBuilder& b, size_t first, const Vec3& inside) {
    // A caller can note the triangle count before building a patch and pass it as `first`, so that
    // earlier triangles are left as they are.
    for (size_t i = first; i < b.triangles.size(); ++i) {
        PartTriangle& t = b.triangles[i];
        if (FacesOut(b, t.v[0], t.v[1], t.v[2], inside)) continue;
        // Swapping two corners reverses the winding; s and t move with them so that each vertex
        // keeps its place in the texture.
        std::swap(t.v[1], t.v[2]);
        std::swap(t.s[1], t.s[2]);
        std::swap(t.t[1], t.t[2]);
    }
}
