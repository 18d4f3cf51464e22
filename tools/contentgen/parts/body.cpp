#include "parts/body.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "math/matrix4.h"
#include "math/quaternion.h"
#include "rig/rig.h"
#include "skeleton/grip.h"

namespace {

constexpr float kPi = 3.14159265f;

Vec3 Lerp(const Vec3& a, const Vec3& b, float u) { return a + (b - a) * u; }

// The torso from the waist seam to the neck seam, an athletic build: a
// defined waist, the ribcage widening into the lats, square shoulders under
// the deltoids and a trapezius sloping into a neck of believable width.
const Profile kTorso[] = {
    {2.26f, 0.200f, 0.130f, 0.125f, 2.4f}, {2.40f, 0.205f, 0.132f, 0.127f, 2.4f},
    {2.55f, 0.222f, 0.138f, 0.130f, 2.4f}, {2.70f, 0.245f, 0.145f, 0.135f, 2.5f},
    {2.80f, 0.258f, 0.150f, 0.140f, 2.5f}, {2.91f, 0.268f, 0.152f, 0.142f, 2.5f},
    {3.02f, 0.290f, 0.148f, 0.140f, 2.6f}, {3.12f, 0.345f, 0.135f, 0.132f, 2.8f},
    {3.21f, 0.350f, 0.108f, 0.112f, 2.6f}, {3.285f, 0.225f, 0.106f, 0.118f, 2.3f},
    {3.30f, 0.126f, 0.104f, 0.118f, 2.1f},
};

// Hips from the waist seam down to where the legs split, with the glutes
// fuller at the back.
const Profile kHips[] = {
    {2.26f, 0.200f, 0.130f, 0.125f, 2.4f}, {2.14f, 0.228f, 0.135f, 0.142f, 2.4f},
    {2.02f, 0.272f, 0.142f, 0.162f, 2.5f}, {1.90f, 0.300f, 0.145f, 0.174f, 2.5f},
    {1.80f, 0.300f, 0.140f, 0.166f, 2.4f},
};


float SignedPow(float v, float e) { return v < 0 ? -std::pow(-v, e) : std::pow(v, e); }

// A modest bust on the front of the torso, centred on the chest joints.
float BustOffset(float x, float y) {
    float cx = kRig[JChestL].position.x, cy = kRig[JChestL].position.y - 0.01f;
    float dx = (std::fabs(x) - cx) / 0.075f, dy = (y - cy) / 0.075f;
    return 0.045f * std::exp(-(dx * dx + dy * dy));
}

// Leg rings follow the angles of the hip loop around the leg's centre, so
// the tube does not twist where it leaves the hips.
std::vector<float> LegAngles(int side) {
    std::vector<Vec3> hip = HipRing(kHipSplitY, 0);
    std::vector<int> loop = LegLoopIndices(side);
    Vec3 c = LegCentre(side, kHipSplitY);
    std::vector<float> angles;
    for (int i : loop) {
        Vec3 p = i >= 0 ? hip[i] : CrotchPoint();
        angles.push_back(std::atan2(p.x - c.x, p.z - c.z));
    }
    return angles;
}

struct LegProfile {
    float y, outer, inner, front, back;  // half extents around the leg centre
};

// Thighs with volume, a slimmer knee, a calf that swells at the back and
// tapers to the ankle seam.
const LegProfile kLeg[] = {
    {1.80f, 0.110f, 0.190f, 0.140f, 0.166f}, {1.70f, 0.128f, 0.145f, 0.150f, 0.160f},
    {1.45f, 0.128f, 0.128f, 0.134f, 0.140f}, {1.22f, 0.104f, 0.104f, 0.108f, 0.110f},
    {1.08f, 0.084f, 0.084f, 0.088f, 0.082f}, {0.98f, 0.080f, 0.080f, 0.082f, 0.084f},
    {0.78f, 0.084f, 0.080f, 0.076f, 0.104f}, {0.55f, 0.064f, 0.062f, 0.064f, 0.072f},
    {0.36f, 0.050f, 0.050f, 0.052f, 0.053f}, {0.24f, 0.046f, 0.046f, 0.050f, 0.050f},
};

}  // namespace

std::vector<Vec3> Section(const Vec3& c, const Vec3& u, const Vec3& v, float w, float f, float k, float p, int n) {
    std::vector<Vec3> out;
    for (int i = 0; i < n; ++i) {
        float th = 2 * kPi * i / n;
        float sx = SignedPow(std::sin(th), 2 / p), sz = SignedPow(std::cos(th), 2 / p);
        out.push_back(c + u * (w * sx) + v * (sz >= 0 ? f * sz : k * sz));
    }
    return out;
}

