/*
 * Collects an arena's vertices, triangles, groups, materials and joints, then turns them into an
 * Ms3dFile. Callers choose the group and joint first, because AddTriangle and AddVertex stamp the
 * current ones on what they add. The shape functions share vertex indices where shading should be
 * smooth and give fixed normals where it should be flat. Sizes stay in arena units until
 * FinishArena fills in the other normals, divides by the scale and samples the joint motions into
 * keys.
 */
#include "arenas/arena_builder.h"

#include <cmath>

#include "formats/ms3d_mesh.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDegrees = kPi / 180;

// A positive angle turns +z towards +x: (0, 0, 1) by 90 degrees becomes (1, 0, 0). This agrees
// with the x = sin, z = cos circles used below.
Vec3 TurnY(Vec3 p, float degrees) {
    float c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
    return Vec3(p.x * c + p.z * s, p.y, p.z * c - p.x * s);
}

}  // namespace

// Joint 0 exists from the start, so AddJoint can hang parentless joints on it.
ArenaBuilder::ArenaBuilder(float modelScale, ArenaClip loop) : scale(modelScale), clip(loop) {
    joints.push_back({"root", -1, Vec3(), {}, {}, 0});
}

// The returned index is what UseGroup expects. Transparency goes both to its own field and to the
// diffuse alpha, so the two agree.
int AddMaterial(ArenaBuilder& b, const std::string& name, bool shiny, float transparency) {
    Ms3dFileMaterial m;
    m.name = name;
    m.ambient[0] = m.ambient[1] = m.ambient[2] = 0.3f;
    m.diffuse[0] = m.diffuse[1] = m.diffuse[2] = 0.9f;
    m.transparency = transparency;
    m.diffuse[3] = transparency;
    m.mode = shiny ? 0x80 : 0;
    b.materials.push_back(m);
    return int(b.materials.size()) - 1;
}

// A group is known by name and material together: the same name with another material starts a
// second group, while a repeated pair goes on filling the first.
void UseGroup(ArenaBuilder& b, const std::string& name, int material) {
    for (size_t g = 0; g < b.groups.size(); ++g)
        if (b.groups[g].name == name && b.groups[g].material == material) {
            b.currentGroup = int(g);
            return;
        }
    b.groups.push_back({name, material});
    b.currentGroup = int(b.groups.size()) - 1;
}

// A negative parent means the root. The position is given in arena space, not relative to the
// parent; FinishArena does the subtraction.
int AddJoint(ArenaBuilder& b, const std::string& name, int parent, Vec3 position, JointMotion rotation,
             JointMotion translation) {
    ArenaJoint j;
    j.name = name;
    j.parent = parent < 0 ? 0 : parent;
    j.position = position;
    j.rotation = std::move(rotation);
    j.translation = std::move(translation);
    b.joints.push_back(std::move(j));
    return int(b.joints.size()) - 1;
}

void UseJoint(ArenaBuilder& b, int joint) { b.currentJoint = joint; }

int AddVertex(ArenaBuilder& b, Vec3 p) {
    ArenaVertex v;
    v.position = p;
    v.joint = b.currentJoint;
    b.vertices.push_back(v);
    return int(b.vertices.size()) - 1;
}

// The fixedNormal flag makes FinishArena keep this normal instead of the one summed from the
// faces.
int AddVertex(ArenaBuilder& b, Vec3 p, Vec3 normal) {
    int i = AddVertex(b, p);
    b.vertices[i].normal = Normalise(normal);
    b.vertices[i].fixedNormal = true;
    return i;
}

// st holds one (s, t) pair per corner, in the order of the three indices.
void AddTriangle(ArenaBuilder& b, int a, int c1, int c2, const float st[6]) {
    ArenaTriangle t;
    t.v[0] = a, t.v[1] = c1, t.v[2] = c2;
    for (int c = 0; c < 3; ++c) t.s[c] = st[2 * c], t.t[c] = st[2 * c + 1];
    t.group = b.currentGroup;
    b.triangles.push_back(t);
}

