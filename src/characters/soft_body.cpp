// Creating and releasing soft bodies: the lattice over the box of the
// deformed vertices, its springs, the optional anchor, and the Bernstein
// weights that tie every deformed vertex to the lattice.
#include "characters/soft_body.h"

#include <cmath>

#include "characters/allocation.h"
#include "characters/part_mesh.h"
#include "core/error_report.h"

namespace {

// Starting bound of the inverted box that GrowBox shrinks onto the vertices; coordinates are
// expected to lie within it on both sides of zero.
constexpr float kEmptyBox = 9999;

// A negative joint makes every vertex of the mesh deform.
bool Deforms(const SoftBody& body, const Ms3dVertex& vertex) { return body.joint < 0 || vertex.jointIndex == body.joint; }

Vec3 VertexPosition(const Ms3dVertex& vertex) { return Vec3(vertex.position[0], vertex.position[1], vertex.position[2]); }

float Component(const Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

void SetComponent(Vec3& v, int axis, float value) { (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value; }

// Only deformed vertices count. If there are none the box stays inverted, and AutomaticHeight then
// sees a height of -19998 and answers 2.
void GrowBox(SoftBody& body, const PartMesh& mesh) {
    body.boxMin = Vec3(kEmptyBox, kEmptyBox, kEmptyBox);
    body.boxMax = Vec3(-kEmptyBox, -kEmptyBox, -kEmptyBox);
    for (int v = 0; v < mesh.vertexCount; ++v) {
        if (!Deforms(body, mesh.vertices[v])) continue;
        const Vec3 p = VertexPosition(mesh.vertices[v]);
        body.boxMin = Vec3(std::fmin(body.boxMin.x, p.x), std::fmin(body.boxMin.y, p.y), std::fmin(body.boxMin.z, p.z));
        body.boxMax = Vec3(std::fmax(body.boxMax.x, p.x), std::fmax(body.boxMax.y, p.y), std::fmax(body.boxMax.z, p.z));
    }
}

// Taller hair gets more layers so that it can bend along its length.
int AutomaticHeight(const SoftBody& body) {
    // Needs the box from GrowBox. A height of 0.3 gives 3 layers, and exactly 0.5 already gives 4.
    const double h = static_cast<double>(body.boxMax.y) - body.boxMin.y;
    if (h >= 0.5) return 4;
    if (h >= 0.25) return 3;
    return 2;
}

// Fewer than 2 points would make PlaceLattice divide by zero, and more than 4 would overrun the
// four values Bernstein can write.
int ClampCount(int n) { return n < 2 ? 2 : n > 4 ? 4 : n; }

// The ranges are half-open and must hold on all three axes at once, so an empty range on one axis
// leaves the whole lattice free.
bool Pinned(const SoftBody& body, int i, int j, int k) {
    const int index[3] = {i, j, k};
    for (int axis = 0; axis < 3; ++axis)
        if (index[axis] < body.pinnedRanges[axis].from || index[axis] >= body.pinnedRanges[axis].to) return false;
    return true;
}

// Index 0 lies at boxMax and the last index at boxMin. With y from 1 to 2 and ny = 3, the layers j
// = 0, 1, 2 sit at 2, 1.5 and 1. ForEachAnchorSpring and ComputeWeights depend on this direction.
void PlaceLattice(SoftBody& body) {
    const double dx = (static_cast<double>(body.boxMax.x) - body.boxMin.x) / (body.nx - 1);
    const double dy = (static_cast<double>(body.boxMax.y) - body.boxMin.y) / (body.ny - 1);
    const double dz = (static_cast<double>(body.boxMax.z) - body.boxMin.z) / (body.nz - 1);
    for (int k = 0; k < body.nz; ++k)
        for (int j = 0; j < body.ny; ++j)
            for (int i = 0; i < body.nx; ++i) {
                SoftPoint point;
                point.rest = Vec3(static_cast<float>(body.boxMax.x - i * dx), static_cast<float>(body.boxMax.y - j * dy),
                                  static_cast<float>(body.boxMax.z - k * dz));
                point.position = point.rest;
                // Each point gets the full mass; it is not shared out over the lattice.
                point.inverseMass = static_cast<float>(1.0 / body.mass);
                point.pinned = Pinned(body, i, j, k);
                const int index = LatticeIndex(body, i, j, k);
                // Both buffers need the complete point, because the integration step never writes
                // rest or pinned and the two buffers trade places after each sub-step.
                body.current[index] = point;
                body.next[index] = point;
            }
}

// LatticeIndex does no range check: with nx = 2, i = 2 in row 0 would silently name point i = 0 of
// row 1.
bool Inside(const SoftBody& body, int i, int j, int k) {
    return i >= 0 && i < body.nx && j >= 0 && j < body.ny && k >= 0 && k < body.nz;
}

// Visits the lattice springs in their fixed order: per point the cell's
// edges and diagonals, then the bending springs that skip one point.
template <typename Visit>
void ForEachLatticeSpring(const SoftBody& body, Visit visit) {
    struct Offset {
        int di, dj, dk;
    };
    // Together with the backward offsets below these make 13 directions, one from each opposite
    // pair of the 26 neighbours, so no two points are joined twice. A 2 by 2 by 2 lattice gets 28
    // springs, one for each pair of its 8 points.
    static constexpr Offset kAlways[] = {{1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 0}, {1, 1, 0}, {0, 1, 1}, {1, 1, 1}};
    static constexpr Offset kBackI[] = {{-1, 0, 1}, {-1, 1, 1}, {-1, 1, 0}};
    static constexpr Offset kBending[] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}};
    for (int i = 0; i < body.nx; ++i)
        for (int j = 0; j < body.ny; ++j)
            for (int k = 0; k < body.nz; ++k) {
                auto add = [&](const Offset& o) {
                    if (Inside(body, i + o.di, j + o.dj, k + o.dk))
                        visit(LatticeIndex(body, i, j, k), LatticeIndex(body, i + o.di, j + o.dj, k + o.dk));
                };
                for (const Offset& o : kAlways) add(o);
                // Inside would refuse these offsets at i = 0 as well; the tests on i and k only
                // spare the attempt.
                if (i > 0)
                    for (const Offset& o : kBackI) add(o);
                if (k > 0) add({0, 1, -1});
                if (i > 0 && k > 0) add({-1, 1, -1});
                if (k > 0) add({1, 1, -1});
                // These fit only along an axis with at least 3 points.
                for (const Offset& o : kBending) add(o);
            }
}

// The anchor's springs reach the lattice face nearest to it, looping over
// the other two axes, lower-numbered one outermost.
template <typename Visit>
void ForEachAnchorSpring(const SoftBody& body, Visit visit) {
    if (body.anchorAxis == 0) return;
    // The sign gives the side and the magnitude the axis, counted from 1: -2 becomes axis 1, which
    // is y.
    const int axis = (body.anchorAxis < 0 ? -body.anchorAxis : body.anchorAxis) - 1;
    const int n[3] = {body.nx, body.ny, body.nz};
    // Since index 0 lies at boxMax, a positive axis takes face 0. For -2 the face is j = ny - 1,
    // the lowest y.
    const int face = body.anchorAxis > 0 ? 0 : n[axis] - 1;
    const int outer = axis == 0 ? 1 : 0;
    const int inner = axis == 2 ? 1 : 2;
    // The anchor sits behind the lattice points, in the last slot of the array.
    const int anchor = body.pointCount - 1;
    for (int a = 0; a < n[outer]; ++a)
        for (int b = 0; b < n[inner]; ++b) {
            int index[3];
            index[axis] = face;
            index[outer] = a;
            index[inner] = b;
            visit(anchor, LatticeIndex(body, index[0], index[1], index[2]));
        }
}

// The anchor lies on the chosen axis through the box centre. With x from -0.1 to 0.1 and axis 1 it
// lands at x = 0.2, which is 0.1 beyond the face its springs reach.
void PlaceAnchor(SoftBody& body) {
    if (body.anchorAxis == 0) return;
    const int axis = (body.anchorAxis < 0 ? -body.anchorAxis : body.anchorAxis) - 1;
    Vec3 c = (body.boxMin + body.boxMax) * 0.5;
    const double w = static_cast<double>(body.boxMax.x) - body.boxMin.x;  // the x extent, whatever the axis
    SetComponent(c, axis, static_cast<float>(Component(c, axis) + (body.anchorAxis > 0 ? w : -w)));
    SoftPoint& anchor = body.current[body.pointCount - 1];
    anchor.rest = anchor.position = c;
    anchor.inverseMass = 1.0f;
    anchor.pinned = true;
    // Copied to the second buffer for the same reason as the lattice points.
    body.next[body.pointCount - 1] = anchor;
}

// Runs the same two visitors twice, first to count and then to fill, so the array fits exactly.
// The lattice and the anchor must already be placed, since rest lengths are measured from their
// current positions.
bool CreateSprings(SoftBody& body) {
    int count = 0;
    auto counter = [&](int, int) { ++count; };
    ForEachLatticeSpring(body, counter);
    ForEachAnchorSpring(body, counter);
    if (!AllocateArray(body.springs, count)) return false;
    body.springCount = count;
    int s = 0;
    auto add = [&](int a, int b) {
        Spring& spring = body.springs[s++];
        spring.a = a;
        spring.b = b;
        spring.restLength = static_cast<float>(Length(body.current[a].position - body.current[b].position));
        spring.stiffness = body.springStiffness;
        spring.damping = body.springDamping;
    };
    ForEachLatticeSpring(body, add);
    ForEachAnchorSpring(body, add);
    return true;
}

// Bernstein polynomials of degree n - 1 at u.
void Bernstein(int n, double u, double out[4]) {
    // The n values sum to 1: for n = 3 and u = 0.25 they are 0.5625, 0.375 and 0.0625. Entries
    // from n upwards stay unwritten, so callers may read only the first n. The last branch relies
    // on n being 4.
    const double v = 1 - u;
    if (n == 2) {
        out[0] = v, out[1] = u;
    } else if (n == 3) {
        out[0] = v * v, out[1] = 2 * u * v, out[2] = u * u;
    } else {
        out[0] = v * v * v, out[1] = 3 * u * v * v, out[2] = 3 * u * u * v, out[3] = u * u * u;
    }
}

// A box without extent along an axis puts every vertex at u = 0 there.
double BoxFraction(float p, float lo, float hi) {
    const double extent = static_cast<double>(hi) - lo;
    // The test keeps a flat box from dividing zero by zero, which would spread NaN into the
    // weights.
    return extent > 0 ? (p - lo) / extent : 0.0;
}

// Needs the final box and the bindings. The loops cover the lattice only, so the anchor's weight
// is not written here.
void ComputeWeights(SoftBody& body) {
    for (int b = 0; b < body.bindingCount; ++b) {
        VertexBinding& binding = body.bindings[b];
        const Vec3& p = binding.bindPosition;
        double bx[4], by[4], bz[4];
        Bernstein(body.nx, BoxFraction(p.x, body.boxMin.x, body.boxMax.x), bx);
        Bernstein(body.ny, BoxFraction(p.y, body.boxMin.y, body.boxMax.y), by);
        Bernstein(body.nz, BoxFraction(p.z, body.boxMin.z, body.boxMax.z), bz);
        // The fraction u grows from boxMin while lattice indices grow from boxMax, hence the
        // reversed subscripts. A vertex at boxMax.x with nx = 3 has u = 1 and bx = 0, 0, 1, and
        // point i = 0 reads bx[2] = 1. Each vertex's weights sum to 1 up to rounding, so shifting
        // the whole lattice shifts the vertex equally.
        for (int k = 0; k < body.nz; ++k)
            for (int j = 0; j < body.ny; ++j)
                for (int i = 0; i < body.nx; ++i)
                    binding.weights[LatticeIndex(body, i, j, k)] =
                        static_cast<float>(bx[body.nx - 1 - i] * by[body.ny - 1 - j] * bz[body.nz - 1 - k]);
    }
}

bool CreateBindings(SoftBody& body, const PartMesh& mesh) {
    int count = 0;
    for (int v = 0; v < mesh.vertexCount; ++v)
        if (Deforms(body, mesh.vertices[v])) ++count;
    body.meshVertexCount = mesh.vertexCount;
    if (!AllocateArray(body.bindings, count) || !AllocateArray(body.bindingOfVertex, mesh.vertexCount)) return false;
    // Set only once both arrays exist, because FreeSoftBody walks this many bindings.
    body.bindingCount = count;
    int b = 0;
    for (int v = 0; v < mesh.vertexCount; ++v) {
        body.bindingOfVertex[v] = -1;
        if (!Deforms(body, mesh.vertices[v])) continue;
        VertexBinding& binding = body.bindings[b];
        // The bind position is kept as the fixed starting point of each frame's deformation, so
        // the mesh vertex itself may be overwritten.
        binding.deformed = binding.bindPosition = VertexPosition(mesh.vertices[v]);
        binding.vertexIndex = v;
        if (!AllocateArray(binding.weights, body.pointCount)) return false;
        body.bindingOfVertex[v] = b++;
    }
    return true;
}

// The triangles whose normals the body recomputes.
bool FindFaces(SoftBody& body, const PartMesh& mesh) {
    // One deformed corner is enough, so triangles on the seam to another joint also count towards
    // the normals of the deformed vertices.
    auto touches = [&](const Ms3dTriangle& triangle) {
        for (uint16_t v : triangle.vertexIndices)
            if (Deforms(body, mesh.vertices[v])) return true;
        return false;
    };
    int count = 0;
    for (int t = 0; t < mesh.triangleCount; ++t)
        if (touches(mesh.triangles[t])) ++count;
    if (!AllocateArray(body.faces, count)) return false;
    // Serves as the write position below and ends up equal to the count.
    body.faceCount = 0;
    for (int t = 0; t < mesh.triangleCount; ++t)
        if (touches(mesh.triangles[t])) body.faces[body.faceCount++] = t;
    return true;
}

}  // namespace