std::vector<Vec3> NeckSeam() { return TorsoRing(kNeckSeamY, 0); }
std::vector<Vec3> WaistSeam() { return TorsoRing(kWaistSeamY, 0); }

std::vector<Vec3> TorsoRing(float y, float inflate) {
    Profile p = ProfileAt(kTorso, y);
    float centreZ = y > 3.24f ? -0.005f : 0.0f;
    int n = y >= kNeckSeamY - 0.001f ? kNeckPoints : kTorsoPoints;
    std::vector<Vec3> ring = Section({0, y, centreZ}, {1, 0, 0}, {0, 0, 1}, p.halfWidth + inflate, p.front + inflate,
                                     p.back + inflate, p.exponent, n);
    for (Vec3& q : ring)
        if (q.z > 0) q.z += BustOffset(q.x, y) * std::min(1.0f, q.z / 0.08f);
    return ring;
}

int TorsoJoint(float y) {
    int joint = JSpine1;
    for (int j = JSpine1; j <= JSpine5; ++j)
        if (kRig[j].position.y <= y + 0.005f) joint = j;
    return joint;
}

namespace {

// The torso's front surface without the bust, at side offset x.
float TorsoFrontZ(float x, float y, float inflate) {
    Profile p = ProfileAt(kTorso, y);
    float w = p.halfWidth + inflate, f = p.front + inflate;
    float a = std::min(1.0f, std::fabs(x) / w);
    return f * std::pow(1 - std::pow(a, p.exponent), 1 / p.exponent);
}

// Texture s of a front point: the angle around the torso, as the rings use it.
float TorsoS(float x, float y, float inflate) {
    Profile p = ProfileAt(kTorso, y);
    float a = std::min(1.0f, std::fabs(x) / (p.halfWidth + inflate));
    float th = std::asin(std::pow(a, p.exponent / 2));
    return 0.5f + (x < 0 ? -th : th) / (2 * kPi);
}

// Around a cup, starting at the lower inner corner and turning outwards:
// the ring sector (0 at the front centre line) and ring (0 low, 1 middle,
// 2 high) of each rim point, and its direction from the cup's centre.
struct RimPoint {
    int sector, ring;
    float out, up;
};
const RimPoint kRim[8] = {{0, 0, -1, -1}, {1, 0, 0, -1}, {2, 0, 1, -1}, {2, 1, 1, 0},
                          {2, 2, 1, 1},   {1, 2, 0, 1},  {0, 2, -1, 1}, {0, 1, -1, 0}};

constexpr int kFrontPoint = kTorsoPoints / 2;  // torso rings start at the back
constexpr float kCupHalfWidth = 0.075f, kCupHalfHeight = 0.085f;  // the cup's base
constexpr float kCupInner = 0.53f;  // inner ring, as a fraction of the base
constexpr float kCupDepth = 0.065f;
const Vec3 kCupLattice{0.3f, 0.3f, 0.3f};

// One cup: the torso points around it, a base ring lying flat at the back of
// the cup (the soft body's pinned layer), an inner ring and the apex.
void BuildCup(PartBuilder& b, int side, const Ring* rings[3], float inflate, const UvRect& uv, float tLow, float tHigh) {
    float m = side == 0 ? 1.0f : -1.0f;
    int joint = side == 0 ? JChestL : JChestR;
    float cx = kRig[JChestL].position.x - 0.01f, cy = kRig[JChestL].position.y - 0.01f;
    float yLow = b.vertices[size_t(rings[0]->points[0])].position.y;
    float yHigh = b.vertices[size_t(rings[2]->points[0])].position.y;
    auto torsoPoint = [&](const RimPoint& r) { return rings[r.ring]->points[size_t(kFrontPoint + int(m) * r.sector)]; };
    auto ringPoint = [&](const RimPoint& r, float scale) {
        float len = std::sqrt(r.out * r.out + r.up * r.up);
        return Vec3{m * (cx + kCupHalfWidth * scale * r.out / len), cy + kCupHalfHeight * scale * r.up / len, 0};
    };
    float base = 0;
    for (const RimPoint& r : kRim) {
        Vec3 p = ringPoint(r, 1);
        base = std::max(base, TorsoFrontZ(p.x, p.y, inflate) + 0.002f);
    }
    // A rounded dome over the base: the inner ring at the height of a
    // sphere's cap at its radius.
    float innerZ = base + kCupDepth * std::sqrt(1 - kCupInner * kCupInner);
    std::vector<int> rim, outer, inner;
    for (const RimPoint& r : kRim) {
        rim.push_back(torsoPoint(r));
        Vec3 p = ringPoint(r, 1), q = ringPoint(r, kCupInner);
        outer.push_back(AddVertex(b, {p.x, p.y, base}, joint));
        inner.push_back(AddVertex(b, {q.x, q.y, innerZ}, joint));
    }
    // The torso point in the middle of the four quads becomes the apex.
    int apex = rings[1]->points[size_t(kFrontPoint + int(m))];
    // The top of the dome is kept flat: under pale cloth a raised apex
    // shades into a point.
    b.vertices[size_t(apex)] = {Vec3{m * cx, cy, innerZ + (base + kCupDepth - innerZ) * 0.4f}, joint};

    auto st = [&](int v, float* out) {
        const Vec3& p = b.vertices[size_t(v)].position;
        out[0] = uv.U(TorsoS(p.x, p.y, inflate));
        out[1] = uv.V(tLow + (tHigh - tLow) * (p.y - yLow) / (yHigh - yLow));
    };
    auto triangle = [&](int a, int c1, int c2) {
        float t[6];
        st(a, t), st(c1, t + 2), st(c2, t + 4);
        AddTriangle(b, a, c1, c2, t);
    };
    size_t first = b.triangles.size();
    for (size_t k = 0; k < 8; ++k) {
        size_t k1 = (k + 1) % 8;
        triangle(rim[k], rim[k1], outer[k1]), triangle(rim[k], outer[k1], outer[k]);
        triangle(outer[k], outer[k1], inner[k1]), triangle(outer[k], inner[k1], inner[k]);
        triangle(inner[k], inner[k1], apex);
    }
    OrientAway(b, first, Vec3{m * cx, cy, 0});
    // The lattice reaches forward past the apex, so it is as deep as it is
    // wide and the cup cannot fold through its pinned back layer.
    AddLatticeFrame(b, joint, kCupLattice, {0, 0, 1});
}

}  // namespace

