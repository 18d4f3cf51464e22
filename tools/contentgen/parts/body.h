// The fighter's body, shared by every top and bottom: the seam rings where
// parts meet (neck, waist, ankles; wrists inside the tops), the torso, arm,
// hip and leg ring stacks, the hands and the feet. Every part builds its
// skin and garments from these, so any head, top and bottom fit together.
#pragma once

#include <cstddef>
#include <vector>

#include "parts/part_builder.h"

// A horizontal cross-section of a body or head: a rounded shape of the
// given half width, depth to the front and back, and squareness exponent.
struct Profile {
    float y, halfWidth, front, back, exponent;
};

// The section at height y, interpolated along a table ordered by height
// (up or down); beyond its ends the end sections hold.
template <size_t N>
Profile ProfileAt(const Profile (&table)[N], float y) {
    bool ascending = table[N - 1].y > table[0].y;
    for (size_t i = 0; i + 1 < N; ++i) {
        float y0 = table[i].y, y1 = table[i + 1].y;
        bool inside = ascending ? (y >= y0 && y <= y1) : (y <= y0 && y >= y1);
        if (!inside) continue;
        float u = (y - y0) / (y1 - y0);
        const Profile &a = table[i], &b = table[i + 1];
        return {y, a.halfWidth + (b.halfWidth - a.halfWidth) * u, a.front + (b.front - a.front) * u,
                a.back + (b.back - a.back) * u, a.exponent + (b.exponent - a.exponent) * u};
    }
    return (ascending ? (y < table[0].y) : (y > table[0].y)) ? table[0] : table[N - 1];
}

// Points around a ring; the seams are shared by the parts on both sides.
constexpr int kNeckPoints = 12;
constexpr int kTorsoPoints = 16;
constexpr int kArmPoints = 8;
constexpr int kLegPoints = 10;

constexpr float kNeckSeamY = 3.30f;
constexpr float kWaistSeamY = 2.26f;
constexpr float kAnkleSeamY = 0.24f;

// Seam rings as points (world units); their joints are fixed too.
std::vector<Vec3> NeckSeam();   // bound to spine5
std::vector<Vec3> WaistSeam();  // bound to spine1

// Torso cross-section at height y (waist seam up to the shoulders), grown
// outwards by `inflate` (garments sit on the skin).
std::vector<Vec3> TorsoRing(float y, float inflate);
int TorsoJoint(float y);
// The chest: the two torso bands from kChestLowY through the middle ring to
// kChestHighY, bridged all round except on the front, where each side gets
// a rounded cup bound to its chest joint. The cup's rim lies flat at the
// back of its box, so the soft body leaves the rim where it is and the
// deformation fades out before the rigid torso starts.
constexpr float kChestLowY = 2.80f, kChestHighY = 3.02f;
void BuildChest(PartBuilder& b, const Ring& low, const Ring& mid, const Ring& high, float inflate, const UvRect& uv,
                float tLow, float tHigh);

// Arms: a runs 0 at the shoulder, 1 at the elbow, 2 at the wrist.
constexpr float kWristSeamA = 1.9f;
Vec3 ArmCentre(int side, float a);  // side 0 = her left (+x), 1 = right
std::vector<Vec3> ArmRing(int side, float a, float inflate);
int ArmJoint(int side, float a);

// Hips and legs. Leg rings have kLegPoints points at the angles fixed by the
// hip split; y from the hip ring down to the ankle seam.
std::vector<Vec3> HipRing(float y, float inflate);  // kTorsoPoints, waist seam down to 1.80
int HipJoint(float y);
constexpr float kHipSplitY = 1.80f;
Vec3 LegCentre(int side, float y);
std::vector<Vec3> LegRing(int side, float y, float inflate);
int LegJoint(int side, float y);
// Indices into a hip ring that, with the crotch point, start leg `side`.
std::vector<int> LegLoopIndices(int side);
Vec3 CrotchPoint();

// A tube of rings bridged in order, with s around and t along.
struct TubeSpec {
    std::vector<std::vector<Vec3>> rings;
    std::vector<Vec3> centres;
    std::vector<int> joints;
    std::vector<float> t;  // texture t per ring
};
std::vector<Ring> BuildTube(PartBuilder& b, const TubeSpec& spec, const UvRect& uv);

// Shared pieces: both hands (material 1 of tops) from the wrist seams, both
// feet (material 1 of bottoms) from the ankle seams. The seam rings are given.
void BuildHand(PartBuilder& b, int side, const Ring& wristSeam);
void BuildFoot(PartBuilder& b, int side, const Ring& ankleSeam);

// Rounded cross-section helper: superellipse with half-width w, front f,
// back k, exponent p, at centre c in the plane spanned by unit u (side) and
// v (front); n points starting at the front, turning towards +u.
std::vector<Vec3> Section(const Vec3& c, const Vec3& u, const Vec3& v, float w, float f, float k, float p, int n);
