// Building a part's shadow stand-in: the drawn vertices grouped by joint,
// groups too small to matter (fingers, eyelids) joined to their parent
// joint's, and each group's hull taken over its extreme vertices along a
// fixed set of directions, so a hull has at most a few dozen corners
// however many vertices the group has.
#include "characters/shadow_proxy.h"

#include <cmath>
#include <new>

#include "assets/ms3d_model.h"
#include "characters/allocation.h"
#include "characters/convex_hull.h"
#include "characters/part_mesh.h"
#include "characters/shadow_faces.h"

namespace {

// A group whose bind-pose box is smaller than this across (world units;
// a fighter stands about 4 tall) joins its parent's hull.
constexpr float kSmallestPiece = 0.25f;
constexpr int kMostJoints = 128;  // joint indices are 8-bit
constexpr int kDirections = 26;   // the cube's faces, edges and corners

struct Direction {
    double x, y, z;
};

int MakeDirections(Direction out[kDirections]) {
    int n = 0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z)
                if (x != 0 || y != 0 || z != 0) out[n++] = {double(x), double(y), double(z)};
    return n;
}

Vec3 BindPosition(const Ms3dModel& model, int v) {
    const float* p = model.vertices[v].position;
    return Vec3(p[0], p[1], p[2]);
}

struct Piece {
    int firstCorner = 0, cornerCount = 0;
    int firstFace = 0, faceCount = 0;
};

// What the pieces of a model add up to before they become a mesh.
struct ProxyPlan {
    uint16_t corners[kMostJoints * kDirections];  // source vertices
    HullFace faces[kMostJoints * kMostHullFaces];
    Piece pieces[kMostJoints];
    int pieceCount = 0, cornerCount = 0, faceCount = 0;
};

// The group's extreme vertices along every direction, each vertex and each
// position once.
int ExtremeVertices(const Ms3dModel& model, const int* owner, int joint, uint16_t* out) {
    Direction directions[kDirections];
    const int count = MakeDirections(directions);
    int found = 0;
    for (int d = 0; d < count; ++d) {
        int best = -1;
        double far = 0;
        for (int v = 0; v < model.vertexCount; ++v) {
            if (owner[v] != joint) continue;
            const float* p = model.vertices[v].position;
            const double along = p[0] * directions[d].x + p[1] * directions[d].y + p[2] * directions[d].z;
            if (best < 0 || along > far) best = v, far = along;
        }
        if (best < 0) return 0;
        bool seen = false;
        for (int i = 0; i < found && !seen; ++i) seen = BindPosition(model, out[i]) == BindPosition(model, best);
        if (!seen) out[found++] = static_cast<uint16_t>(best);
    }
    return found;
}

bool IsSmall(const Ms3dModel& model, const int* owner, int joint) {
    Vec3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    int count = 0;
    for (int v = 0; v < model.vertexCount; ++v) {
        if (owner[v] != joint) continue;
        const Vec3 p = BindPosition(model, v);
        lo = Vec3(std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z));
        hi = Vec3(std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z));
        ++count;
    }
    const Vec3 across = hi - lo;
    return count < 4 || std::sqrt(across.x * across.x + across.y * across.y + across.z * across.z) < kSmallestPiece;
}

bool HasVertices(const Ms3dModel& model, const int* owner, int joint) {
    for (int v = 0; v < model.vertexCount; ++v)
        if (owner[v] == joint) return true;
    return false;
}

void HandToParent(const Ms3dModel& model, int* owner, int joint) {
    const int parent = model.jointStates[joint].parent;
    const int to = parent >= 0 && parent < joint ? parent : -1;  // a later parent has had its turn
    for (int v = 0; v < model.vertexCount; ++v)
        if (owner[v] == joint) owner[v] = to;
}

// The vertices the part draws (every group but the last), by joint.
void AssignOwners(const Ms3dModel& model, int* owner) {
    for (int v = 0; v < model.vertexCount; ++v) owner[v] = -2;
    for (int g = 0; g + 1 < model.groupCount; ++g) {
        const Ms3dGroup& group = model.groups[g];
        for (int i = 0; i < group.triangleCount; ++i)
            for (uint16_t v : model.triangles[group.triangleIndices[i]].vertexIndices) owner[v] = -1;
    }
    for (int v = 0; v < model.vertexCount; ++v)
        if (owner[v] == -1) owner[v] = model.vertices[v].jointIndex;
}