void BuildChest(PartBuilder& b, const Ring& low, const Ring& mid, const Ring& high, float inflate, const UvRect& uv,
                float tLow, float tHigh) {
    float yLow = b.vertices[size_t(low.points[0])].position.y, yMid = b.vertices[size_t(mid.points[0])].position.y;
    float yHigh = b.vertices[size_t(high.points[0])].position.y;
    float tMid = tLow + (tHigh - tLow) * (yMid - yLow) / (yHigh - yLow);
    // Two sectors either side of the front centre line are the cups'.
    Bridge(b, low, mid, uv, tLow, tMid, kFrontPoint - 2, 4);
    Bridge(b, mid, high, uv, tMid, tHigh, kFrontPoint - 2, 4);
    const Ring* rings[3] = {&low, &mid, &high};
    for (int side = 0; side < 2; ++side) BuildCup(b, side, rings, inflate, uv, tLow, tHigh);
}

Vec3 ArmCentre(int side, float a) {
    int upper = side == 0 ? JArmUpperL : JArmUpperR;
    const Vec3 s = kRig[upper].position, e = kRig[upper + 2].position, w = kRig[upper + 4].position;
    if (a <= 1) return s + (e - s) * a;
    return e + (w - e) * (a - 1);
}

std::vector<Vec3> ArmRing(int side, float a, float inflate) {
    Vec3 along = a < 1 ? ArmCentre(side, 1) - ArmCentre(side, 0) : ArmCentre(side, 2) - ArmCentre(side, 1);
    Vec3 w = Normalise(along);
    Vec3 v = Normalise(Vec3{0, 0, 1} - w * Dot(Vec3{0, 0, 1}, w));
    Vec3 u = Cross(w, v);
    // Radius along the arm: the deltoid over the shoulder, the biceps, a
    // slimmer elbow, the forearm's muscle below it tapering to the wrist.
    static const float kA[] = {-0.2f, 0.0f, 0.25f, 0.55f, 0.85f, 1.0f, 1.25f, 1.55f, 1.8f, 2.0f};
    static const float kR[] = {0.080f, 0.116f, 0.106f, 0.095f, 0.078f, 0.070f, 0.080f, 0.066f, 0.052f, 0.048f};
    constexpr int kSamples = int(std::size(kA));
    float r = kR[0];
    for (int i = 0; i + 1 < kSamples; ++i)
        if (a >= kA[i] && a <= kA[i + 1]) r = kR[i] + (kR[i + 1] - kR[i]) * (a - kA[i]) / (kA[i + 1] - kA[i]);
    if (a > kA[kSamples - 1]) r = kR[kSamples - 1];
    float flat = a > 1.5f ? 0.85f : 1.0f;  // the wrist is a little flatter front to back
    return Section(ArmCentre(side, a), u, v, r + inflate, (r + inflate) * flat, (r + inflate) * flat, 2.0f, kArmPoints);
}

