#include "parts/garments.h"

#include <algorithm>
#include <cmath>

#include "parts/body.h"
#include "rig/rig.h"

const UvRect kTopTorsoUv{0.0f, 0.0f, 1.0f, 0.5f};
const UvRect kTopSleeveUv{0.0f, 0.5f, 0.5f, 0.75f};
const UvRect kTopSkirtUv{0.5f, 0.5f, 1.0f, 0.75f};
const UvRect kTopTrimUv{0.0f, 0.76f, 1.0f, 0.865f};
const UvRect kTopMetalUv{0.0f, 0.875f, 1.0f, 1.0f};

const UvRect kBottomHipUv{0.0f, 0.0f, 1.0f, 0.25f};
const UvRect kBottomLegUv{0.0f, 0.25f, 0.5f, 1.0f};
const UvRect kBottomSkirtUv{0.5f, 0.25f, 1.0f, 0.625f};
const UvRect kBottomTrimUv{0.5f, 0.635f, 1.0f, 0.74f};
const UvRect kBottomBootUv{0.5f, 0.75f, 1.0f, 1.0f};

namespace {

constexpr float kPi = 3.14159265f;
const UvRect kSkinUv{0.2f, 0.2f, 0.8f, 0.8f};

// What covers a band of the body.
enum Cover { Skin, Cloth, Metal, Trim };

struct Band {
    Cover cover;
    float inflate;
};

Band BandFor(Cover c) {
    switch (c) {
        case Skin: return {Skin, 0.0f};
        case Cloth: return {Cloth, 0.007f};
        case Metal: return {Metal, 0.02f};
        default: return {Trim, 0.012f};
    }
}

void UseCover(PartBuilder& b, Cover c) {
    if (c == Skin) UseGroup(b, "skin", 0);
    else UseGroup(b, "cloth", 2);
}

// Torso ring points start at the back, so the front is the middle of the texture.
std::vector<Vec3> Rotated(std::vector<Vec3> pts) {
    std::rotate(pts.begin(), pts.begin() + long(pts.size() / 2), pts.end());
    return pts;
}

// A stack of rings bridged band by band; ring i sits at the larger inflate
// of its two bands unless one of them is skin (then cloth hugs the skin).
struct Stack {
    std::vector<float> at;          // heights or arm parameters
    std::vector<Cover> covers;      // one per band
};

//
// Where a plate ends over cloth its edge stands off as a rolled lip, so the
// plate reads in the silhouette and not only in the texture.
float RingInflate(const Stack& s, size_t i) {
    float inflate = 0;
    bool skin = false;
    int metal = 0;
    if (i > 0) inflate = std::max(inflate, BandFor(s.covers[i - 1]).inflate), skin |= s.covers[i - 1] == Skin, metal += s.covers[i - 1] == Metal;
    if (i < s.covers.size()) inflate = std::max(inflate, BandFor(s.covers[i]).inflate), skin |= s.covers[i] == Skin, metal += s.covers[i] == Metal;
    bool plateEdge = metal == 1 && i > 0 && i < s.covers.size();
    if (skin) return 0;
    return plateEdge ? inflate + 0.016f : inflate;
}

UvRect CoverUv(Cover c, const UvRect& cloth, const UvRect& metal, const UvRect& trim) {
    switch (c) {
        case Skin: return kSkinUv;
        case Cloth: return cloth;
        case Metal: return metal;
        default: return trim;
    }
}

// ---------------------------------------------------------------------------
// Tops

struct TopSpec {
    Stack torso;                  // waist seam to neck seam
    Stack arm;                    // shoulder dome to the wrist seam
    bool pauldrons = false;
    float pauldronSize = 0.1f;
    bool skirt = false;           // a tunic skirt over the hips
    float skirtLength = 0.4f;
    bool belt = false, collar = false;
};

void BuildTorso(PartBuilder& b, const TopSpec& spec) {
    const Stack& s = spec.torso;
    std::vector<Ring> rings;
    for (size_t i = 0; i < s.at.size(); ++i) {
        float y = s.at[i];
        bool seam = i == 0 || i + 1 == s.at.size();
        std::vector<Vec3> pts = Rotated(TorsoRing(y, seam ? 0 : RingInflate(s, i)));
        Ring r;
        r.centre = Vec3{0, y, 0};
        for (const Vec3& p : pts) r.points.push_back(AddVertex(b, p, TorsoJoint(y)));
        rings.push_back(r);
    }
    float span = s.at.back() - s.at.front();
    auto t = [&](size_t i) { return (s.at.back() - s.at[i]) / span; };
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        Cover c = s.covers[i];
        UseCover(b, c);
        UvRect uv = CoverUv(c, kTopTorsoUv, kTopMetalUv, kTopTrimUv);
        // The chest's two bands share a cover and are built as one piece.
        bool chest = std::fabs(s.at[i] - kChestLowY) < 1e-4f && i + 2 < rings.size() &&
                     std::fabs(s.at[i + 2] - kChestHighY) < 1e-4f;
        if (!chest) {
            Bridge(b, rings[i], rings[i + 1], uv, t(i), t(i + 1));
            continue;
        }
        BuildChest(b, rings[i], rings[i + 1], rings[i + 2], RingInflate(s, i + 1), uv, t(i), t(i + 2));
        ++i;
    }
}

