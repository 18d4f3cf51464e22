#include "parts/heads.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "parts/head_shape.h"
#include "rig/rig.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kBobFlare = 0.095f, kBobEdgeY = 3.60f;
// The least size of a hair lattice (see AddLatticeFrame): wide and deep, so
// a fast move cannot fold it through itself, and under a quarter unit tall
// (each swinging part is the end of its lock), so that it has two layers,
// the stiffest lattice there is, and settles quickly.
const Vec3 kHairLattice{0.4f, 0.249f, 0.4f};

float Bump(float d, float width) { return std::exp(-(d * d) / (width * width)); }

// The hair's surface: on the skull it follows the head, below the temples it
// falls straight down instead of following the jaw in.
Vec3 HairPoint(float theta, float y, float thickness) {
    float ys = std::max(y, 3.70f);
    Vec3 p = HeadPoint(theta, ys) + HeadOutward(theta, ys) * thickness;
    p.y = y + (ys > y ? 0 : HeadOutward(theta, ys).y * thickness);
    return p;
}

struct CapStyle {
    std::function<float(float)> hairline;            // lower edge height by angle
    std::function<float(float, float)> thickness;    // by angle and height
    std::function<int(const Vec3&, float, float)> joint;  // JHead or a soft joint
    int rows = 4;
    float edge = 0.35f;  // the hairline ring's share of the thickness: tucked in to the skin
};

// The hair cap: rows from the hairline up to the crown, closed at the top.
void BuildCap(PartBuilder& b, const CapStyle& style) {
    UseGroup(b, "hair", 4);
    std::vector<Ring> rings;
    for (int r = 0; r <= style.rows; ++r) {
        Ring ring;
        float ySum = 0;
        for (int k = 0; k < kHeadPoints; ++k) {
            float th = HeadAngle(k);
            float h = style.hairline(th);
            float u = float(r) / style.rows;
            float y = h + (3.965f - h) * std::pow(u, 0.85f);
            float thick = style.thickness(th, y) * (r == 0 ? style.edge : 1.0f);
            Vec3 p = HairPoint(th, y, thick);
            ring.points.push_back(AddVertex(b, p, style.joint(p, th, y)));
            ySum += y;
        }
        ring.centre = Vec3{0, ySum / kHeadPoints, kHeadCentre.z};
        rings.push_back(ring);
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r)
        Bridge(b, rings[r + 1], rings[r], kHairUv, float(style.rows - r - 1) / style.rows * 0.9f + 0.05f,
               float(style.rows - r) / style.rows * 0.9f + 0.05f);
    float top = style.thickness(0, 3.98f);
    Cap(b, rings.back(), AddVertex(b, Vec3{0, kCrownY + top, kHeadCentre.z - 0.01f}, JHead), kHairUv, 0.05f, 0.0f);
}

// A ribbon lying on the hair along a path of (angle, height), for bands,
// ties and circlets.
void BuildBand(PartBuilder& b, const std::vector<std::pair<float, float>>& path, float width, float lift,
               const std::function<float(float, float)>& thickness, bool closed) {
    UseGroup(b, "hair", 4);
    size_t first = b.triangles.size();
    std::vector<int> upper, lower;
    for (auto [th, y] : path) {
        float thick = thickness(th, y) + lift;
        upper.push_back(AddVertex(b, HairPoint(th, y + width * 0.5f, thick), JHead));
        lower.push_back(AddVertex(b, HairPoint(th, y - width * 0.5f, thick), JHead));
    }
    size_t n = path.size(), segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        size_t j = (i + 1) % n;
        float s0 = kBandUv.U(float(i) / segments), s1 = kBandUv.U(float(i + 1) / segments);
        float st1[6] = {s0, kBandUv.V(1), s1, kBandUv.V(1), s1, kBandUv.V(0)};
        float st2[6] = {s0, kBandUv.V(1), s1, kBandUv.V(0), s0, kBandUv.V(0)};
        AddTriangle(b, lower[i], lower[j], upper[j], st1);
        AddTriangle(b, lower[i], upper[j], upper[i], st2);
    }
    OrientAway(b, first, kHeadCentre);
}