int ArmJoint(int side, float a) {
    int upper = side == 0 ? JArmUpperL : JArmUpperR;
    return a < 1.0f ? upper : upper + 2;
}

std::vector<Vec3> HipRing(float y, float inflate) {
    Profile p = ProfileAt(kHips, y);
    return Section({0, y, 0}, {1, 0, 0}, {0, 0, 1}, p.halfWidth + inflate, p.front + inflate, p.back + inflate,
                   p.exponent, kTorsoPoints);
}

int HipJoint(float y) { return y >= kRig[JSpine1].position.y - 0.005f ? JSpine1 : JPelvis; }

Vec3 CrotchPoint() { return {0, kHipSplitY - 0.06f, -0.01f}; }

std::vector<int> LegLoopIndices(int side) {
    // Hip ring point 0 is the front centre, kTorsoPoints / 2 the back centre;
    // the first half turns towards +x (her left). -1 stands for the crotch.
    std::vector<int> loop;
    int half = kTorsoPoints / 2;
    if (side == 0)
        for (int i = 0; i <= half; ++i) loop.push_back(i);
    else
        for (int i = half; i <= kTorsoPoints; ++i) loop.push_back(i % kTorsoPoints);
    loop.push_back(-1);
    return loop;
}

Vec3 LegCentre(int side, float y) {
    int upper = side == 0 ? JLegUpperL : JLegUpperR;
    Vec3 hip = kRig[upper].position, knee = kRig[upper + 2].position, ankle = kRig[upper + 4].position;
    hip.x *= 0.95f;
    if (y >= hip.y) return Vec3{hip.x, y, hip.z};
    if (y >= knee.y) return Lerp(hip, knee, (hip.y - y) / (hip.y - knee.y));
    return Lerp(knee, ankle, std::min(1.0f, (knee.y - y) / (knee.y - ankle.y)));
}

std::vector<Vec3> LegRing(int side, float y, float inflate) {
    std::vector<float> angles = LegAngles(side);
    constexpr size_t kRows = std::size(kLeg);
    LegProfile p = y >= kLeg[0].y ? kLeg[0] : kLeg[kRows - 1];
    for (size_t i = 0; i + 1 < kRows; ++i)
        if (y <= kLeg[i].y && y >= kLeg[i + 1].y) {
            const LegProfile &a = kLeg[i], &b = kLeg[i + 1];
            float u = (y - a.y) / (b.y - a.y);
            auto mix = [u](float from, float to) { return from + (to - from) * u; };
            p = {y, mix(a.outer, b.outer), mix(a.inner, b.inner), mix(a.front, b.front), mix(a.back, b.back)};
        }
    Vec3 c = LegCentre(side, y);
    float outward = side == 0 ? 1.0f : -1.0f;
    std::vector<Vec3> ring;
    for (float th : angles) {
        float sx = std::sin(th), sz = std::cos(th);
        float across = sx * outward > 0 ? p.outer : p.inner;
        ring.push_back(c + Vec3{sx * (across + inflate), 0, sz * ((sz >= 0 ? p.front : p.back) + inflate)});
    }
    return ring;
}

int LegJoint(int side, float y) {
    int upper = side == 0 ? JLegUpperL : JLegUpperR;
    return y > kRig[upper + 2].position.y ? upper : upper + 2;
}

std::vector<Ring> BuildTube(PartBuilder& b, const TubeSpec& spec, const UvRect& uv) {
    std::vector<Ring> rings;
    for (size_t i = 0; i < spec.rings.size(); ++i) rings.push_back(AddRing(b, spec.rings[i], spec.centres[i], spec.joints[i]));
    for (size_t i = 0; i + 1 < rings.size(); ++i) Bridge(b, rings[i], rings[i + 1], uv, spec.t[i], spec.t[i + 1]);
    return rings;
}

