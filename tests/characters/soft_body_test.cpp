// Soft bodies on hand-made meshes: lattice layout and springs, automatic
// height, rest stability, sub-stepping, ground bounce, weights and what a
// body may touch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <utility>

#include "characters/part_mesh.h"
#include "characters/soft_body.h"
#include "test_meshes.h"

namespace {

struct BodyKind {
    const char* name;
    float mass, drag, restitution, stiffness, damping;
    Vec3 gravity;
    PinnedRange x, y, z;
    int anchorAxis;
};
const BodyKind kChest = {"chest", 0.125f, 0.85f, 0.1f, 80, 0.9f, Vec3(0, 0, 0), {0, 2}, {0, 2}, {1, 1}, 3};
const BodyKind kHair = {"hair", 0.175f, 0.7f, 0.4f, 90, 0.9f, Vec3(0, -15, 0), {0, 2}, {0, 1}, {0, 2}, 0};

SoftBody* Create(const BodyKind& kind, const PartMesh& mesh, int joint, int ny, int referenceJoint = -1) {
    return CreateSoftBody(2, ny, 2, kind.mass, kind.gravity, kind.drag, kind.restitution, kind.stiffness,
                          kind.damping, true, mesh, joint, referenceJoint, Vec3(0, 1, 0), 0, kind.x, kind.y, kind.z,
                          true, kind.anchorAxis);
}

// A box of height h above the ground bound to joint 51, and one bound to 16.
PartMesh TwoJointMesh(float h) {
    return MakeBoxMesh({{51, Vec3(0.1f, 2.9f, 0.1f), Vec3(0.3f, 2.9f + h, 0.25f)},
                        {16, Vec3(-0.2f, 3.5f, -0.2f), Vec3(0.2f, 3.9f, 0.2f)}});
}

TEST(SoftBodyLattice, SpringCounts) {
    struct Case {
        const BodyKind* kind;
        int ny;
        int springs;
    } cases[] = {{&kChest, 2, 28 + 4}, {&kHair, 3, 54}, {&kHair, 4, 80}, {&kHair, 2, 28}};
    for (const Case& c : cases) {
        PartMesh mesh = TwoJointMesh(0.2f);
        SoftBody* body = Create(*c.kind, mesh, 51, c.ny);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->springCount, c.springs) << c.kind->name << " ny " << c.ny;
        EXPECT_EQ(body->pointCount, 2 * c.ny * 2 + 1);
        FreeSoftBody(body);
        FreePartMesh(mesh);
    }
}

TEST(SoftBodyLattice, ChestCellJoinsEveryPairOnceAndAnchorReachesFrontFace) {
    PartMesh mesh = TwoJointMesh(0.2f);
    SoftBody* body = Create(kChest, mesh, 51, 2);
    std::set<std::pair<int, int>> pairs;
    for (int s = 0; s < 28; ++s) {
        const Spring& spring = body->springs[s];
        pairs.insert({std::min(spring.a, spring.b), std::max(spring.a, spring.b)});
        EXPECT_FLOAT_EQ(spring.stiffness, 80);
        EXPECT_FLOAT_EQ(spring.damping, 0.9f);
    }
    EXPECT_EQ(pairs.size(), 28u);
    // Anchor springs, i outer and j inner, to the face k = 0 (maximum z).
    const int anchor = body->pointCount - 1;
    const int expected[4] = {LatticeIndex(*body, 0, 0, 0), LatticeIndex(*body, 0, 1, 0), LatticeIndex(*body, 1, 0, 0),
                             LatticeIndex(*body, 1, 1, 0)};
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(body->springs[28 + s].a, anchor);
        EXPECT_EQ(body->springs[28 + s].b, expected[s]);
    }
    // The anchor sits one box width in front of the box centre.
    const SoftPoint& a = body->current[anchor];
    EXPECT_TRUE(a.pinned);
    EXPECT_FLOAT_EQ(a.inverseMass, 1.0f);
    EXPECT_NEAR(a.position.x, 0.2f, 1e-6);
    EXPECT_NEAR(a.position.z, 0.175f + 0.2f, 1e-6);
    FreeSoftBody(body);
    FreePartMesh(mesh);
}