// A tapered tube of hair along a polyline (ponytails, bun tails), with the
// radius at each point; `joints` per ring.
void BuildTail(PartBuilder& b, const std::vector<Vec3>& spine, const std::vector<float>& radius,
               const std::vector<int>& joints, int sides, const UvRect& uv) {
    UseGroup(b, "hair", 4);
    std::vector<Ring> rings;
    for (size_t i = 0; i < spine.size(); ++i) {
        Vec3 dir = i + 1 < spine.size() ? spine[i + 1] - spine[i] : spine[i] - spine[i - 1];
        dir = Normalise(dir);
        Vec3 side = Normalise(Cross(dir, Vec3{0, 0, 1}));
        if (Length(Cross(dir, Vec3{0, 0, 1})) < 0.2) side = Normalise(Cross(dir, Vec3{1, 0, 0}));
        Vec3 up = Cross(side, dir);
        std::vector<Vec3> pts;
        for (int k = 0; k < sides; ++k) {
            float a = 2 * kPi * k / sides;
            // A little flattened, as a gathered tail is.
            pts.push_back(spine[i] + side * (radius[i] * 1.15f * std::cos(a)) + up * (radius[i] * 0.85f * std::sin(a)));
        }
        rings.push_back(AddRing(b, pts, spine[i], joints[i]));
    }
    for (size_t i = 0; i + 1 < rings.size(); ++i)
        Bridge(b, rings[i], rings[i + 1], uv, float(i) / (rings.size()), float(i + 1) / rings.size());
    Vec3 tipDir = Normalise(spine.back() - spine[spine.size() - 2]);
    Cap(b, rings.back(), AddVertex(b, spine.back() + tipDir * (radius.back() * 1.2), joints.back()), uv, 0.95f, 1.0f);
    Cap(b, rings.front(), AddVertex(b, spine.front() - Normalise(spine[1] - spine[0]) * (radius[0] * 0.8), joints.front()),
        uv, 0.0f, 0.02f);
}

// A round lump of hair (buns).
void BuildBun(PartBuilder& b, const Vec3& c, float r, int joint) {
    UseGroup(b, "hair", 4);
    const float polars[] = {40, 80, 120, 155};
    std::vector<Ring> rings;
    for (float pd : polars) {
        float p = pd * kPi / 180;
        std::vector<Vec3> pts;
        for (int k = 0; k < 7; ++k) {
            float a = 2 * kPi * k / 7;
            pts.push_back(c + Vec3{std::sin(p) * std::cos(a) * r, std::cos(p) * r * 0.9f, std::sin(p) * std::sin(a) * r});
        }
        rings.push_back(AddRing(b, pts, c, joint));
    }
    for (size_t i = 0; i + 1 < rings.size(); ++i) Bridge(b, rings[i], rings[i + 1], kHairUv, 0.2f * i + 0.1f, 0.2f * i + 0.3f);
    Cap(b, rings.front(), AddVertex(b, c + Vec3{0, r * 0.9f, 0}, joint), kHairUv, 0.1f, 0.0f);
    Cap(b, rings.back(), AddVertex(b, c - Vec3{0, r * 0.9f, 0}, joint), kHairUv, 0.7f, 0.8f);
}

// A spike of hair: a four-sided pyramid rising from the cap.
void BuildSpike(PartBuilder& b, float theta, float y, float thick, const Vec3& lean, float length, float size, int joint) {
    UseGroup(b, "hair", 4);
    Vec3 base = HairPoint(theta, y, thick * 0.5f);
    Vec3 out = Normalise(HeadOutward(theta, y) + lean);
    Vec3 tip = base + out * length;
    Vec3 s1 = Normalise(Cross(out, Vec3{0, 1, 0.01f})), s2 = Cross(out, s1);
    std::vector<int> corners;
    for (int k = 0; k < 4; ++k) {
        float a = kPi / 2 * k;
        corners.push_back(AddVertex(b, base + (s1 * std::cos(a) + s2 * std::sin(a)) * size - out * 0.01, joint));
    }
    int apex = AddVertex(b, tip, joint);
    size_t first = b.triangles.size();
    for (int k = 0; k < 4; ++k) {
        float s0 = kHairUv.U(0.2f + 0.15f * k), sm = kHairUv.U(0.27f + 0.15f * k), s1u = kHairUv.U(0.35f + 0.15f * k);
        float st[6] = {s0, kHairUv.V(0.9f), s1u, kHairUv.V(0.9f), sm, kHairUv.V(0.1f)};
        AddTriangle(b, corners[k], corners[(k + 1) % 4], apex, st);
    }
    OrientAway(b, first, base + out * (length * 0.2));
}