// a, c1, c2, c3 counter-clockwise; a takes (s0, t0), c2 takes (s1, t1).
void AddQuad(ArenaBuilder& b, int a, int c1, int c2, int c3, float s0, float t0, float s1, float t1) {
    // The remaining corners follow from the two given: c1 takes (s1, t0) and c3 takes (s0, t1).
    // Both triangles share the diagonal from a to c2.
    const float first[6] = {s0, t0, s1, t0, s1, t1};
    const float second[6] = {s0, t0, s1, t1, s0, t1};
    AddTriangle(b, a, c1, c2, first);
    AddTriangle(b, a, c2, c3, second);
}

// Takes a separate (s, t) pair for each corner, in the order a, c1, c2, c3, for textures that do
// not lie as an upright rectangle on the quad.
void AddQuadUv(ArenaBuilder& b, int a, int c1, int c2, int c3, const float st[8]) {
    const float first[6] = {st[0], st[1], st[2], st[3], st[4], st[5]};
    const float second[6] = {st[0], st[1], st[4], st[5], st[6], st[7]};
    AddTriangle(b, a, c1, c2, first);
    AddTriangle(b, a, c2, c3, second);
}

// Size first, then turn, then move, so the offset is neither scaled nor rotated.
Vec3 Place::Apply(Vec3 p) const { return Turn(p * size) + at; }

// Tilt comes before yaw, so yaw swings the leaning piece round the vertical axis. Size and offset
// are left out, which lets AddBox use this for normals.
Vec3 Place::Turn(Vec3 n) const {
    RotateByEuler(n, tiltX, 0, tiltZ);
    return TurnY(n, yaw);
}

// Spins the profile round the vertical axis. Outward faces need the profile listed from low to
// high; the opposite order would turn them inside out, as would a wrong inward flag.
void AddLathe(ArenaBuilder& b, const Place& place, const std::vector<ProfilePoint>& profile, int segments,
              const LatheUv& uv, bool inward, float arcDegrees, float arcStart) {
    if (profile.size() < 2 || segments < 3) return;
    const int columns = segments + 1;  // the seam is doubled so s can run on
    // Profile length, for t along it.
    std::vector<float> along(profile.size(), 0);
    for (size_t i = 1; i < profile.size(); ++i)
        along[i] = along[i - 1] + std::hypot(profile[i].radius - profile[i - 1].radius,
                                             profile[i].height - profile[i - 1].height);
    // If all profile points coincide the length is zero, and 1 stands in to avoid dividing by it.
    const float total = along.back() > 0 ? along.back() : 1;
    std::vector<int> index(profile.size() * columns);
    for (size_t i = 0; i < profile.size(); ++i)
        for (int k = 0; k < columns; ++k) {
            // Angle 0 points along +z. An arc of 90 degrees in 4 segments from 0 gives columns at
            // 0, 22.5, 45, 67.5 and 90.
            float angle = (arcStart + arcDegrees * float(k) / segments) * kDegrees;
            Vec3 local(profile[i].radius * std::sin(angle), profile[i].height, profile[i].radius * std::cos(angle));
            index[i * columns + k] = AddVertex(b, place.Apply(local));
        }
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        // t follows length along the profile, not the point's number, so uneven spacing does not
        // stretch the texture. Points at lengths 0, 1 and 4 get t = 0, 0.25 and 1 when t runs from
        // 0 to 1.
        float ta = uv.t0 + (uv.t1 - uv.t0) * along[i] / total;
        float tb = uv.t0 + (uv.t1 - uv.t0) * along[i + 1] / total;
        for (int k = 0; k < segments; ++k) {
            float s0 = uv.s0 + uv.around * float(k) / segments, s1 = uv.s0 + uv.around * float(k + 1) / segments;
            int a = index[i * columns + k], c = index[i * columns + k + 1];
            int d = index[(i + 1) * columns + k + 1], e = index[(i + 1) * columns + k];
            // Seen from outside, a (low, k) -> c (low, k+1) -> d (high, k+1) runs
            // counter-clockwise. A collapsed ring drops its degenerate half.
            const bool collapsedLow = profile[i].radius == 0, collapsedHigh = profile[i + 1].radius == 0;
            const float low[6] = {s0, ta, s1, ta, s1, tb}, high[6] = {s0, ta, s1, tb, s0, tb};
            const float lowIn[6] = {s0, ta, s1, tb, s1, ta}, highIn[6] = {s0, ta, s0, tb, s1, tb};
            if (!inward) {
                if (!collapsedLow) AddTriangle(b, a, c, d, low);
                if (!collapsedHigh) AddTriangle(b, a, d, e, high);
            } else {
                // Swapping the last two corners turns the face towards the axis. lowIn and highIn
                // are swapped likewise, so each vertex keeps its texture point.
                if (!collapsedLow) AddTriangle(b, a, d, c, lowIn);
                if (!collapsedHigh) AddTriangle(b, a, e, d, highIn);
            }
        }
    }
}