TEST(SoftBodyLattice, LayoutStartsAtTheMaximumCornerAndPinsTheRightLayer) {
    PartMesh mesh = TwoJointMesh(0.3f);
    SoftBody* chest = Create(kChest, mesh, 51, 2);
    SoftBody* hair = Create(kHair, mesh, 51, 3);
    EXPECT_EQ(chest->current[0].position, chest->boxMax);
    EXPECT_EQ(chest->current[LatticeIndex(*chest, 1, 1, 1)].position, chest->boxMin);
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) EXPECT_EQ(chest->current[LatticeIndex(*chest, i, j, k)].pinned, k == 1);
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 2; ++i) {
                const SoftPoint& p = hair->current[LatticeIndex(*hair, i, j, k)];
                EXPECT_EQ(p.pinned, j == 0);
                EXPECT_FLOAT_EQ(p.inverseMass, 1 / 0.175f);
            }
    // Without an anchor axis the last point stays at the origin, massless.
    const SoftPoint& anchor = hair->current[hair->pointCount - 1];
    EXPECT_EQ(anchor.position, Vec3());
    EXPECT_EQ(anchor.inverseMass, 0);
    FreeSoftBody(chest);
    FreeSoftBody(hair);
    FreePartMesh(mesh);
}

TEST(SoftBodyLattice, AutomaticHeightFollowsTheJointsVerticalSpan) {
    const std::pair<float, int> cases[] = {{0.1f, 2}, {0.25f, 3}, {0.3f, 3}, {0.49f, 3}, {0.5f, 4}, {0.9f, 4}};
    for (const auto& [span, ny] : cases) {
        PartMesh mesh = TwoJointMesh(span);
        SoftBody* body = Create(kHair, mesh, 51, 0);
        EXPECT_EQ(body->ny, ny) << "span " << span;
        FreeSoftBody(body);
        FreePartMesh(mesh);
    }
}

TEST(SoftBodyStep, ChestWithoutGravityStaysExactlyAtRest) {
    PartMesh mesh = TwoJointMesh(0.2f);
    SoftBody* body = Create(kChest, mesh, 51, 2);
    for (int frame = 0; frame < 600; ++frame) StepSoftBodyBy(*body, 1.0 / 60);
    for (int p = 0; p < body->pointCount; ++p) {
        EXPECT_EQ(body->current[p].position, body->current[p].rest) << p;
        EXPECT_EQ(body->current[p].velocity, Vec3()) << p;
    }
    DeformWithSoftBody(*body);
    for (int b = 0; b < body->bindingCount; ++b) EXPECT_EQ(body->bindings[b].deformed, body->bindings[b].bindPosition);
    FreeSoftBody(body);
    FreePartMesh(mesh);
}

TEST(SoftBodyStep, SubStepsNeverExceedSixMilliseconds) {
    const std::pair<double, int> cases[] = {{0.0, 1}, {0.005, 1}, {1.0 / 60, 3}, {0.1, 17}};
    for (const auto& [dt, steps] : cases) EXPECT_EQ(SoftBodySubSteps(dt), steps) << dt;

    // A lone free point falling under gravity shows the steps taken:
    // explicit Euler over N steps of h drops it by g·h²·N(N - 1)/2, whatever
    // its mass (0.25 here, so a gravity force not scaled by it shows).
    PartMesh mesh = MakeBoxMesh({{60, Vec3(0, 5, 0), Vec3(0.1f, 5.1f, 0.1f)}}, 61);
    SoftBody* body = CreateSoftBody(2, 2, 2, 0.25f, Vec3(0, -10, 0), 0, 0, 0, 0, true, mesh, 60, -1, Vec3(0, 1, 0), 0,
                                    {0, 0}, {0, 0}, {0, 0}, false, 0);
    const float start = body->current[0].position.y;
    StepSoftBodyBy(*body, 0.1);
    const double h = 0.1 / 17;
    EXPECT_NEAR(body->current[0].position.y, start - 10 * h * h * 17 * 16 / 2, 1e-5);
    EXPECT_NEAR(body->current[0].velocity.y, -10 * 0.1, 1e-5);
    FreeSoftBody(body);
    FreePartMesh(mesh);
}

