// The shadow stand-in of a part: convex hulls per joint, closed, made only
// of the part's own drawn and jointed vertices.
#include <gtest/gtest.h>

#include <vector>

#include "assets/ms3d_model.h"
#include "characters/convex_hull.h"
#include "characters/shadow_faces.h"
#include "characters/shadow_proxy.h"
#include "test_meshes.h"

namespace {

// Every edge of a closed mesh runs the other way in exactly one other face.
bool IsClosed(const HullFace* faces, int count) {
    for (int i = 0; i < count; ++i)
        for (int e = 0; e < 3; ++e) {
            const int a = faces[i].corner[e], b = faces[i].corner[(e + 1) % 3];
            int reversed = 0;
            for (int j = 0; j < count; ++j)
                for (int f = 0; f < 3; ++f)
                    if (faces[j].corner[f] == b && faces[j].corner[(f + 1) % 3] == a) ++reversed;
            if (reversed != 1) return false;
        }
    return true;
}

// Hulls, told apart as the sets of faces that reach each other across edges.
int Pieces(const PartMesh& proxy) {
    std::vector<int> piece(proxy.triangleCount, -1);
    int count = 0;
    for (int t = 0; t < proxy.triangleCount; ++t) {
        if (piece[t] >= 0) continue;
        std::vector<int> open = {t};
        piece[t] = count;
        while (!open.empty()) {
            const int f = open.back();
            open.pop_back();
            for (int n : proxy.shadowFaces[f].neighbours)
                if (n >= 0 && piece[n] < 0) piece[n] = count, open.push_back(n);
        }
        ++count;
    }
    return count;
}

double HeightAbove(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& p) {
    const ShadowPlane plane = ComputeTrianglePlane(a, b, c);
    return plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d;
}

TEST(ConvexHull, EnclosesEveryPointWithOutwardFacesOrRefusesAFlatSet) {
    std::vector<Vec3> cube;
    for (int i = 0; i < 8; ++i) cube.push_back(Vec3((i & 1) ? 1 : 0, (i & 2) ? 2 : 0, (i & 4) ? 3 : 0));
    std::vector<Vec3> cubeWithInside = cube;
    cubeWithInside.push_back(Vec3(0.5f, 1, 1.5f));  // inside
    cubeWithInside.push_back(Vec3(1, 2, 3));        // a corner again
    cubeWithInside.push_back(Vec3(0.5f, 0, 1.5f));  // on a face
    std::vector<Vec3> flat, line;
    for (int i = 0; i < 6; ++i) flat.push_back(Vec3(float(i % 3), 0, float(i / 3)));
    for (int i = 0; i < 5; ++i) line.push_back(Vec3(float(i), float(2 * i), 0));
    const std::vector<Vec3> three = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0)};
    const struct {
        const char* name;
        std::vector<Vec3> points;
        int faces;
    } cases[] = {{"cube", cube, 12}, {"cube with points inside and on it", cubeWithInside, 12},
                 {"flat", flat, 0}, {"line", line, 0}, {"three points", three, 0}};
    for (const auto& c : cases) {
        HullFace faces[kMostHullFaces];
        const int count = ConvexHull(c.points.data(), static_cast<int>(c.points.size()), faces);
        ASSERT_EQ(count, c.faces) << c.name;
        if (count == 0) continue;
        EXPECT_TRUE(IsClosed(faces, count)) << c.name;
        for (int f = 0; f < count; ++f) {
            const Vec3 &a = c.points[faces[f].corner[0]], &b = c.points[faces[f].corner[1]],
                       &d = c.points[faces[f].corner[2]];
            for (const Vec3& p : c.points) EXPECT_LE(HeightAbove(a, b, d, p), 1e-4) << c.name << " face " << f;
        }
    }
}

