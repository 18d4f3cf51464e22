// Triangle planes and neighbours of the shadow records.
#include <gtest/gtest.h>

#include "characters/allocation.h"
#include "test_meshes.h"
#include "characters/shadow_faces.h"

namespace {

TEST(ShadowFaces, PlaneIsTheUnnormalisedFrontNormalThroughTheTriangle) {
    const Vec3 p1(1, 0, 0), p2(3, 0, 0), p3(1, 0, -2);  // counter-clockwise seen from above
    const ShadowPlane plane = ComputeTrianglePlane(p1, p2, p3);
    EXPECT_FLOAT_EQ(plane.a, 0);
    EXPECT_FLOAT_EQ(plane.b, 4);
    EXPECT_FLOAT_EQ(plane.c, 0);
    EXPECT_FLOAT_EQ(plane.d, 0);
    const ShadowPlane raised = ComputeTrianglePlane(p1 + Vec3(0, 2, 0), p2 + Vec3(0, 2, 0), p3 + Vec3(0, 2, 0));
    EXPECT_FLOAT_EQ(raised.b * 2 + raised.d, 0);  // y = 2 lies on it
}

TEST(ShadowFaces, ClosedBoxHasANeighbourAcrossEveryEdgeAndPlanesFaceOutwards) {
    PartMesh mesh = MakeBoxMesh({{0, Vec3(0, 0, 0), Vec3(1, 1, 1)}});
    AllocateArray(mesh.shadowFaces, mesh.triangleCount);
    FindTriangleNeighbours(mesh);
    UpdateShadowPlanes(mesh);
    for (int t = 0; t < mesh.triangleCount; ++t) {
        const ShadowTriangle& face = mesh.shadowFaces[t];
        for (int e = 0; e < 3; ++e) {
            const int n = face.neighbours[e];
            ASSERT_GE(n, 0) << t << " edge " << e;
            const ShadowTriangle& other = mesh.shadowFaces[n];
            EXPECT_TRUE(other.neighbours[0] == t || other.neighbours[1] == t || other.neighbours[2] == t);
        }
        // The box centre is behind every face.
        EXPECT_LT(face.plane.a * 0.5f + face.plane.b * 0.5f + face.plane.c * 0.5f + face.plane.d, 0) << t;
    }
    FreePartMesh(mesh);
}

TEST(ShadowFaces, EdgesMatchWhicheverWayTheyRunAndALoneTriangleIsLeftAlone) {
    PartMesh mesh = MakeBoxMesh({{0, Vec3(0, 0, 0), Vec3(1, 1, 1)}});
    mesh.triangleCount = 2;
    // Triangles 0 (3, 7, 5) and 1 (3, 5, 1) share the edge between 3 and 5;
    // flipping the second makes that edge run the same way in both.
    std::swap(mesh.triangles[1].vertexIndices[1], mesh.triangles[1].vertexIndices[2]);
    AllocateArray(mesh.shadowFaces, 2);
    FindTriangleNeighbours(mesh);
    EXPECT_EQ(mesh.shadowFaces[0].neighbours[2], 1);
    EXPECT_EQ(mesh.shadowFaces[1].neighbours[2], 0);

    mesh.triangleCount = 1;
    mesh.shadowFaces[0] = ShadowTriangle();
    FindTriangleNeighbours(mesh);
    EXPECT_EQ(mesh.shadowFaces[0].neighbours[2], -1);
    mesh.triangleCount = 12;
    FreePartMesh(mesh);
}

}  // namespace