// One spring between two free points of unequal mass, everything else of
// the body switched off: over one short sub-step each point's velocity
// changes by force · inverse mass · h, and the force must be Hooke's law
// plus damping of the closing speed, along the spring, equal and opposite:
//   F_a = -(k (|d| - L) + c (v_a - v_b)·d / |d|) d / |d|,  d = p_a - p_b,  F_b = -F_a.
TEST(SoftBodyStep, ASpringPullsByItsStretchAndDampsTheClosingSpeed) {
    struct Case {
        const char* name;
        Vec3 a, b, va, vb;
        float restLength;
    } cases[] = {
        {"stretched", {1.5f, 5, 0}, {0, 5, 0}, {}, {}, 1},
        {"compressed", {0.6f, 5, 0}, {0, 5, 0}, {}, {}, 1},
        {"parting at rest length", {1, 5, 0}, {0, 5, 0}, {2, 0, 0}, {}, 1},
        {"closing at rest length", {1, 5, 0}, {0, 5, 0}, {-1, 0, 0}, {1, 0, 0}, 1},
        {"sliding past at rest length", {1, 5, 0}, {0, 5, 0}, {0, 3, 0}, {}, 1},
        {"oblique", {0.3f, 5.4f, -0.2f}, {-0.1f, 5, 0.3f}, {0.5f, -0.2f, 0.1f}, {-0.3f, 0.4f, 0.2f}, 0.5f},
    };
    const float k = 90, c = 0.9f, inverseMassA = 0.5f, inverseMassB = 2;
    const double h = 0.001;
    ASSERT_EQ(SoftBodySubSteps(h), 1);
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        PartMesh mesh = TwoJointMesh(0.2f);
        SoftBody* body = CreateSoftBody(2, 2, 2, 1, Vec3(), 0, 0, k, c, true, mesh, 51, -1, Vec3(0, 1, 0), 0,
                                        {0, 0}, {0, 0}, {0, 0}, false, 0);
        ASSERT_NE(body, nullptr);
        for (int p = 0; p < body->pointCount; ++p) {  // the others rest far apart, joined to nothing
            body->current[p].pinned = false;
            body->current[p].position = Vec3(10.0f * p, 20, 0);
            body->current[p].velocity = Vec3();
        }
        SoftPoint& a = body->current[0];
        SoftPoint& b = body->current[1];
        a.position = t.a, a.velocity = t.va, a.inverseMass = inverseMassA;
        b.position = t.b, b.velocity = t.vb, b.inverseMass = inverseMassB;
        const int springCount = body->springCount;
        const Spring kept = body->springs[0];
        body->springs[0] = Spring{0, 1, t.restLength, k, c};
        body->springCount = 1;

        const Vec3 d = t.a - t.b;
        const double length = Length(d);
        const double closing = Dot(t.va - t.vb, d) / length;
        const double magnitude = -(k * (length - t.restLength) + c * closing);
        StepSoftBodyBy(*body, h);
        for (int axis = 0; axis < 3; ++axis) {
            const double force = magnitude * (&d.x)[axis] / length;
            const double dva = ((&body->current[0].velocity.x)[axis] - (&t.va.x)[axis]) / h;
            const double dvb = ((&body->current[1].velocity.x)[axis] - (&t.vb.x)[axis]) / h;
            EXPECT_NEAR(dva, force * inverseMassA, 1e-3 + 1e-4 * std::fabs(force)) << "axis " << axis;
            EXPECT_NEAR(dvb, -force * inverseMassB, 1e-3 + 1e-4 * std::fabs(force)) << "axis " << axis;
        }
        body->springs[0] = kept;
        body->springCount = springCount;
        FreeSoftBody(body);
        FreePartMesh(mesh);
    }
}

TEST(SoftBodyStep, GroundBounceKeepsTangentialSpeedAndARestitutionOfTheNormalSpeed) {
    for (const BodyKind* kind : {&kChest, &kHair}) {
        PartMesh mesh = TwoJointMesh(0.2f);
        SoftBody* body = Create(*kind, mesh, 51, 2);
        const int free = LatticeIndex(*body, 0, 1, 0);  // not pinned in either kind
        ASSERT_FALSE(body->current[free].pinned);
        body->current[free].position.y = -0.05f;
        body->current[free].velocity = Vec3(1, -2, 0);
        StepSoftBodyBy(*body, 0);  // one sub-step of length 0: only the velocity changes
        EXPECT_NEAR(body->current[free].velocity.y, 2 * kind->restitution, 1e-6) << kind->name;
        EXPECT_NEAR(body->current[free].velocity.x, 1, 1e-6) << kind->name;
        FreeSoftBody(body);
        FreePartMesh(mesh);
    }
}