// Builds a flat or hilly ring between two radii. heightAt receives the final x and z, centre
// included, and its result is added to the centre's height. With polar the texture wraps round the
// ring; without it the texture is laid flat by position.
void AddGroundRing(ArenaBuilder& b, Vec3 centre, float r0, float r1, int segments, int rings, float tile,
                   const LatheUv* polar, float (*heightAt)(float x, float z)) {
    std::vector<int> index;
    const int columns = segments + 1;
    for (int i = 0; i <= rings; ++i) {
        float r = r0 + (r1 - r0) * float(i) / rings;
        for (int k = 0; k < columns; ++k) {
            float angle = 2 * kPi * float(k) / segments;
            Vec3 p = centre + Vec3(r * std::sin(angle), 0, r * std::cos(angle));
            if (heightAt) p.y += heightAt(p.x, p.z);
            // Flat ground has a known normal. Hilly ground leaves it open for FinishArena to
            // derive from the slopes.
            index.push_back(heightAt ? AddVertex(b, p) : AddVertex(b, p, Vec3(0, 1, 0)));
        }
    }
    for (int i = 0; i < rings; ++i)
        for (int k = 0; k < segments; ++k) {
            int a = index[i * columns + k], c = index[i * columns + k + 1];
            int d = index[(i + 1) * columns + k + 1], e = index[(i + 1) * columns + k];
            float st[4][2];
            const int corners[4] = {a, c, d, e};
            for (int q = 0; q < 4; ++q) {
                if (polar) {
                    // Corners 1 and 2 lie on the next column, corners 2 and 3 on the next ring.
                    // For k = 2, i = 0, corner 2 therefore uses column 3 and ring 1.
                    int kk = (q == 1 || q == 2) ? k + 1 : k, ii = q >= 2 ? i + 1 : i;
                    st[q][0] = polar->s0 + polar->around * float(kk) / segments;
                    st[q][1] = polar->t0 + (polar->t1 - polar->t0) * float(ii) / rings;
                } else {
                    // Using arena positions lets separate pieces with the same tile size line up.
                    // With a tile of 4, x = 6 gives s = 1.5.
                    const Vec3& p = b.vertices[corners[q]].position;
                    st[q][0] = p.x / tile;
                    st[q][1] = p.z / tile;
                }
            }
            // Facing up: seen from above, increasing angle runs counter-clockwise
            // when x = sin, z = cos ... which is clockwise from +y, so wind a, e, d, c.
            const float t1[6] = {st[0][0], st[0][1], st[3][0], st[3][1], st[2][0], st[2][1]};
            const float t2[6] = {st[0][0], st[0][1], st[2][0], st[2][1], st[1][0], st[1][1]};
            // At radius 0 the inner corners a and c fall on the same point, so the second triangle
            // would have no area and is left out.
            if (r0 + (r1 - r0) * float(i) / rings > 0) {
                AddTriangle(b, a, e, d, t1);
                AddTriangle(b, a, d, c, t2);
            } else {
                AddTriangle(b, a, e, d, t1);
            }
        }
}