void BuildArm(PartBuilder& b, const TopSpec& spec, int side) {
    const Stack& s = spec.arm;
    std::vector<Ring> rings;
    for (size_t i = 0; i < s.at.size(); ++i) {
        float a = s.at[i];
        bool seam = i + 1 == s.at.size();
        rings.push_back(AddRing(b, ArmRing(side, a, seam ? 0 : RingInflate(s, i)), ArmCentre(side, a), ArmJoint(side, a)));
    }
    float span = s.at.back() - s.at.front();
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        Cover c = s.covers[i];
        UseCover(b, c);
        Bridge(b, rings[i], rings[i + 1], CoverUv(c, kTopSleeveUv, kTopMetalUv, kTopTrimUv), (s.at[i] - s.at[0]) / span,
               (s.at[i + 1] - s.at[0]) / span);
    }
    // Shoulder dome: the top of the arm closes over the joint, so a raised
    // arm never opens a gap at the shoulder.
    Vec3 top = ArmCentre(side, s.at.front() - 0.08f);
    UseCover(b, s.covers.front());
    Cap(b, rings.front(), AddVertex(b, top, ArmJoint(side, 0)), CoverUv(s.covers.front(), kTopSleeveUv, kTopMetalUv, kTopTrimUv),
        0.02f, 0.0f);
    UseGroup(b, "hands", 1);
    BuildHand(b, side, rings.back());
}

// A shell over the shoulder, on the upper arm.
void BuildPauldron(PartBuilder& b, int side, float size) {
    UseGroup(b, "cloth", 2);
    size_t first = b.triangles.size();
    int joint = ArmJoint(side, 0);
    Vec3 c = ArmCentre(side, 0.05f);
    float m = side == 0 ? 1.0f : -1.0f;
    Vec3 axis = Normalise(Vec3{m * 0.8f, 1.0f, 0});
    Vec3 u = Vec3{0, 0, 1}, v = Normalise(Cross(axis, u));
    const float polars[] = {0, 35, 65, 92};
    std::vector<Ring> rings;
    for (int r = 1; r < 4; ++r) {
        float p = polars[r] * kPi / 180;
        std::vector<Vec3> pts;
        for (int k = 0; k < 8; ++k) {
            float a = 2 * kPi * k / 8;
            Vec3 d = axis * std::cos(p) + (u * std::cos(a) + v * std::sin(a)) * std::sin(p);
            pts.push_back(c + d * (size * (r == 3 ? 1.16f : 1.0f)));  // a flared rim
        }
        rings.push_back(AddRing(b, pts, c, joint));
    }
    Bridge(b, rings[0], rings[1], kTopMetalUv, 0.3f, 0.6f);
    Bridge(b, rings[1], rings[2], kTopMetalUv, 0.6f, 0.95f);
    Cap(b, rings[0], AddVertex(b, c + axis * size, joint), kTopMetalUv, 0.3f, 0.05f);
    OrientAway(b, first, c);
}