// Hairlines by angle (0 front, pi back).
float StandardHairline(float th, float front, float side, float back) {
    float a = std::fabs(th) / kPi;  // 0 front, 1 back
    if (a < 0.5f) return front + (side - front) * std::pow(a / 0.5f, 1.5f);
    return side + (back - side) * (a - 0.5f) / 0.5f;
}

// --- The five heads --------------------------------------------------------

// 116: long ponytail from the crown, side-swept fringe.
void PonytailHead(PartBuilder& b) {
    // Heart-shaped: high cheekbones over a narrow, pointed chin, a small nose;
    // long almond eyes swept up at the outer corners.
    BuildHeadBase(b, FaceStyle{.jaw = 0.94f, .nose = 0.88f, .cheeks = 1.12f, .eyeSize = 1.04f, .lips = 1.0f,
                               .browArch = 0.006f, .ears = true, .chin = 0.82f, .brow = 0.8f, .eyeSpread = 0.002f,
                               .eyeTilt = 8, .lidUpper = 23, .lidLower = -27, .almond = 9});
    auto thickness = [](float th, float y) { return 0.016f + 0.01f * Bump(y - 3.9f, 0.08f) + 0.004f * std::fabs(th) / kPi; };
    CapStyle cap{[](float th) {
                     float h = StandardHairline(th, 3.845f, 3.64f, 3.50f) - 0.02f * Bump(th - 0.35f, 0.25f);
                     return HairlineClearOfEars(th, h);
                 },
                 thickness, [](const Vec3&, float, float) { return JHead; }, 4};
    BuildCap(b, cap);
    // The tail arcs back off the crown and hangs well behind the neck and
    // shoulder blades; the arc stays on the head, only the hanging part swings.
    int tail = AddSoftJoint(b, "ponytail", JHead, Vec3{0, 3.78f, -0.32f});
    std::vector<Vec3> spine = {{0, 3.89f, -0.17f}, {0, 3.88f, -0.245f}, {0, 3.80f, -0.31f}, {0, 3.62f, -0.35f},
                               {0, 3.42f, -0.355f}, {0, 3.24f, -0.345f}, {0, 3.08f, -0.33f}};
    std::vector<float> radius = {0.045f, 0.048f, 0.055f, 0.052f, 0.044f, 0.032f, 0.016f};
    std::vector<int> joints = {JHead, JHead, JHead, JHead, JHead, tail, tail};
    BuildTail(b, spine, radius, joints, 6, kHairUv);
    AddLatticeFrame(b, tail, kHairLattice, {0, 0, -1});
    // The tie around the root of the tail.
    std::vector<Vec3> tieSpine = {{0, 3.905f, -0.205f}, {0, 3.895f, -0.245f}};
    BuildTail(b, tieSpine, {0.05f, 0.05f}, {JHead, JHead}, 6, kBandUv);
}