// Children come after their parents in a model, so walking the joints
// backwards hands every small or flat group up before its parent is hulled.
void PlanPieces(const Ms3dModel& model, int* owner, ProxyPlan& plan) {
    const int joints = model.jointCount < kMostJoints ? model.jointCount : kMostJoints;
    for (int j = joints - 1; j >= 0; --j) {
        if (!HasVertices(model, owner, j)) continue;
        if (IsSmall(model, owner, j)) {
            HandToParent(model, owner, j);
            continue;
        }
        uint16_t* corners = plan.corners + plan.cornerCount;
        const int cornerCount = ExtremeVertices(model, owner, j, corners);
        Vec3 points[kMostHullPoints];
        for (int i = 0; i < cornerCount; ++i) points[i] = BindPosition(model, corners[i]);
        HullFace* faces = plan.faces + plan.faceCount;
        const int faceCount = ConvexHull(points, cornerCount, faces);
        if (faceCount == 0) {  // flat: it rides on its parent's hull
            HandToParent(model, owner, j);
            continue;
        }
        Piece& piece = plan.pieces[plan.pieceCount++];
        piece.firstCorner = plan.cornerCount, piece.cornerCount = cornerCount;
        piece.firstFace = plan.faceCount, piece.faceCount = faceCount;
        plan.cornerCount += cornerCount;
        plan.faceCount += faceCount;
    }
}

// Each hull is closed: every edge runs the other way in exactly one other
// face of the same hull.
void LinkHullFaces(PartMesh& proxy, const Piece& piece) {
    for (int i = piece.firstFace; i < piece.firstFace + piece.faceCount; ++i) {
        const uint16_t* a = proxy.triangles[i].vertexIndices;
        for (int e = 0; e < 3; ++e)
            for (int j = piece.firstFace; j < piece.firstFace + piece.faceCount; ++j) {
                const uint16_t* b = proxy.triangles[j].vertexIndices;
                for (int f = 0; f < 3; ++f)
                    if (a[e] == b[(f + 1) % 3] && a[(e + 1) % 3] == b[f]) proxy.shadowFaces[i].neighbours[e] = j;
            }
    }
}

bool FillProxy(PartMesh& proxy, const Ms3dModel& model, const ProxyPlan& plan) {
    proxy.vertexCount = static_cast<uint16_t>(plan.cornerCount);
    proxy.triangleCount = static_cast<uint16_t>(plan.faceCount);
    if (!AllocateArray(proxy.vertices, proxy.vertexCount) || !AllocateArray(proxy.proxySources, proxy.vertexCount) ||
        !AllocateArray(proxy.triangles, proxy.triangleCount) || !AllocateArray(proxy.shadowFaces, proxy.triangleCount))
        return false;
    for (int i = 0; i < plan.cornerCount; ++i) {
        proxy.proxySources[i] = plan.corners[i];
        proxy.vertices[i] = model.vertices[plan.corners[i]];
    }
    for (int p = 0; p < plan.pieceCount; ++p) {
        const Piece& piece = plan.pieces[p];
        for (int f = 0; f < piece.faceCount; ++f) {
            const HullFace& face = plan.faces[piece.firstFace + f];
            for (int c = 0; c < 3; ++c)
                proxy.triangles[piece.firstFace + f].vertexIndices[c] =
                    static_cast<uint16_t>(piece.firstCorner + face.corner[c]);
        }
        LinkHullFaces(proxy, piece);
    }
    UpdateShadowPlanes(proxy);
    return true;
}

}  // namespace

PartMesh* BuildShadowProxy(const Ms3dModel& model) {
    if (model.jointCount == 0 || model.vertexCount == 0) return nullptr;
    int* owner = new (std::nothrow) int[model.vertexCount];
    ProxyPlan* plan = new (std::nothrow) ProxyPlan;
    PartMesh* proxy = nullptr;
    if (owner != nullptr && plan != nullptr) {
        AssignOwners(model, owner);
        PlanPieces(model, owner, *plan);
        if (plan->pieceCount > 0) proxy = new (std::nothrow) PartMesh;
        if (proxy != nullptr && !FillProxy(*proxy, model, *plan)) {
            FreePartMesh(*proxy);
            delete proxy;
            proxy = nullptr;
        }
    }
    delete[] owner;
    delete plan;
    return proxy;
}

void FollowPart(PartMesh& proxy, const PartMesh& part) {
    if (proxy.proxySources == nullptr) return;
    for (int i = 0; i < proxy.vertexCount; ++i) {
        const int source = proxy.proxySources[i];
        if (source >= part.vertexCount) continue;
        const float* from = part.vertices[source].position;
        float* to = proxy.vertices[i].position;
        to[0] = from[0], to[1] = from[1], to[2] = from[2];
    }
}