// A short tube (belts, collars).
void BuildHoop(PartBuilder& b, const std::vector<Vec3>& lower, const std::vector<Vec3>& upper, const Vec3& c0,
               const Vec3& c1, int joint0, int joint1, const UvRect& uv) {
    UseGroup(b, "cloth", 2);
    Ring r0 = AddRing(b, lower, c0, joint0), r1 = AddRing(b, upper, c1, joint1);
    Bridge(b, r1, r0, uv, 0.05f, 0.95f);
}

// The tunic's skirt: from under the belt, flaring over the hips; its lower
// edge follows the thighs. It goes under any skirt or waistband worn with
// it: its rings sit at the waistband's edges on the same bones (the top one
// inside the body, under the belt, so a bending spine keeps it in), and its
// hem ends under a skirt's band, rising at the middle where the split
// skirt's band parts between the legs. Like the skirts over it, the hem
// follows the thighs in front and hangs from the pelvis behind.
void BuildTopSkirt(PartBuilder& b, float length) {
    UseGroup(b, "cloth", 2);
    // The flare is straight below the belt, so the skirt needs no ring
    // between the hips and the hem.
    const float ys[] = {2.25f, 2.12f, 2.12f - length};
    const float flare[] = {-0.004f, 0.012f, 0.06f};
    const float ts[] = {0.0f, 1.0f / 3, 1.0f};
    std::vector<Ring> rings;
    for (int r = 0; r < 3; ++r) {
        float yProfile = std::max(ys[r], kHipSplitY);
        std::vector<Vec3> pts = Rotated(HipRing(yProfile, flare[r]));
        Ring ring;
        ring.centre = Vec3{0, ys[r], 0};
        for (Vec3 p : pts) {
            p.y = ys[r];
            if (r == 2 && std::fabs(p.x) < 0.01f) p.y += 0.04f;
            int joint = r == 0 ? JSpine1 : JPelvis;
            if (r >= 2 && p.z > 0.05f) joint = p.x >= 0 ? JLegUpperL : JLegUpperR;
            ring.points.push_back(AddVertex(b, p, joint));
        }
        rings.push_back(ring);
    }
    for (int r = 0; r < 2; ++r) Bridge(b, rings[r], rings[r + 1], kTopSkirtUv, ts[r], ts[r + 1]);
}

Ms3dFile BuildTop(const TopSpec& spec) {
    PartBuilder b;
    b.materialNames = {"skin", "hands", "cloth"};
    UseGroup(b, "skin", 0);
    UseGroup(b, "hands", 1);
    UseGroup(b, "cloth", 2);
    BuildTorso(b, spec);
    for (int side = 0; side < 2; ++side) {
        BuildArm(b, spec, side);
        if (spec.pauldrons) BuildPauldron(b, side, spec.pauldronSize);
    }
    if (spec.skirt) BuildTopSkirt(b, spec.skirtLength);
    if (spec.belt) {
        std::vector<Vec3> lower = Rotated(TorsoRing(2.22f, 0.016f)), upper = Rotated(TorsoRing(2.31f, 0.016f));
        for (Vec3& p : lower) p.y = 2.22f;
        BuildHoop(b, lower, upper, {0, 2.22f, 0}, {0, 2.31f, 0}, JSpine1, JSpine1, kTopTrimUv);
    }
    if (spec.collar) {
        std::vector<Vec3> lower = Rotated(TorsoRing(3.25f, 0.012f)), upper;
        for (const Vec3& p : Rotated(NeckSeam())) upper.push_back(Vec3{p.x * 1.22f, 3.34f, p.z * 1.22f - 0.004f});
        // Match the counts: the collar's lower edge takes the neck's points around a wider ring.
        lower.clear();
        for (const Vec3& p : Rotated(NeckSeam())) lower.push_back(Vec3{p.x * 1.55f, 3.255f, p.z * 1.45f});
        BuildHoop(b, lower, upper, {0, 3.255f, 0}, {0, 3.34f, 0}, JSpine5, JSpine5, kTopTrimUv);
    }
    return FinishPart(b);
}

const std::vector<float> kTorsoHeights = {2.26f, 2.40f, 2.55f, 2.70f, 2.80f, 2.91f, 3.02f, 3.12f, 3.21f, 3.285f, 3.30f};