SoftBody* CreateSoftBody(int nx, int ny, int nz, float mass, Vec3 gravity, float drag, float restitution,
                         float springStiffness, float springDamping, bool useDrag, const PartMesh& mesh, int joint,
                         int referenceJoint, Vec3 groundNormal, float groundOffset, PinnedRange pinnedX,
                         PinnedRange pinnedY, PinnedRange pinnedZ, bool recomputeNormals, int anchorAxis) {
    SoftBody* body = new (std::nothrow) SoftBody();
    if (!body) {
        ShowError(kErrorAllocation);
        return nullptr;
    }
    body->mass = mass;
    body->gravity = gravity;
    body->drag = drag;
    body->restitution = restitution;
    body->springStiffness = springStiffness;
    body->springDamping = springDamping;
    body->useDrag = useDrag;
    body->joint = joint;
    body->referenceJoint = referenceJoint;
    body->groundNormal = groundNormal;
    body->groundOffset = groundOffset;
    const PinnedRange pinned[3] = {pinnedX, pinnedY, pinnedZ};
    // Turns first and count into a half-open range: first 0 with count 1 pins index 0 only.
    for (int axis = 0; axis < 3; ++axis) body->pinnedRanges[axis] = {pinned[axis].first, pinned[axis].first + pinned[axis].count};
    body->recomputeNormals = recomputeNormals;
    // Any other value would index past the three axes, so it is treated as no anchor.
    body->anchorAxis = anchorAxis >= -3 && anchorAxis <= 3 ? anchorAxis : 0;

    // The box comes first because the automatic height is read from it.
    GrowBox(*body, mesh);
    body->nx = ClampCount(nx);
    body->ny = ny < 2 ? AutomaticHeight(*body) : ClampCount(ny);
    body->nz = ClampCount(nz);
    // The extra slot for the anchor exists even when there is no anchor axis: 3 by 4 by 2 gives 25
    // points.
    body->pointCount = body->nx * body->ny * body->nz + 1;

    // CreateBindings sizes each weight array by pointCount, so the count must be final by now. The
    // chain stops at the first failure.
    const bool allocated = AllocateArray(body->current, body->pointCount) &&
                           AllocateArray(body->next, body->pointCount) && CreateBindings(*body, mesh) &&
                           FindFaces(*body, mesh);
    if (allocated) {
        PlaceLattice(*body);
        PlaceAnchor(*body);
    }
    if (!allocated || !CreateSprings(*body)) {
        // FreeSoftBody also takes a half-built body, so each failure after the first allocation
        // ends here.
        FreeSoftBody(body);
        ShowError(kErrorAllocation);
        return nullptr;
    }
    ComputeWeights(*body);
    return body;
}

// The weights hang from the bindings and go first. The caller's pointer is set to null, so a
// second call returns at once.
void FreeSoftBody(SoftBody*& body) {
    if (!body) return;
    FreeArray(body->springs);
    FreeArray(body->current);
    FreeArray(body->next);
    for (int b = 0; b < body->bindingCount && body->bindings; ++b) FreeArray(body->bindings[b].weights);
    FreeArray(body->bindings);
    FreeArray(body->bindingOfVertex);
    FreeArray(body->faces);
    delete body;
    body = nullptr;
}