// half holds half-extents, so the box reaches that far each way from its place. Each face has its
// own four vertices, which keeps the edges hard.
void AddBox(ArenaBuilder& b, const Place& place, Vec3 half, const TexRect& uv, float tile, bool bottom) {
    struct Face {
        Vec3 normal, u, v;  // u, v: half-extent directions across the face
    };
    // In each row u cross v equals the normal, which makes the corners a, c, d, e run
    // counter-clockwise seen from outside. A changed row must keep this.
    const Face faces[6] = {
        {Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, 1, 0)},  {Vec3(0, 0, -1), Vec3(-1, 0, 0), Vec3(0, 1, 0)},
        {Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(0, 1, 0)}, {Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)},
        {Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0, 0, -1)}, {Vec3(0, -1, 0), Vec3(1, 0, 0), Vec3(0, 0, 1)},
    };
    auto scaled = [&](Vec3 d) { return Vec3(d.x * half.x, d.y * half.y, d.z * half.z); };
    for (int f = 0; f < 6; ++f) {
        if (f == 5 && !bottom) continue;
        const Face& face = faces[f];
        Vec3 n = scaled(face.normal), u = scaled(face.u), v = scaled(face.v);
        Vec3 normal = Normalise(place.Turn(face.normal));
        int a = AddVertex(b, place.Apply(n - u - v), normal);
        int c = AddVertex(b, place.Apply(n + u - v), normal);
        int d = AddVertex(b, place.Apply(n + u + v), normal);
        int e = AddVertex(b, place.Apply(n - u + v), normal);
        float s0 = uv.s0, s1 = uv.s1, t0 = uv.t1, t1 = uv.t0;  // t runs down: bottom edge takes t1
        if (tile > 0) {
            float width = float(Length(u)) * 2 * place.size, height = float(Length(v)) * 2 * place.size;
            // The texture repeats from the bottom left corner of the face. For a full 0 to 1
            // rectangle, width 6, height 2 and tile 2 give s from 0 to 3 and t from 1 to 0.
            s1 = uv.s0 + (uv.s1 - uv.s0) * width / tile;
            t1 = uv.t1 - (uv.t1 - uv.t0) * height / tile;
        }
        AddQuad(b, a, c, d, e, s0, t0, s1, t1);
    }
}

// The sheet is centred in x and rises from y = 0 before shape bends it, and only then is it
// placed. columns and rows must be at least 1, as both are divisors.
void AddSheet(ArenaBuilder& b, const Place& place, float width, float height, int columns, int rows,
              const TexRect& uv, bool twoSided, const std::function<Vec3(Vec3)>& shape) {
    // The back gets its own vertices. Shared ones would sum opposite face normals to nothing, and
    // FinishArena would then point them straight up.
    for (int side = 0; side < (twoSided ? 2 : 1); ++side) {
        std::vector<int> index;
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c) {
                Vec3 local(width * (float(c) / columns - 0.5f), height * float(r) / rows, 0);
                if (shape) local = shape(local);
                index.push_back(AddVertex(b, place.Apply(local)));
            }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                int a = index[r * (columns + 1) + c], d = index[r * (columns + 1) + c + 1];
                int e = index[(r + 1) * (columns + 1) + c + 1], f = index[(r + 1) * (columns + 1) + c];
                float s0 = uv.s0 + (uv.s1 - uv.s0) * float(c) / columns;
                float s1 = uv.s0 + (uv.s1 - uv.s0) * float(c + 1) / columns;
                float t0 = uv.t1 - (uv.t1 - uv.t0) * float(r) / rows;  // bottom row of the sheet: t1
                float t1 = uv.t1 - (uv.t1 - uv.t0) * float(r + 1) / rows;
                if (side == 0) {
                    AddQuad(b, a, d, e, f, s0, t0, s1, t1);
                } else {
                    // The back winds the other way round, with the coordinates reordered to match,
                    // so it shows the front's picture mirrored.
                    const float x1[6] = {s0, t0, s0, t1, s1, t1};
                    const float x2[6] = {s0, t0, s1, t1, s1, t0};
                    AddTriangle(b, a, f, e, x1);
                    AddTriangle(b, a, e, d, x2);
                }
            }
    }
}