// A ring stack without the ring at `at`: where two bands of one cover meet
// and the body is nearly straight, the ring between them costs triangles
// and shapes nothing.
std::vector<float> Without(std::vector<float> rings, float at) {
    rings.erase(std::remove_if(rings.begin(), rings.end(), [&](float r) { return std::fabs(r - at) < 1e-4f; }), rings.end());
    return rings;
}

TopSpec TopSpecFor(TopStyle style) {
    TopSpec s;
    s.torso.at = kTorsoHeights;
    switch (style) {
        case ClothTunic:
            // Short sleeves, a belted tunic skirt, bare forearms with cloth wraps.
            s.torso.at = Without(kTorsoHeights, 2.40f);
            s.torso.covers.assign(9, Cloth);
            s.arm.at = {-0.08f, 0.0f, 0.45f, 0.93f, 1.07f, 1.62f, 1.82f, kWristSeamA};
            s.arm.covers = {Cloth, Cloth, Skin, Skin, Skin, Trim, Skin};
            s.skirt = true;
            s.skirtLength = 0.28f;
            s.belt = true;
            break;
        case LightArmour:
            // Sleeveless, bare midriff, small shoulder plates and bracers.
            s.torso.at = Without(kTorsoHeights, 2.55f);
            s.torso.covers = {Cloth, Skin, Cloth, Cloth, Cloth, Cloth, Cloth, Cloth, Cloth};
            s.arm.at = {-0.08f, 0.0f, 0.45f, 0.93f, 1.07f, 1.3f, 1.82f, kWristSeamA};
            s.arm.covers = {Skin, Skin, Skin, Skin, Skin, Metal, Skin};
            s.pauldrons = true;
            s.pauldronSize = 0.135f;
            break;
        case LeatherJerkin:
            // Long sleeves with cuffs, a high collar.
            s.torso.at = Without(kTorsoHeights, 2.40f);
            s.torso.covers.assign(9, Cloth);
            s.arm.at = {-0.08f, 0.0f, 0.45f, 0.93f, 1.07f, 1.45f, 1.6f, 1.8f, kWristSeamA};
            s.arm.covers = {Cloth, Cloth, Cloth, Cloth, Cloth, Trim, Skin, Skin};
            s.collar = true;
            s.belt = true;
            break;
        case PlateCuirass:
            // A breastplate over cloth, big pauldrons, vambraces.
            s.torso.at = Without(kTorsoHeights, 2.40f);
            s.torso.covers = {Cloth, Metal, Metal, Metal, Metal, Metal, Metal, Cloth, Cloth};
            s.arm.at = {-0.08f, 0.0f, 0.45f, 0.93f, 1.07f, 1.25f, 1.8f, kWristSeamA};
            s.arm.covers = {Cloth, Cloth, Cloth, Skin, Metal, Metal, Skin};
            s.pauldrons = true;
            s.pauldronSize = 0.162f;
            s.collar = true;
            break;
    }
    return s;
}

// ---------------------------------------------------------------------------
// Bottoms

struct BottomSpec {
    std::vector<Cover> hips;   // 4 bands from the waist seam to the leg split
    Stack leg;                 // heights from the hip split to the ankle seam
    bool skirt = false;
    float skirtLength = 0.5f, skirtFlare = 0.08f;
    bool splitSkirt = false;   // long panels front and back, own material
    bool boots = false;
    bool waistband = false;
};

const std::vector<float> kHipHeights = {2.26f, 2.14f, 2.02f, 1.90f, kHipSplitY};