// ---------------------------------------------------------------------------
// Hands: a palm continuing the wrist, the four fingers held together as one
// mitten-like block and a separate thumb, on the rig's finger joints. Apart,
// thin fingers read as spikes at any distance; together they read as a hand.
// Texture: the palm wraps the left half of the hand image, the thumb and the
// finger block each a strip of the right half (grooves between the fingers,
// nails at the tips).

namespace {

struct HandFrame {
    Vec3 along, across, normal;  // to the fingers, thumb side, back of the hand
};

HandFrame MakeHandFrame(int side) {
    int hand = side == 0 ? JHandL : JHandR, fingers = side == 0 ? JFingersL : JFingersR;
    Vec3 wrist = kRig[hand].position;
    Vec3 middle = kRig[fingers + 4].position;
    Vec3 index = kRig[fingers + 2].position, pinky = kRig[fingers + 8].position;
    HandFrame f;
    f.along = Normalise(middle - wrist);
    Vec3 across = index - pinky;
    f.across = Normalise(across - f.along * Dot(across, f.along));
    f.normal = Cross(f.along, f.across);
    if (f.normal.x * (side == 0 ? 1 : -1) < 0) f.normal = f.normal * -1.0;  // back of the hand faces outwards
    return f;
}

void BuildDigit(PartBuilder& b, const HandFrame& f, int joint1, float halfWidth, float halfThick, const UvRect& uv) {
    Vec3 base = kRig[joint1].position, mid = kRig[joint1 + 1].position;
    Vec3 dir = Normalise(mid - base);
    Vec3 tip = mid + dir * (Length(mid - base) * 0.8);
    Vec3 across = Normalise(f.across - dir * Dot(f.across, dir));
    Vec3 up = Cross(dir, across);
    auto box = [&](const Vec3& c, float s) {
        return std::vector<Vec3>{c + up * (halfThick * s), c + across * (halfWidth * s), c - up * (halfThick * s),
                                 c - across * (halfWidth * s)};
    };
    // One segment from inside the palm to near the tip; the tip ring rides
    // on the second joint so a curled finger bends.
    Vec3 start = base - dir * 0.025;
    Vec3 end = tip - dir * 0.008;
    Ring r0 = AddRing(b, box(start, 1.05f), start, joint1);
    Ring r1 = AddRing(b, box(end, 0.85f), end, joint1 + 1);
    Bridge(b, r0, r1, uv, 0.0f, 0.92f);
    Cap(b, r1, AddVertex(b, tip, joint1 + 1), uv, 0.92f, 1.0f);
}

// The four fingers side by side: each cross-section runs across the backs
// of the fingers from the index side to the pinky side and back across the
// undersides, every point on its own finger's line and joints, so the block
// curls as the fingers do and the tips stay staggered.
struct FingerLine {
    Vec3 base, mid, tip, dir, across, up;
    int joint1;
};
using FingerLines = std::array<FingerLine, 4>;

FingerLines MakeFingerLines(const HandFrame& f, int fingers) {
    FingerLines lines;
    for (int i = 0; i < 4; ++i) {
        FingerLine& l = lines[size_t(i)];
        l.joint1 = fingers + 2 + 2 * i;
        l.base = kRig[l.joint1].position, l.mid = kRig[l.joint1 + 1].position;
        l.dir = Normalise(l.mid - l.base);
        l.tip = l.mid + l.dir * (Length(l.mid - l.base) * 0.8);
        l.across = Normalise(f.across - l.dir * Dot(f.across, l.dir));
        l.up = Cross(l.dir, l.across);
        if (Dot(l.up, f.normal) < 0) l.up = l.up * -1.0;  // the back of the hand
    }
    return lines;
}

// Stations along each finger: inside the palm, the middle knuckle, near
// the tip; half thickness and the edges' half width taper to the tips.
struct Station {
    float t;
    float halfThick, halfWidth;
    bool distal;  // on the finger's second joint
};
const Station kStations[3] = {{-0.35f, 0.016f, 0.012f, false}, {1.0f, 0.013f, 0.011f, false}, {1.8f, 0.0105f, 0.009f, true}};

Vec3 OnLine(const FingerLine& l, float t) {
    if (t <= 1) return l.base + (l.mid - l.base) * t;
    float u = (t - 1) / 0.8f;
    return l.mid + (l.tip - l.mid) * u - l.dir * (0.008 * u);
}

// Finger i's line at t as the block has it: the rig spreads the fingers
// wider than the palm; held together they close up towards the middle of
// the hand.
Vec3 BlockLine(const FingerLines& lines, const HandFrame& f, int i, float t) {
    constexpr double kTogether = 0.65;
    Vec3 centre;
    for (const FingerLine& other : lines) centre = centre + OnLine(other, t) * 0.25;
    Vec3 p = OnLine(lines[size_t(i)], t);
    return p - f.across * ((1 - kTogether) * Dot(p - centre, f.across));
}

// The turn every pose gives a finger joint (the hands are the same in all).
Vec3 GripTurn(int joint) {
    Vec3 turn;
    for (const JointTurn& t : GripHands())
        if (t.joint == joint) turn = Vec3{t.x, t.y, t.z};
    return turn;
}

// A point of the ring over a middle knuckle, which rides on the finger's
// first joint, turned ahead by half of the second joint's turn: curled, the
// ring then lies across the bend halfway between the two segments, and the
// knuckle bends instead of shearing the block flat.
Vec3 HalfwayRoundKnuckle(int secondJoint, const Vec3& p) {
    const Vec3 turn = GripTurn(secondJoint) * 0.5;
    const Matrix4 half = MatrixFromQuaternion(QuaternionFromEuler(turn.x, turn.y, turn.z));
    const Vec3 knuckle = kRig[secondJoint].position;
    return knuckle + RotateVector(half, p - knuckle);
}

void BuildFingerBlock(PartBuilder& b, const HandFrame& f, int fingers, const UvRect& uv) {
    const FingerLines lines = MakeFingerLines(f, fingers);
    std::vector<Ring> rings;
    for (const Station& s : kStations) {
        std::vector<Vec3> points;
        std::vector<int> joints;
        const bool atKnuckle = s.t == 1.0f;
        auto add = [&](const Vec3& p, int i) {
            const int joint1 = lines[size_t(i)].joint1;
            points.push_back(atKnuckle ? HalfwayRoundKnuckle(joint1 + 1, p) : p);
            joints.push_back(joint1 + (s.distal ? 1 : 0));
        };
        add(BlockLine(lines, f, 0, s.t) + lines[0].across * s.halfWidth, 0);
        for (int i = 0; i < 4; ++i) add(BlockLine(lines, f, i, s.t) + lines[size_t(i)].up * s.halfThick, i);
        add(BlockLine(lines, f, 3, s.t) - lines[3].across * s.halfWidth, 3);
        for (int i = 3; i >= 0; --i) add(BlockLine(lines, f, i, s.t) - lines[size_t(i)].up * s.halfThick, i);
        Ring r;
        Vec3 centre;
        for (size_t k = 0; k < points.size(); ++k) {
            r.points.push_back(AddVertex(b, points[k], joints[k]));
            centre = centre + points[k];
        }
        r.centre = centre * (1.0 / points.size());
        rings.push_back(r);
    }
    Bridge(b, rings[0], rings[1], uv, 0.0f, 0.55f);
    Bridge(b, rings[1], rings[2], uv, 0.55f, 0.92f);
    Vec3 apex = (lines[1].tip + lines[2].tip) * 0.5 - lines[1].dir * 0.004;
    Cap(b, rings[2], AddVertex(b, apex, lines[1].joint1 + 1), uv, 0.92f, 1.0f);
}

// Where a point bound to one of the free hand's finger joints lies once the
// fingers close into the fist that every pose holds, relative to the hand
// joint in the hand's own frame: the turns of the joints from the hand out
// to that joint, applied as the program applies its rotation keys.
Vec3 InFist(int joint, const Vec3& p) {
    std::vector<int> chain;
    for (int j = joint; j != JHandL && j >= 0; j = kRig[j].parent) chain.push_back(j);
    Matrix4 m;
    for (auto j = chain.rbegin(); j != chain.rend(); ++j) {
        const Vec3 turn = GripTurn(*j);
        Matrix4 local = MatrixFromQuaternion(QuaternionFromEuler(turn.x, turn.y, turn.z));
        const Vec3 offset = RigLocalOffset(*j);
        SetTranslation(local, offset.x, offset.y, offset.z);
        m = Multiply(m, local);
    }
    return TransformPoint(m, p - kRig[joint].position);
}

// The free hand's thumb, folded over the fist: from its root on the index
// side of the palm down past the index knuckle and across the outside of
// the curled middle segments of the index and middle fingers, just past
// their middle knuckles. It is shaped where the fist puts those fingers and
// rides on the hand joint, so it lies there in every pose whatever the
// thumb's own joints do.
void BuildFoldedThumb(PartBuilder& b, const HandFrame& f, int fingers, const UvRect& uv) {
    constexpr float kHalfWidth = 0.0145f, kHalfThick = 0.012f;
    const FingerLines lines = MakeFingerLines(f, fingers);
    // Finger i's middle segment in the fist, a share u along it from the
    // middle knuckle, on its outside with room for the thumb.
    auto onMiddleSegment = [&](int i, float u) {
        const FingerLine& l = lines[size_t(i)];
        const float tipT = kStations[2].t;
        Vec3 knuckle = InFist(l.joint1, BlockLine(lines, f, i, 1.0f));
        Vec3 end = InFist(l.joint1 + 1, BlockLine(lines, f, i, tipT));
        Vec3 outside = Normalise(InFist(l.joint1 + 1, BlockLine(lines, f, i, tipT) + l.up) - end);
        float thick = kStations[1].halfThick + (kStations[2].halfThick - kStations[1].halfThick) * u;
        return knuckle + (end - knuckle) * u + outside * (thick + kHalfThick);
    };
    const Vec3 hand = kRig[JHandL].position;
    const Vec3 root = kRig[fingers].position - hand - f.normal * 0.025;
    const Vec3 bend = onMiddleSegment(0, 0.4f);
    const Vec3 tip = onMiddleSegment(1, 0.4f) - f.across * 0.008;
    // The knuckle of the thumb stands out beyond the index finger's side.
    const Vec3 knuckle = (root + bend) * 0.5 + f.across * 0.02 - f.normal * 0.01;
    const Vec3 middle = (root + tip) * 0.5;
    auto ring = [&](const Vec3& c, const Vec3& along, float s) {
        Vec3 out = c - middle;
        // Turning the same way round as the other digits' rings, so the
        // bridges face out.
        Vec3 side = Normalise(Cross(out, along));
        out = Cross(along, side);
        std::vector<Vec3> points = {c + out * (kHalfThick * s), c + side * (kHalfWidth * s), c - out * (kHalfThick * s),
                                    c - side * (kHalfWidth * s)};
        for (Vec3& p : points) p = p + hand;
        return points;
    };
    Ring r0 = AddRing(b, ring(root, Normalise(knuckle - root), 1.1f), hand + root, JHandL);
    Ring r1 = AddRing(b, ring(knuckle, Normalise(bend - root), 1.05f), hand + knuckle, JHandL);
    Ring r2 = AddRing(b, ring(bend, Normalise(tip - knuckle), 0.95f), hand + bend, JHandL);
    Bridge(b, r0, r1, uv, 0.0f, 0.45f);
    Bridge(b, r1, r2, uv, 0.45f, 0.8f);
    Cap(b, r2, AddVertex(b, hand + tip, JHandL), uv, 0.8f, 1.0f);
}

}  // namespace