TEST(SoftBodyDeform, WeightsFollowTheLatticeAndFlatBoxesStayFinite) {
    struct Case {
        int ny;
        Vec3 size;
    } cases[] = {{2, Vec3(0.2f, 0.2f, 0.2f)}, {3, Vec3(0.2f, 0.3f, 0.1f)}, {4, Vec3(0.1f, 0.6f, 0.1f)},
                 {2, Vec3(0.2f, 0.2f, 0)}, {3, Vec3(0, 0.3f, 0)}};
    for (const Case& c : cases) {
        PartMesh mesh = MakeBoxMesh({{57, Vec3(1, 1, 1), Vec3(1, 1, 1) + c.size}}, 58);
        SoftBody* body = Create(kHair, mesh, 57, c.ny);
        // A corner at the box maximum rides entirely on lattice point 0 (a
        // flat axis puts every vertex on the far layer of that axis).
        if (c.size.x > 0 && c.size.z > 0) {
            EXPECT_FLOAT_EQ(body->bindings[7].weights[0], 1.0f);
        }
        for (int b = 0; b < body->bindingCount; ++b) {
            double sum = 0;
            for (int q = 0; q < body->pointCount; ++q) sum += body->bindings[b].weights[q];
            EXPECT_NEAR(sum, 1.0, 1e-6);
        }
        // Moving every lattice point by d moves every vertex by d.
        const Vec3 d(0.1f, -0.2f, 0.3f);
        for (int q = 0; q + 1 < body->pointCount; ++q) body->current[q].position = body->current[q].rest + d;
        DeformWithSoftBody(*body);
        for (int b = 0; b < body->bindingCount; ++b) {
            const Vec3 expected = body->bindings[b].bindPosition + d;
            EXPECT_NEAR(body->bindings[b].deformed.x, expected.x, 1e-5);
            EXPECT_NEAR(body->bindings[b].deformed.y, expected.y, 1e-5);
            EXPECT_NEAR(body->bindings[b].deformed.z, expected.z, 1e-5);
        }
        FreeSoftBody(body);
        FreePartMesh(mesh);
    }
}

TEST(SoftBodyDeform, VerticesOfOtherJointsAreNeverTouched) {
    PartMesh mesh = TwoJointMesh(0.2f);
    Ms3dVertex before[16];
    Ms3dTriangle trianglesBefore[24];
    std::copy(mesh.vertices, mesh.vertices + 16, before);
    std::copy(mesh.triangles, mesh.triangles + 24, trianglesBefore);
    SoftBody* body = Create(kHair, mesh, 51, 2);
    EXPECT_EQ(body->bindingCount, 8);
    for (int frame = 0; frame < 30; ++frame) {
        PushSoftBodyFromColliders(*body, &body->current[3].position, 1);
        StepSoftBodyBy(*body, 1.0 / 30);
        DeformWithSoftBody(*body);
        ApplySoftBodyToMesh(*body, mesh);
        RecomputeSoftBodyNormals(*body, mesh);
    }
    EXPECT_NE(std::memcmp(mesh.vertices, before, 8 * sizeof(Ms3dVertex)), 0);  // the hair moved...
    EXPECT_EQ(std::memcmp(mesh.vertices + 8, before + 8, 8 * sizeof(Ms3dVertex)), 0);  // ...the head did not
    EXPECT_EQ(std::memcmp(mesh.triangles + 12, trianglesBefore + 12, 12 * sizeof(Ms3dTriangle)), 0);
    FreeSoftBody(body);
    FreePartMesh(mesh);
}

TEST(SoftBodyDeform, RecomputedNormalsAverageTheUnitFaceNormals) {
    PartMesh mesh = MakeBoxMesh({{51, Vec3(0, 0, 0), Vec3(1, 1, 1)}});
    SoftBody* body = Create(kChest, mesh, 51, 2);
    RecomputeSoftBodyNormals(*body, mesh);
    // Corner 7 (the maximum corner) touches the +x, +y and +z faces: four
    // triangles in all, so its normal is their unnormalised average.
    const VertexBinding& corner = body->bindings[7];
    EXPECT_EQ(corner.normalCount, 4);
    const double len = Length(corner.normalSum);
    EXPECT_LT(len, 1.0);
    EXPECT_GT(corner.normalSum.x, 0);
    EXPECT_GT(corner.normalSum.y, 0);
    EXPECT_GT(corner.normalSum.z, 0);
    FreeSoftBody(body);
    FreePartMesh(mesh);
}

}  // namespace