void BuildHipsAndLegs(PartBuilder& b, const BottomSpec& spec, std::vector<Ring>& ankles) {
    // Hips.
    std::vector<Ring> hips;
    for (size_t i = 0; i < kHipHeights.size(); ++i) {
        float y = kHipHeights[i];
        Stack s{kHipHeights, spec.hips};
        float inflate = i == 0 ? 0 : RingInflate(s, i);
        hips.push_back(AddRing(b, HipRing(y, inflate), Vec3{0, y, 0}, HipJoint(y)));
    }
    for (size_t i = 0; i + 1 < hips.size(); ++i) {
        UseCover(b, spec.hips[i]);
        Bridge(b, hips[i], hips[i + 1], CoverUv(spec.hips[i], kBottomHipUv, kBottomBootUv, kBottomTrimUv), i / 4.0f,
               (i + 1) / 4.0f);
    }
    int crotch = AddVertex(b, CrotchPoint(), JPelvis);
    // Legs: the first ring is the hip loop (half the hip ring and the crotch).
    for (int side = 0; side < 2; ++side) {
        Ring loop;
        for (int i : LegLoopIndices(side)) loop.points.push_back(i >= 0 ? hips.back().points[i] : crotch);
        loop.centre = LegCentre(side, kHipSplitY);
        std::vector<Ring> rings = {loop};
        const Stack& s = spec.leg;
        for (size_t i = 1; i < s.at.size(); ++i) {
            float y = s.at[i];
            bool seam = i + 1 == s.at.size();
            rings.push_back(AddRing(b, LegRing(side, y, seam ? 0 : RingInflate(s, i)), LegCentre(side, y), LegJoint(side, y)));
        }
        float span = s.at.front() - s.at.back();
        for (size_t i = 0; i + 1 < rings.size(); ++i) {
            UseCover(b, s.covers[i]);
            Bridge(b, rings[i], rings[i + 1], CoverUv(s.covers[i], kBottomLegUv, kBottomBootUv, kBottomTrimUv),
                   (s.at.front() - s.at[i]) / span, (s.at.front() - s.at[i + 1]) / span);
        }
        ankles.push_back(rings.back());
    }
}

// The pleated skirt: rings of the hip shape flaring out from the hips, its
// upper rings on the pelvis and the rest on the thighs (front and back by
// side).
void BuildSkirt(PartBuilder& b, float length, float flare) {
    UseGroup(b, "cloth", 2);
    const float rows[] = {0, 0.33f, 0.67f, 1};
    std::vector<Ring> rings;
    for (size_t r = 0; r < std::size(rows); ++r) {
        float u = rows[r];
        float y = 2.16f - length * u;
        float ease = 0.024f + 0.075f * u;  // room for the thighs to swing
        std::vector<Vec3> pts = HipRing(std::max(y, kHipSplitY), ease + flare * u * u);
        Ring ring;
        ring.centre = Vec3{0, y, 0};
        for (Vec3 p : pts) {
            p.y = y;
            int joint = r >= 2 && p.z > 0.05f ? LegJoint(p.x >= 0 ? 0 : 1, kHipSplitY) : JPelvis;
            ring.points.push_back(AddVertex(b, p, joint));
        }
        rings.push_back(ring);
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r) Bridge(b, rings[r], rings[r + 1], kBottomSkirtUv, rows[r], rows[r + 1]);
}

// The long split skirt: a whole band from the waistband over the seat,
// then four straight panels, front and back on each leg, parted at both
// sides and between the legs. Seen from outside the points run round the
// hip ring from the front centre (0) over her left side (4) and the back
// centre (8) to her right side (12) and the front centre again (16); the
// centre points exist once for each leg, so a leg that lifts opens the
// split between the legs instead of dragging the other leg's panel.
//
// Every row of points rides rigidly on one bone, so the panels are hinged
// where the body bends:
// - In front the band ends on the thighs a little below the hip joints,
//   and a kick lifts the front panel with the thigh; ending higher, a
//   crouch would tuck the band in against the belly, lower, a lunge's
//   back leg would. Two rows close above and below the knee fold round the
//   kneecap like a bent sleeve.
// - At the back the band stays on the pelvis down under the seat and
//   stands off it, so neither a thigh raised to the chest nor one swung
//   back in a lunge shows the seat or the back of the thigh. The thigh's
//   last row is well above the knee, clear of the calf when the knee folds,
//   and the next row is the hem on the lower shin: a shin-bound row near
//   the knee would swing up through the thigh in a tucked jump, a hem far
//   down the shin swings up behind it. Below the seat the back panels hang
//   straight instead of flaring, which keeps that hem close behind the leg.
struct SkirtRow {
    float y;
    enum Bone { Pelvis, Thigh, Shin } bone;
};