void BuildHand(PartBuilder& b, int side, const Ring& wristSeam) {
    int hand = side == 0 ? JHandL : JHandR, fingers = side == 0 ? JFingersL : JFingersR;
    HandFrame f = MakeHandFrame(side);
    Vec3 wrist = kRig[hand].position;
    Vec3 knuckles = (kRig[fingers + 2].position + kRig[fingers + 8].position) * 0.5 - f.along * 0.005;
    const UvRect palmUv{0.02f, 0.02f, 0.48f, 0.98f};
    const UvRect thumbUv{0.52f, 0.02f, 0.74f, 0.98f};
    const UvRect fingersUv{0.76f, 0.02f, 0.98f, 0.98f};

    // Palm rings take the wrist seam's directions, flattened into the palm;
    // the fist's palm is fuller on the inside, filling the hollow of the
    // curled fingers so that the fist reads as one mass.
    const bool fist = side == 0;
    auto palm = [&](const Vec3& c, float halfWidth, float halfThick, float fistPad) {
        std::vector<Vec3> ring;
        for (int id : wristSeam.points) {
            Vec3 d = b.vertices[id].position - wristSeam.centre;
            double lenA = Dot(d, f.across), lenN = Dot(d, f.normal);
            double len = std::sqrt(lenA * lenA + lenN * lenN);
            if (len == 0) len = 1;
            float thick = halfThick + (fist && lenN < 0 ? fistPad : 0.0f);
            ring.push_back(c + f.across * (halfWidth * lenA / len) + f.normal * (thick * lenN / len));
        }
        return ring;
    };
    Vec3 c1 = wrist + f.along * 0.03, c2 = wrist + (knuckles - wrist) * 0.75;
    (void)c1;
    Ring r2 = AddRing(b, palm(c2, 0.054f, 0.024f, 0.058f), c2, hand);
    Ring r3 = AddRing(b, palm(knuckles, 0.052f, 0.018f, 0.048f), knuckles, hand);
    Ring seam = wristSeam;
    Bridge(b, seam, r2, palmUv, 0.0f, 0.7f);
    Bridge(b, r2, r3, palmUv, 0.7f, 0.95f);
    Cap(b, r3, AddVertex(b, knuckles + f.along * 0.012, hand), palmUv, 0.95f, 1.0f);

    if (side == 0)
        BuildFoldedThumb(b, f, fingers, thumbUv);
    else
        BuildDigit(b, f, fingers + 0, 0.0145f, 0.013f, thumbUv);  // along the grip, as its joints turn it
    BuildFingerBlock(b, f, fingers, fingersUv);
}