// A model in its bind pose from boxes on joints (-1: no joint); the boxes
// of `waste` go into a last group, which parts never draw.
struct BoxModel {
    Ms3dModel model;
    BoxModel(const std::vector<BoxSpec>& boxes, const std::vector<int>& parents, const std::vector<BoxSpec>& waste) {
        std::vector<BoxSpec> all = boxes;
        all.insert(all.end(), waste.begin(), waste.end());
        PartMesh mesh = MakeBoxMesh(all, static_cast<int>(parents.size()));
        model.vertexCount = mesh.vertexCount;
        model.vertices = new Ms3dVertex[mesh.vertexCount];
        for (int v = 0; v < mesh.vertexCount; ++v) {
            model.vertices[v] = mesh.vertices[v];
            model.vertices[v].jointIndex = static_cast<int8_t>(all[v / 8].joint);
        }
        model.triangleCount = mesh.triangleCount;
        model.triangles = new Ms3dTriangle[mesh.triangleCount];
        for (int t = 0; t < mesh.triangleCount; ++t) model.triangles[t] = mesh.triangles[t];
        model.groupCount = 2;
        model.groups = new Ms3dGroup[2];
        const int drawn = static_cast<int>(boxes.size()) * 12;
        const int counts[2] = {drawn, mesh.triangleCount - drawn};
        for (int g = 0, first = 0; g < 2; first += counts[g], ++g) {
            model.groups[g].triangleCount = static_cast<uint16_t>(counts[g]);
            model.groups[g].triangleIndices = new uint16_t[counts[g] > 0 ? counts[g] : 1];
            for (int i = 0; i < counts[g]; ++i) model.groups[g].triangleIndices[i] = static_cast<uint16_t>(first + i);
        }
        model.jointCount = static_cast<uint16_t>(parents.size());
        model.joints = new Ms3dJoint[parents.size()];
        model.jointStates = new JointState[parents.size()];
        for (size_t j = 0; j < parents.size(); ++j) model.jointStates[j].parent = parents[j];
        FreePartMesh(mesh);
    }
};

TEST(ShadowProxy, HullsPerJointOfTheDrawnJointedVerticesWithSmallPiecesJoiningTheirParent) {
    // Joint 0: a body box; joint 1, child of 0: an arm box beside it; joint
    // 2, child of 1: a fingertip too small for a hull of its own, sticking
    // out of the arm. A loose box without a joint and a box in the undrawn
    // last group cast nothing.
    const std::vector<BoxSpec> boxes = {{0, Vec3(0, 0, 0), Vec3(1, 2, 1)},
                                        {1, Vec3(1.2f, 1, 0), Vec3(2.2f, 1.4f, 0.4f)},
                                        {2, Vec3(2.2f, 1.1f, 0.1f), Vec3(2.3f, 1.2f, 0.2f)},
                                        {-1, Vec3(5, 0, 0), Vec3(6, 1, 1)}};
    BoxModel m(boxes, {-1, 0, 1}, {{0, Vec3(0, 5, 0), Vec3(1, 6, 1)}});
    PartMesh* proxy = BuildShadowProxy(m.model);
    ASSERT_NE(proxy, nullptr);
    bool fingertip = false;
    for (int i = 0; i < proxy->vertexCount; ++i) {
        const int source = proxy->proxySources[i];
        ASSERT_LT(source, 24) << "only the body, arm and fingertip boxes";
        fingertip = fingertip || source >= 16;
        for (int c = 0; c < 3; ++c) EXPECT_EQ(proxy->vertices[i].position[c], m.model.vertices[source].position[c]);
    }
    EXPECT_TRUE(fingertip) << "the fingertip rides on the arm's hull";
    EXPECT_EQ(Pieces(*proxy), 2) << "the body's hull and the arm's, the tip's end on it";
    for (int t = 0; t < proxy->triangleCount; ++t)
        for (int e = 0; e < 3; ++e) {
            const int n = proxy->shadowFaces[t].neighbours[e];
            ASSERT_GE(n, 0) << "every hull is closed";
            const int32_t* back = proxy->shadowFaces[n].neighbours;
            EXPECT_TRUE(back[0] == t || back[1] == t || back[2] == t);
        }
    // A corner follows its vertex of the part wherever skinning takes it.
    PartMesh part;
    part.vertexCount = m.model.vertexCount;
    part.vertices = m.model.vertices;
    part.vertices[proxy->proxySources[0]].position[1] += 7;
    FollowPart(*proxy, part);
    EXPECT_EQ(proxy->vertices[0].position[1], m.model.vertices[proxy->proxySources[0]].position[1]);
    part.vertices = nullptr;
    FreePartMesh(*proxy);
    delete proxy;
}

TEST(ShadowProxy, NoneForARigidPieceOrAFlatOne) {
    BoxModel weapon({{-1, Vec3(0, 0, 0), Vec3(0.1f, 3, 0.5f)}}, {-1}, {});
    EXPECT_EQ(BuildShadowProxy(weapon.model), nullptr) << "no joint moves it: it keeps its own faces";
    BoxModel sheet({{0, Vec3(0, 0, 0), Vec3(2, 2, 0)}}, {-1}, {});
    EXPECT_EQ(BuildShadowProxy(sheet.model), nullptr) << "a flat piece encloses nothing";
}

}  // namespace