// 117: short bob with blunt bangs and an Alice band.
void BobHead(PartBuilder& b) {
    // Round and soft: a full jaw and a rounded chin, a button nose, full lips,
    // round, wide-open eyes set wide apart.
    BuildHeadBase(b, FaceStyle{.jaw = 1.1f, .nose = 0.78f, .cheeks = 1.0f, .eyeSize = 1.1f, .lips = 1.2f,
                               .browArch = -0.002f, .ears = false, .chin = 1.18f, .brow = 0.6f, .eyeSpread = 0.007f,
                               .eyeTilt = 0, .lidUpper = 31, .lidLower = -33, .almond = 2});
    int left = AddSoftJoint(b, "bobl", JHead, Vec3{0.2f, 3.6f, -0.02f});
    int right = AddSoftJoint(b, "bobr", JHead, Vec3{-0.2f, 3.6f, -0.02f});
    int back = AddSoftJoint(b, "bobb", JHead, Vec3{0, 3.6f, -0.22f});
    // Below the temples the sides and back bell out to a blunt edge that
    // stands well off the jaw and nape: it gives the cut its volume and
    // keeps the swinging lattices clear of the neck and shoulders.
    auto thickness = [](float th, float y) {
        float a = std::fabs(th) / kPi;
        float bell = std::pow(std::clamp((3.92f - y) / 0.34f, 0.0f, 1.0f), 0.7f);
        float sides = std::clamp((a - 0.18f) / 0.12f, 0.0f, 1.0f);
        return 0.02f + kBobFlare * bell * sides + 0.008f * Bump(y - 3.9f, 0.06f);
    };
    CapStyle cap{[](float th) {
                     float a = std::fabs(th) / kPi;
                     if (a < 0.22f) return 3.785f;  // bangs down to the brows
                     return kBobEdgeY - 0.03f * a;
                 },
                 thickness,
                 [=](const Vec3& p, float th, float y) {
                     // Only the belled lower rows swing; the front of the
                     // sides and everything over the skull stay on the head.
                     if (y > 3.82f || std::fabs(th) < 1.0f) return int(JHead);
                     if (std::fabs(th) > 2.2f) return back;
                     return p.x > 0 ? left : right;
                 },
                 4, 0.92f};
    BuildCap(b, cap);
    AddLatticeFrame(b, left, kHairLattice, {1, 0, 0});
    AddLatticeFrame(b, right, kHairLattice, {-1, 0, 0});
    AddLatticeFrame(b, back, kHairLattice, {0, 0, -1});
    // An Alice band: over the top from ear to ear, just behind the bangs.
    std::vector<std::pair<float, float>> alice;
    for (int i = 0; i <= 8; ++i) {
        float u = -1.0f + 2.0f * i / 8;
        float th = u * 1.45f;
        alice.push_back({th, 3.965f - 0.24f * u * u});
    }
    BuildBand(b, alice, 0.03f, 0.006f, thickness, false);
}