// ---------------------------------------------------------------------------
// Feet: from the ankle seam down to a footprint outline and the sole, with
// a toe box on the toe joint. Texture: top of the foot in the upper half of
// the image, the sole and toes below.

void BuildFoot(PartBuilder& b, int side, const Ring& ankleSeam) {
    int foot = side == 0 ? JFootL : JFootR, toe = side == 0 ? JToeL : JToeR;
    Vec3 ankle = LegCentre(side, kAnkleSeamY);
    const UvRect footUv{0.02f, 0.02f, 0.98f, 0.62f};
    const UvRect toeUv{0.02f, 0.66f, 0.98f, 0.98f};

    // Directions of the seam points around the ankle, reused below.
    std::vector<Vec3> dirs;
    for (int id : ankleSeam.points) {
        Vec3 d = b.vertices[id].position - ankleSeam.centre;
        d.y = 0;
        dirs.push_back(Normalise(d));
    }
    auto outline = [&](const Vec3& c, float halfWidth, float front, float back, float y0, float y1) {
        std::vector<Vec3> ring;
        for (const Vec3& d : dirs) {
            float reach = d.z >= 0 ? front : back;
            float sx = d.x * halfWidth, sz = d.z * reach;
            float y = d.z >= 0 ? y0 + (y1 - y0) * d.z : y0;
            ring.push_back(Vec3{c.x + sx, y, c.z + sz});
        }
        return ring;
    };
    // A foot as wide as a hand is long: the instep high over the arch, the
    // heel round behind the ankle, the sole flat on the ground.
    Vec3 c1{ankle.x, 0.15f, ankle.z + 0.02f}, c2{ankle.x, 0.06f, ankle.z + 0.07f};
    Ring r1 = AddRing(b, outline(c1, 0.066f, 0.10f, 0.085f, 0.16f, 0.165f), c1, foot);
    Ring r2 = AddRing(b, outline(c2, 0.078f, 0.19f, 0.115f, 0.06f, 0.112f), c2, foot);
    Ring seam = ankleSeam;
    Bridge(b, seam, r1, footUv, 0.0f, 0.45f);
    Bridge(b, r1, r2, footUv, 0.45f, 0.9f);
    Cap(b, r2, AddVertex(b, Vec3{c2.x, 0.0f, c2.z}, foot), footUv, 0.9f, 1.0f);

    // Toes: a rounded wedge from under the ball of the foot to the tip, with
    // the depth of a real forefoot seen from the side.
    Vec3 ball{ankle.x, 0.056f, 0.20f}, tip{ankle.x, 0.034f, 0.345f};
    auto wedge = [&](const Vec3& c, float hw, float h) {
        return std::vector<Vec3>{c + Vec3{0, h, 0},         c + Vec3{hw * 0.8f, h * 0.7f, 0}, c + Vec3{hw, -h * 0.4f, 0},
                                 c + Vec3{0, -h * 0.6f, 0}, c + Vec3{-hw, -h * 0.4f, 0},      c + Vec3{-hw * 0.8f, h * 0.7f, 0}};
    };
    Vec3 m{ankle.x, 0.041f, 0.29f};
    Ring t0 = AddRing(b, wedge(ball, 0.075f, 0.06f), ball, toe);
    Ring t1 = AddRing(b, wedge(m, 0.068f, 0.043f), m, toe);
    Bridge(b, t0, t1, toeUv, 0.0f, 0.6f);
    Cap(b, t1, AddVertex(b, tip, toe), toeUv, 0.6f, 1.0f);
    Cap(b, t0, AddVertex(b, ball - Vec3{0, 0, 0.03f}, toe), toeUv, 0.0f, 0.05f);
}