// Offset is in turns, so 0.25 starts at the crest. cycles must be whole for a motion to meet its
// own start when phase wraps from 1 to 0.
float Wave(float phase, float cycles, float offset) { return std::sin(2 * kPi * (phase * cycles + offset)); }

Ms3dFile FinishArena(const ArenaBuilder& b) {
    Ms3dFile f;
    // Stored sizes are divided by the scale so that scaling the model brings them back: at a scale
    // of 0.5, 10 arena units are stored as 20.
    const float toModel = 1.0f / b.scale;

    // Smooth normals, area-weighted, over vertices that share an index;
    // separate pieces and hard edges use separate vertices.
    std::vector<Vec3> normals = SummedFaceNormals(b.vertices, b.triangles);
    for (size_t i = 0; i < b.vertices.size(); ++i) {
        const ArenaVertex& v = b.vertices[i];
        // A vertex in no triangle, or one whose face normals cancel out, gets an upward normal
        // instead of one of zero length.
        if (v.fixedNormal) normals[i] = v.normal;
        else if (Length(normals[i]) <= 0) normals[i] = Vec3(0, 1, 0);
    }
    AppendMeshRecords(f, b.vertices, b.triangles, b.groups, normals, toModel);
    f.materials = b.materials;

    // Joints: bind positions relative to the parent, keys over the clip
    // from its first to its last frame, the last key repeating the first
    // phase so that the loop closes.
    f.framesPerSecond = b.clip.framesPerSecond;
    f.totalFrames = b.clip.lastFrame;
    const float start = b.clip.firstFrame / b.clip.framesPerSecond;
    const float length = (b.clip.lastFrame - b.clip.firstFrame) / b.clip.framesPerSecond;
    for (const ArenaJoint& j : b.joints) {
        Ms3dFileJoint fj;
        fj.name = j.name;
        Vec3 relative = j.position;
        // Plain subtraction is enough because the builder's joints have no bind rotation. Only the
        // root has no parent, so its position stays as it is.
        if (j.parent >= 0) {
            fj.parent = b.joints[j.parent].name;
            relative = j.position - b.joints[j.parent].position;
        }
        fj.position[0] = relative.x * toModel;
        fj.position[1] = relative.y * toModel;
        fj.position[2] = relative.z * toModel;
        // With 4 keys per loop this writes five, at phases 0, 0.25, 0.5, 0.75 and 0 again; over 2
        // seconds they lie 0.5 apart. Zero keys per loop writes none and never reaches the modulo.
        for (int k = 0; j.keysPerLoop > 0 && k <= j.keysPerLoop; ++k) {
            float phase = float(k % j.keysPerLoop) / j.keysPerLoop;
            float time = start + length * float(k) / j.keysPerLoop;
            if (j.rotation) {
                Vec3 r = j.rotation(phase);
                // Motions give degrees, while the keys hold radians.
                fj.rotationKeys.push_back({time, {r.x * kDegrees, r.y * kDegrees, r.z * kDegrees}});
            }
            if (j.translation) {
                // Movement is a length like the positions, so it needs the same scaling.
                Vec3 t = j.translation(phase) * toModel;
                fj.translationKeys.push_back({time, {t.x, t.y, t.z}});
            }
        }
        f.joints.push_back(fj);
    }
    return f;
}