constexpr float kSkirtTop = 2.16f;
constexpr int kSkirtPoints = kTorsoPoints;
constexpr float kSeatEase = 0.15f;  // how far the band stands off the seat

bool BackPanelPoint(int k) { return k > kSkirtPoints / 4 && k < 3 * kSkirtPoints / 4; }
bool SidePoint(int k) { return k % (kSkirtPoints / 2) == kSkirtPoints / 4; }

// The band's lower row at point k.
SkirtRow BandEnd(int k) {
    if (SidePoint(k)) return {1.80f, SkirtRow::Pelvis};
    return BackPanelPoint(k) ? SkirtRow{1.75f, SkirtRow::Pelvis} : SkirtRow{1.82f, SkirtRow::Thigh};
}

int SkirtJoint(SkirtRow::Bone bone, int side) {
    if (bone == SkirtRow::Pelvis) return JPelvis;
    return LegJoint(side, bone == SkirtRow::Thigh ? kHipSplitY : 0.0f);
}

// Point k (0..16) of the skirt at height y on the given side: the hip's
// shape, eased out to clear the legs, wider and (in front) deeper towards
// the hem. In front it stands far enough off the hips that a tunic's
// skirt stays under the band instead of showing through it.
Vec3 SplitSkirtPoint(int k, float y, int side, float length, float flare) {
    float u = (kSkirtTop - y) / length;
    float profileY = std::max(y, kHipSplitY);
    float split = BandEnd(k).y, hem = kSkirtTop - length;
    float depth = 0.035f + (0.12f + flare) * u;
    if (BackPanelPoint(k)) depth = 0.035f + (kSeatEase - 0.035f) * std::min(1.0f, (kSkirtTop - y) / (kSkirtTop - split));
    Vec3 wide = HipRing(profileY, 0.035f + (0.16f + flare) * u)[size_t(k % kSkirtPoints)];
    Vec3 deep = HipRing(profileY, depth)[size_t(k % kSkirtPoints)];
    Vec3 p{wide.x, y, deep.z};
    // Between the legs the panels part towards the hem, so a leg swinging
    // in under the other leg's panel finds a gap there and not the panel.
    if (k % (kSkirtPoints / 2) == 0 && y < split) p.x = (side == 0 ? 1.0f : -1.0f) * 0.1f * (split - y) / (split - hem);
    return p;
}

// Points first..last of one row, on the bone of the given side; a row of
// the band's end takes each point's own height and bone.
Ring SkirtRowPoints(PartBuilder& b, int first, int last, int side, const SkirtRow* row, float length, float flare) {
    Ring r;
    r.centre = Vec3{0, row ? row->y : BandEnd(first).y, 0};
    for (int k = first; k <= last; ++k) {
        SkirtRow at = row ? *row : BandEnd(k);
        r.points.push_back(AddVertex(b, SplitSkirtPoint(k, at.y, side, length, flare), SkirtJoint(at.bone, side)));
    }
    return r;
}

// An open strip of quads between two rows of points (first..last of the
// ring), textured with the ring's share of the image.
void BridgeSkirtStrip(PartBuilder& b, const Ring& upper, const Ring& lower, int first, float t0, float t1) {
    int n = int(upper.points.size());
    UvRect uv{float(first) / kSkirtPoints, 0, float(first + n) / kSkirtPoints, 1};
    Bridge(b, upper, lower, uv, t0, t1, n - 1, 1);
}