// 118: long loose hair down the back, a circlet on the brow.
void LongHairHead(PartBuilder& b) {
    // A long oval: a straight, longer nose, defined cheekbones, full lips,
    // close-set eyes under heavy lids, the outer corners a little down.
    BuildHeadBase(b, FaceStyle{.jaw = 1.0f, .nose = 1.18f, .cheeks = 1.08f, .eyeSize = 0.98f, .lips = 1.2f,
                               .browArch = 0.008f, .ears = false, .chin = 0.95f, .brow = 1.0f, .eyeSpread = -0.006f,
                               .eyeTilt = -4, .lidUpper = 17, .lidLower = -27, .almond = 6});
    auto thickness = [](float th, float y) { return 0.022f + 0.008f * Bump(y - 3.92f, 0.08f) + 0.004f * std::fabs(th) / kPi; };
    CapStyle cap{[](float th) { return StandardHairline(th, 3.855f, 3.66f, 3.52f); }, thickness,
                 [](const Vec3&, float, float) { return JHead; }, 3};
    BuildCap(b, cap);

    // The curtain: a slab of hair from behind the crown to below the shoulder blades.
    int joints[3] = {AddSoftJoint(b, "hairl", JHead, Vec3{0.13f, 3.55f, -0.22f}),
                     AddSoftJoint(b, "hairc", JHead, Vec3{0, 3.55f, -0.24f}),
                     AddSoftJoint(b, "hairr", JHead, Vec3{-0.13f, 3.55f, -0.22f})};
    constexpr int kCols = 7, kRows = 6;
    const float rowY[kRows] = {3.80f, 3.66f, 3.50f, 3.30f, 3.08f, 2.88f};
    UseGroup(b, "hair", 4);
    std::vector<std::vector<int>> outer(kRows), inner(kRows);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            float u = -1.0f + 2.0f * c / (kCols - 1);  // -1 her left .. 1 her right
            float th = (kPi - 1.35f * std::fabs(u)) * (u < 0 ? 1 : -1);
            if (u == 0) th = kPi;
            float y = rowY[r];
            Vec3 top = HairPoint(th, std::max(y, 3.70f), thickness(th, y) + 0.004f);
            float drop = std::clamp((3.70f - y) / 0.8f, 0.0f, 1.0f);
            // It falls well behind the back, so its lattices start clear of
            // the spine and neck colliders.
            Vec3 fall{-u * (0.20f + 0.04f * drop), y, -0.32f - 0.02f * drop + 0.03f * u * u};
            float blend = std::clamp((3.72f - y) / 0.3f, 0.0f, 1.0f);
            Vec3 p = top + (fall - top) * blend;
            p.y = y;
            // Only the ends swing; the rows over the head and down the back stay on it.
            int joint = y > 3.20f ? int(JHead) : joints[u < -0.4f ? 0 : (u > 0.4f ? 2 : 1)];
            float thickHere = 0.035f * (1.0f - 0.5f * drop);
            Vec3 in = Normalise(Vec3{p.x * 0.6f, 0, p.z - kHeadCentre.z});
            outer[r].push_back(AddVertex(b, p, joint));
            inner[r].push_back(AddVertex(b, p - in * thickHere + Vec3{0, 0.01f, 0}, joint));
        }
    // Each row is one loop around the slab's cross-section (outer surface
    // left to right, inner right to left), so the rows bridge as rings.
    std::vector<Ring> loops;
    for (int r = 0; r < kRows; ++r) {
        Ring loop;
        for (int c = 0; c < kCols; ++c) loop.points.push_back(outer[r][c]);
        for (int c = kCols - 1; c >= 0; --c) loop.points.push_back(inner[r][c]);
        loop.centre = (b.vertices[outer[r][kCols / 2]].position + b.vertices[inner[r][kCols / 2]].position) * 0.5;
        loops.push_back(loop);
    }
    for (int r = 0; r + 1 < kRows; ++r)
        Bridge(b, loops[r], loops[r + 1], kHairUv, float(r) / (kRows - 1), float(r + 1) / (kRows - 1));
    Vec3 tipCentre = loops.back().centre - Vec3{0, 0.03f, 0};
    Cap(b, loops.back(), AddVertex(b, tipCentre, joints[1]), kHairUv, 0.95f, 1.0f);
    Cap(b, loops.front(), AddVertex(b, loops.front().centre + Vec3{0, 0.02f, 0}, JHead), kHairUv, 0.0f, 0.02f);
    // The side lattices widen inwards, so that lying on her side the one
    // underneath ends where the hair does instead of in the floor.
    AddLatticeFrame(b, joints[0], kHairLattice, {-1, 0, -1});
    AddLatticeFrame(b, joints[1], kHairLattice, {0, 0, -1});
    AddLatticeFrame(b, joints[2], kHairLattice, {1, 0, -1});

    std::vector<std::pair<float, float>> circlet;
    for (int i = 0; i < kHeadPoints; ++i) {
        float th = HeadAngle(i);
        circlet.push_back({th, 3.86f - 0.05f * std::fabs(th) / kPi});
    }
    BuildBand(b, circlet, 0.022f, 0.004f, thickness, true);
}

// 119: twin buns with short tails and ribbons.
void BunsHead(PartBuilder& b) {
    // Small and young: big, round, bright eyes turned up a little, a short
    // nose, a little chin, a smooth brow.
    BuildHeadBase(b, FaceStyle{.jaw = 0.95f, .nose = 0.72f, .cheeks = 0.96f, .eyeSize = 1.14f, .lips = 0.95f,
                               .browArch = 0.004f, .ears = true, .chin = 0.9f, .brow = 0.55f, .eyeSpread = 0.003f,
                               .eyeTilt = 4, .lidUpper = 33, .lidLower = -31, .almond = 4});
    auto thickness = [](float th, float y) { return 0.014f + 0.006f * Bump(y - 3.9f, 0.08f) + 0.0f * th; };
    CapStyle cap{[](float th) { return HairlineClearOfEars(th, StandardHairline(th, 3.85f, 3.64f, 3.52f)); }, thickness,
                 [](const Vec3&, float, float) { return JHead; }, 3};
    BuildCap(b, cap);
    for (int side = 0; side < 2; ++side) {
        float m = side == 0 ? 1.0f : -1.0f;
        Vec3 c{m * 0.125f, 3.93f, -0.07f};
        BuildBun(b, c, 0.075f, JHead);
        int tail = AddSoftJoint(b, side == 0 ? "tail_l" : "tail_r", JHead, c + Vec3{m * 0.06f, -0.08f, -0.12f});
        // The tails curl out and back from the buns and hang clear of the
        // neck; the curl stays on the head, only the hanging part swings.
        std::vector<Vec3> spine = {c + Vec3{m * 0.01f, -0.02f, -0.05f}, c + Vec3{m * 0.06f, -0.08f, -0.12f},
                                   c + Vec3{m * 0.11f, -0.20f, -0.18f}, c + Vec3{m * 0.13f, -0.33f, -0.19f},
                                   c + Vec3{m * 0.13f, -0.43f, -0.17f}};
        BuildTail(b, spine, {0.03f, 0.032f, 0.03f, 0.022f, 0.01f}, {JHead, JHead, JHead, tail, tail}, 5, kHairUv);
        AddLatticeFrame(b, tail, kHairLattice, {m, 0, -1});
        std::vector<Vec3> ribbon = {c + Vec3{0, -0.055f, 0}, c + Vec3{0, -0.075f, 0}};
        BuildTail(b, ribbon, {0.07f, 0.066f}, {JHead, JHead}, 7, kBandUv);
    }
}