void BuildSplitSkirt(PartBuilder& b, float length, float flare) {
    UseGroup(b, "skirt", 3);
    const float hem = kSkirtTop - length;
    const SkirtRow waist{kSkirtTop, SkirtRow::Pelvis};
    const SkirtRow front[] = {{1.06f, SkirtRow::Thigh}, {1.0f, SkirtRow::Shin}, {hem, SkirtRow::Shin}};
    const SkirtRow back[] = {{1.43f, SkirtRow::Thigh}, {hem, SkirtRow::Shin}};
    auto t = [&](float y) { return (kSkirtTop - y) / length; };
    const int quarter = kSkirtPoints / 4, half = kSkirtPoints / 2;
    // The image runs down the skirt; the band's lower edge takes one row of
    // it all round.
    const float bandT = t(BandEnd(0).y);

    // The band: one ring at the waist, its lower row in two halves, one for
    // each leg.
    Ring top = SkirtRowPoints(b, 0, kSkirtPoints - 1, 0, &waist, length, flare);
    top.points.push_back(top.points.front());
    Ring bandEnd[2] = {SkirtRowPoints(b, 0, half, 0, nullptr, length, flare),
                       SkirtRowPoints(b, half, kSkirtPoints, 1, nullptr, length, flare)};
    for (int side = 0; side < 2; ++side) {
        Ring upper;
        upper.centre = top.centre;
        upper.points.assign(top.points.begin() + side * half, top.points.begin() + side * half + half + 1);
        BridgeSkirtStrip(b, upper, bandEnd[side], side * half, 0, bandT);
    }

    // The panels: three quads each, the side splits two quads wide.
    struct Panel { int first, side; bool back; };
    const Panel panels[] = {{0, 0, false}, {quarter + 1, 0, true}, {half, 1, true}, {3 * quarter + 1, 1, false}};
    for (const Panel& p : panels) {
        const SkirtRow* rows = p.back ? back : front;
        size_t count = p.back ? std::size(back) : std::size(front);
        Ring upper;
        upper.centre = Vec3{0, BandEnd(p.first).y, 0};
        int from = p.first - p.side * half;
        upper.points.assign(bandEnd[p.side].points.begin() + from, bandEnd[p.side].points.begin() + from + 4);
        float tAbove = bandT;
        for (size_t r = 0; r < count; ++r) {
            Ring lower = SkirtRowPoints(b, p.first, p.first + 3, p.side, &rows[r], length, flare);
            BridgeSkirtStrip(b, upper, lower, p.first, tAbove, t(rows[r].y));
            upper = lower;
            tAbove = t(rows[r].y);
        }
    }
}

// Boots: a shell over the shin and the foot.
void BuildBoot(PartBuilder& b, int side, float top) {
    UseGroup(b, "cloth", 2);
    const float ys[] = {top, top - 0.05f, 0.5f, 0.22f};
    std::vector<Ring> rings;
    for (int i = 0; i < 4; ++i) {
        float y = ys[i];
        float inflate = i == 0 ? 0.02f : 0.014f;
        if (y > top - 0.001f) inflate = 0.025f;
        rings.push_back(AddRing(b, LegRing(side, y, inflate), LegCentre(side, y), LegJoint(side, y)));
    }
    for (int i = 0; i < 3; ++i) Bridge(b, rings[i], rings[i + 1], kBottomBootUv, 0.1f + 0.25f * i, 0.35f + 0.25f * i);
    // The boot's foot: the shared foot, grown a little.
    PartBuilder shell;
    Ring seam = AddRing(shell, LegRing(side, 0.22f, 0.014f), LegCentre(side, 0.22f), LegJoint(side, 0.22f));
    BuildFoot(shell, side, seam);
    int base = int(b.vertices.size());
    Vec3 ankle = LegCentre(side, 0.1f);
    for (size_t i = 0; i < shell.vertices.size(); ++i) {
        PartVertex v = shell.vertices[i];
        if (i >= seam.points.size()) {
            Vec3 d = v.position - Vec3{ankle.x, 0.06f, 0.08f};
            v.position = Vec3{ankle.x, 0.06f, 0.08f} + Vec3{d.x * 1.18f, d.y * 1.15f, d.z * 1.08f};
            v.position.y = std::max(v.position.y, -0.005f);
        }
        b.vertices.push_back(v);
    }
    // Join the boot's shaft to the shell's seam ring by reusing the shaft's last ring.
    for (PartTriangle t : shell.triangles) {
        for (int& v : t.v) {
            auto it = std::find(seam.points.begin(), seam.points.end(), v);
            v = it != seam.points.end() ? rings.back().points[size_t(it - seam.points.begin())] : base + v;
        }
        for (int k = 0; k < 3; ++k) t.s[k] = kBottomBootUv.U(t.s[k]), t.t[k] = kBottomBootUv.V(0.8f + 0.2f * t.t[k]);
        t.group = b.currentGroup;
        b.triangles.push_back(t);
    }
}