// 120: cropped spiky cut with a bandana.
void SpikyHead(PartBuilder& b) {
    // Strong and square: a broad jaw and chin, a heavy brow, a bold nose,
    // narrow, level, deep-set eyes.
    BuildHeadBase(b, FaceStyle{.jaw = 1.1f, .nose = 1.28f, .cheeks = 1.1f, .eyeSize = 0.9f, .lips = 0.88f,
                               .browArch = -0.004f, .ears = true, .chin = 1.22f, .brow = 1.7f, .eyeSpread = -0.003f,
                               .eyeTilt = 1, .lidUpper = 15, .lidLower = -22, .almond = 11});
    auto thickness = [](float, float y) { return 0.018f + 0.008f * Bump(y - 3.92f, 0.06f); };
    CapStyle cap{[](float th) { return HairlineClearOfEars(th, StandardHairline(th, 3.86f, 3.66f, 3.54f)); }, thickness,
                 [](const Vec3&, float, float) { return JHead; }, 3};
    BuildCap(b, cap);
    int fringe = AddSoftJoint(b, "fringe", JHead, Vec3{0, 3.93f, 0.12f});
    // Spikes swept up and back; the front ones on the fringe joint.
    struct Spike { float th, y, length; };
    const Spike spikes[] = {{0.0f, 3.90f, 0.09f},   {0.45f, 3.89f, 0.08f},  {-0.45f, 3.89f, 0.08f}, {0.25f, 3.96f, 0.10f},
                            {-0.25f, 3.96f, 0.10f}, {1.0f, 3.88f, 0.08f},   {-1.0f, 3.88f, 0.08f},  {1.5f, 3.84f, 0.07f},
                            {-1.5f, 3.84f, 0.07f},  {2.1f, 3.86f, 0.08f},   {-2.1f, 3.86f, 0.08f},  {2.7f, 3.84f, 0.08f},
                            {-2.7f, 3.84f, 0.08f},  {3.1f, 3.90f, 0.09f},   {0.8f, 3.96f, 0.09f},   {-0.8f, 3.96f, 0.09f},
                            {1.8f, 3.95f, 0.09f},   {-1.8f, 3.95f, 0.09f},  {2.6f, 3.95f, 0.08f}};
    for (const Spike& s : spikes) {
        int joint = std::fabs(s.th) < 0.5f && s.y < 3.93f ? fringe : JHead;
        Vec3 lean{0, 0.9f, -0.6f};
        BuildSpike(b, s.th, s.y, thickness(s.th, s.y), lean, s.length, 0.034f, joint);
    }
    AddLatticeFrame(b, fringe, kHairLattice, {0, 0, -1});
    std::vector<std::pair<float, float>> bandana;
    for (int i = 0; i < kHeadPoints; ++i) {
        float th = HeadAngle(i);
        bandana.push_back({th, 3.835f - 0.09f * std::fabs(th) / kPi});
    }
    BuildBand(b, bandana, 0.045f, 0.004f, thickness, true);
}

}  // namespace

Ms3dFile BuildHeadModel(int index) {
    PartBuilder b;
    switch (index) {
        case 0: PonytailHead(b); break;
        case 1: BobHead(b); break;
        case 2: LongHairHead(b); break;
        case 3: BunsHead(b); break;
        default: SpikyHead(b); break;
    }
    return FinishPart(b);
}