Ms3dFile BuildBottom(const BottomSpec& spec) {
    PartBuilder b;
    b.materialNames = {"skin", "feet", "cloth"};
    if (spec.splitSkirt) b.materialNames.push_back("skirt");
    UseGroup(b, "skin", 0);
    UseGroup(b, "feet", 1);
    UseGroup(b, "cloth", 2);
    if (spec.splitSkirt) UseGroup(b, "skirt", 3);
    std::vector<Ring> ankles;
    BuildHipsAndLegs(b, spec, ankles);
    for (int side = 0; side < 2; ++side) {
        UseGroup(b, "feet", 1);
        if (!spec.boots) {
            BuildFoot(b, side, ankles[size_t(side)]);
            continue;
        }
        // Inside a boot the bare foot is never seen: the ankle is closed
        // instead, and the boot's own foot carries the foot and toe joints.
        const Ring& ankle = ankles[size_t(side)];
        Vec3 sole = LegCentre(side, 0.12f);
        Cap(b, ankle, AddVertex(b, sole, LegJoint(side, 0.12f)), UvRect{0.1f, 0.1f, 0.4f, 0.4f}, 0.0f, 1.0f);
        BuildBoot(b, side, 0.92f);
    }
    if (spec.skirt) BuildSkirt(b, spec.skirtLength, spec.skirtFlare);
    if (spec.splitSkirt) BuildSplitSkirt(b, spec.skirtLength, spec.skirtFlare);
    if (spec.waistband) {
        std::vector<Vec3> lower = HipRing(2.12f, 0.03f), upper = HipRing(2.25f, 0.018f);
        for (Vec3& p : upper) p.y = 2.25f;
        BuildHoop(b, lower, upper, {0, 2.12f, 0}, {0, 2.25f, 0}, JPelvis, JSpine1, kBottomTrimUv);
    }
    return FinishPart(b);
}

const std::vector<float> kLegHeights = {kHipSplitY, 1.70f, 1.45f, 1.22f, 1.08f, 0.98f, 0.78f, 0.55f, 0.36f, kAnkleSeamY};

BottomSpec BottomSpecFor(BottomStyle style) {
    BottomSpec s;
    s.leg.at = kLegHeights;
    switch (style) {
        case Trousers:
            s.hips.assign(4, Cloth);
            s.leg.covers = {Cloth, Cloth, Cloth, Trim, Cloth, Cloth, Cloth, Trim, Skin};
            s.waistband = true;
            break;
        case PleatedSkirt:
            // Fitted shorts under a pleated skirt, bare legs, greaves.
            s.hips.assign(4, Cloth);
            s.leg.covers = {Cloth, Skin, Skin, Skin, Skin, Metal, Metal, Skin, Skin};
            s.skirt = true;
            s.skirtLength = 0.5f;
            s.skirtFlare = 0.09f;
            s.waistband = true;
            break;
        case ShortsWithBoots:
            s.hips.assign(4, Cloth);
            // The shins inside the boots need no rings of their own.
            s.leg.at = {kHipSplitY, 1.70f, 1.45f, 1.22f, 1.08f, 0.98f, kAnkleSeamY};
            s.leg.covers = {Cloth, Cloth, Skin, Skin, Skin, Skin};
            s.boots = true;
            s.waistband = true;
            break;
        case SplitSkirt:
            // Leggings under a long skirt split at both sides.
            s.hips.assign(4, Cloth);
            s.leg.covers = {Cloth, Cloth, Cloth, Cloth, Cloth, Cloth, Cloth, Cloth, Skin};
            s.splitSkirt = true;
            s.skirtLength = 1.6f;  // to the lower calf
            s.skirtFlare = 0.07f;
            s.waistband = true;
            break;
    }
    return s;
}

}  // namespace

Ms3dFile BuildTopModel(TopStyle style) { return BuildTop(TopSpecFor(style)); }
Ms3dFile BuildBottomModel(BottomStyle style) { return BuildBottom(BottomSpecFor(style)); }
