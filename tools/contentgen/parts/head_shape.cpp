#include "parts/head_shape.h"

#include <algorithm>
#include <cmath>

#include "parts/body.h"
#include "rig/rig.h"

const Vec3 kHeadCentre{0, 3.74f, -0.01f};
const UvRect kHairUv{0.0f, 0.0f, 0.5f, 0.625f};
const UvRect kFaceUv{0.5f, 0.0f, 1.0f, 0.625f};
const UvRect kBandUv{0.0f, 0.64f, 1.0f, 0.73f};
const UvRect kLashUv{0.02f, 0.76f, 0.48f, 0.86f};
const UvRect kBrowUv{0.52f, 0.76f, 0.98f, 0.86f};

namespace {

constexpr float kPi = 3.14159265f;
FaceStyle gStyle;

const Profile kSlices[] = {
    {3.435f, 0.107f, 0.120f, 0.110f, 2.0f}, {3.468f, 0.127f, 0.152f, 0.115f, 1.8f},
    {3.505f, 0.126f, 0.170f, 0.122f, 1.9f}, {3.545f, 0.140f, 0.178f, 0.145f, 2.1f},
    {3.580f, 0.148f, 0.183f, 0.165f, 2.3f}, {3.625f, 0.155f, 0.186f, 0.178f, 2.5f},
    {3.660f, 0.161f, 0.188f, 0.186f, 2.6f}, {3.695f, 0.164f, 0.187f, 0.192f, 2.7f},
    {3.725f, 0.166f, 0.186f, 0.196f, 2.7f}, {3.760f, 0.167f, 0.186f, 0.198f, 2.6f},
    {3.840f, 0.158f, 0.171f, 0.193f, 2.3f},
    {3.935f, 0.118f, 0.122f, 0.150f, 2.1f}, {3.975f, 0.070f, 0.072f, 0.095f, 2.0f},
};

// The lowest slice rides on the neck; above this height the chin and the
// lower lip go with the jaw and the rest with the head.
constexpr float kJawBottomY = 3.46f;

float SignedPow(float v, float e) { return v < 0 ? -std::pow(-v, e) : std::pow(v, e); }
float Bump(float d, float width) { return std::exp(-(d * d) / (width * width)); }

// How much wider (or narrower) than the slice table this head is at height y.
float WidthScale(float y) {
    float scale = 1.0f;
    if (y < 3.62f) scale = 1.0f + (gStyle.jaw - 1.0f) * std::min(1.0f, (3.62f - y) / 0.1f);
    // The chin widens (or narrows) the lowest slices most, squaring the jaw line.
    if (y < 3.57f) scale *= 1.0f + (gStyle.chin - 1.0f) * std::min(1.0f, (3.57f - y) / 0.09f);
    if (std::fabs(y - 3.68f) < 0.06f) scale *= 1.0f + (gStyle.cheeks - 1.0f) * Bump(y - 3.68f, 0.03f);
    return scale;
}

// The front of the head at (x, y) before the features are carved into it.
float PlainFrontZ(float x, float y) {
    Profile s = ProfileAt(kSlices, y);
    float across = std::min(1.0f, std::fabs(x) / (s.halfWidth * WidthScale(y)));
    return kHeadCentre.z + s.front * std::pow(1.0f - std::pow(across, s.exponent), 1.0f / s.exponent);
}

// The centre of an eyeball (side 0 her left, at +x). The lids turn about the
// x axis through the rig's eye joint, so an eye may move sideways freely;
// it keeps its depth under the skin, which moves it back a little from the
// joint as the face curves away, too little for the lids to part from it.
Vec3 EyeCentre(int side) {
    const Vec3 joint = kRig[JEyeL].position;
    float x = joint.x + gStyle.eyeSpread;
    float back = PlainFrontZ(x, joint.y) - PlainFrontZ(joint.x, joint.y);
    return Vec3{side == 0 ? x : -x, joint.y, joint.z + back};
}


// Face features as offsets along z (front) of the plain slice.
float FaceRelief(float x, float y) {
    float ax = std::fabs(x);
    const Vec3 eye = EyeCentre(0);
    float eyeX = eye.x, eyeY = eye.y;
    float relief = 0;
    // Eye sockets, deep enough for the eyeballs to show; below the eye the
    // cheek rises sooner, up over the lower lid's shell.
    relief -= 0.026f * gStyle.eyeSize * Bump(ax - eyeX, 0.034f) * Bump(y - eyeY, y < eyeY ? 0.016f : 0.028f);
    // Brow ridge and the bridge of the nose.
    relief += 0.006f * gStyle.brow * Bump(ax - eyeX, 0.05f) * Bump(y - (eyeY + 0.045f), 0.02f);
    // Nose: a narrow bridge from between the brows growing to the tip,
    // which turns under quickly to the base; the wings of the nostrils
    // beside the tip.
    constexpr float kNoseTop = 3.75f, kNoseTip = 3.66f, kNoseBase = 3.625f;
    if (y > kNoseBase && y < kNoseTop) {
        float along = std::min(1.0f, (kNoseTop - y) / (kNoseTop - kNoseTip));
        float height = (0.008f + 0.032f * std::pow(along, 1.4f)) * gStyle.nose;
        if (y < kNoseTip) height *= std::pow((y - kNoseBase) / (kNoseTip - kNoseBase), 0.6f);
        relief += height * Bump(x, 0.010f + 0.010f * along);
    }
    relief += 0.010f * gStyle.nose * Bump(ax - 0.022f, 0.012f) * Bump(y - 3.645f, 0.012f);
    // Cheekbones, and the soft hollow under them that shapes the jaw line.
    relief += 0.006f * gStyle.cheeks * Bump(ax - 0.11f, 0.03f) * Bump(y - 3.672f, 0.026f);
    relief -= 0.003f * Bump(ax - 0.125f, 0.025f) * Bump(y - 3.60f, 0.02f);
    // Mouth: a slight inset between the lips so the teeth sit behind them.
    relief -= 0.014f * Bump(x, 0.035f) * Bump(y - 3.578f, 0.012f);
    // Chin.
    relief += 0.010f * gStyle.chin * Bump(x, 0.036f * gStyle.chin) * Bump(y - 3.505f, 0.018f);
    return relief;
}

}  // namespace

float HeadAngle(int k) {
    float x = -1.0f + 2.0f * float(k) / kHeadPoints;  // point 0 at the back
    // Denser over the face, where the features need the points; the back is
    // under the hair.
    return kPi * SignedPow(x, 1.55f);
}

Vec3 HeadPoint(float theta, float y) {
    Profile s = ProfileAt(kSlices, y);
    float widthScale = WidthScale(y);
    float sx = SignedPow(std::sin(theta), 2 / s.exponent), sz = SignedPow(std::cos(theta), 2 / s.exponent);
    float x = s.halfWidth * widthScale * sx;
    float z = kHeadCentre.z + (sz >= 0 ? s.front * sz : s.back * sz);
    if (sz > 0) z += FaceRelief(x, y) * std::min(1.0f, sz * 1.5f);
    return {x, y, z};
}

Vec3 HeadOutward(float theta, float y) {
    Vec3 p = HeadPoint(theta, y);
    Vec3 d = p - Vec3{kHeadCentre.x, std::min(y, kHeadCentre.y + 0.02f), kHeadCentre.z};
    if (y > 3.85f) d.y += (y - 3.85f) * 2.0f;
    return Normalise(d);
}

float FaceMapU(float x) {
    // The face image is painted for eyes on the rig's eye joints. This
    // head's eyes sit their own distance out, so the band from the nose to
    // the eyes is stretched (or squeezed) onto the painted one and the cheeks
    // beyond give the difference back by the edge of the image: the make-up
    // stays round the eyes.
    const float painted = kRig[JEyeL].position.x, eye = EyeCentre(0).x, shift = painted - eye;
    constexpr float kHeld = 0.05f, kEdge = 0.18f;
    float ax = std::fabs(x), mapped;
    if (ax <= eye)
        mapped = ax * painted / eye;
    else if (ax <= eye + kHeld)
        mapped = ax + shift;
    else
        mapped = ax + shift * std::max(0.0f, (kEdge - ax) / (kEdge - eye - kHeld));
    return std::clamp(0.5f + std::copysign(mapped, x) / (2 * kEdge), 0.0f, 1.0f);
}
float FaceMapV(float y) { return std::clamp((3.88f - y) / 0.44f, 0.0f, 1.0f); }

float HairlineClearOfEars(float theta, float hairline) {
    return hairline + std::max(0.0f, 3.745f - hairline) * Bump(std::fabs(theta) - kEarTheta, 0.3f);
}

float FaceZ(float x, float y) {
    // x grows with theta on the front quarter: bisect.
    float lo = 0, hi = kPi / 2;
    for (int i = 0; i < 30; ++i) {
        float mid = (lo + hi) / 2;
        (HeadPoint(mid, y).x < std::fabs(x) ? lo : hi) = mid;
    }
    return HeadPoint(lo, y).z;
}

namespace {

int FaceJoint(const Vec3& p) {
    // The chin and lower lip move with the jaw.
    if (p.y < 3.565f && p.z > 0.06f && p.y > kJawBottomY) return JJaw;
    return JHead;
}

void BuildSkull(PartBuilder& b) {
    UseGroup(b, "face", 0);
    const UvRect skin{0.1f, 0.1f, 0.9f, 0.9f};
    // Neck: the seam ring, then up to the jaw.
    std::vector<Vec3> seam = NeckSeam();
    Vec3 c0{0, kNeckSeamY, -0.005f};
    Ring n0 = AddRing(b, seam, c0, JSpine5);
    std::vector<Vec3> mid;
    // The neck narrows a little from the trapezius and leans forward into
    // the head, as a neck does, instead of standing straight up like a post.
    constexpr float kMidY = 3.38f, kLean = 0.008f;
    for (const Vec3& p : seam) mid.push_back(Vec3{p.x * 0.94f, kMidY, p.z * 0.95f + kLean});
    Ring n1 = AddRing(b, mid, Vec3{0, kMidY, kLean - 0.005f}, JNeck);
    Bridge(b, n0, n1, skin, 0, 0.1f);

    // Skull slices; the first joins the neck ring unevenly (12 to 22 points).
    std::vector<Ring> rings;
    for (const Profile& s : kSlices) {
        // Every hair cap closes over the crown, so the skull stops above the
        // highest hairline and spends no triangles under the hair.
        if (s.y > kSkullTopY) break;
        std::vector<Vec3> pts;
        for (int k = 0; k < kHeadPoints; ++k) pts.push_back(HeadPoint(HeadAngle(k), s.y));
        Ring r;
        r.centre = Vec3{0, s.y, kHeadCentre.z};
        for (const Vec3& p : pts) r.points.push_back(AddVertex(b, p, s.y < kJawBottomY ? JNeck : FaceJoint(p)));
        rings.push_back(r);
    }
    // Neck (12, starting at the front) to the first slice (22, starting at
    // the back): walk both by angle.
    size_t transitionFirst = b.triangles.size();
    {
        const Ring& a = n1;
        const Ring& c = rings[0];
        auto angleOf = [&](int id, const Vec3& centre) {
            Vec3 d = b.vertices[id].position - centre;
            float t = std::atan2(d.x, d.z);  // -pi..pi, 0 at the front
            return t < -kPi + 1e-4f ? t + 2 * kPi : t;
        };
        // Order both rings by angle from -pi.
        std::vector<std::pair<float, int>> pa, pc;
        for (int id : a.points) pa.push_back({angleOf(id, a.centre), id});
        for (int id : c.points) pc.push_back({angleOf(id, c.centre), id});
        std::sort(pa.begin(), pa.end());
        std::sort(pc.begin(), pc.end());
        size_t i = 0, j = 0, na = pa.size(), nc = pc.size();
        float ta = 0.1f, tc = 0.15f;
        while (i < na || j < nc) {
            int A = pa[i % na].second, C = pc[j % nc].second;
            float nextA = i < na ? pa[(i + 1) % na].first + (i + 1 >= na ? 2 * kPi : 0) : 1e9f;
            float nextC = j < nc ? pc[(j + 1) % nc].first + (j + 1 >= nc ? 2 * kPi : 0) : 1e9f;
            bool stepA = i < na && (j >= nc || nextA <= nextC);
            int D = stepA ? pa[(i + 1) % na].second : pc[(j + 1) % nc].second;
            float sA = skin.U(float(i) / na), sC = skin.U(float(j) / nc);
            // Outward winding: the lower ring (neck) then the upper one, turning with the angle.
            if (stepA) {
                float st[6] = {sA, skin.V(ta), skin.U(float(i + 1) / na), skin.V(ta), sC, skin.V(tc)};
                AddTriangle(b, A, D, C, st);
                ++i;
            } else {
                float st[6] = {sA, skin.V(ta), skin.U(float(j + 1) / nc), skin.V(tc), sC, skin.V(tc)};
                AddTriangle(b, A, D, C, st);
                ++j;
            }
        }
    }
    OrientAway(b, transitionFirst, Vec3{0, 3.42f, -0.01f});
    for (size_t i = 0; i + 1 < rings.size(); ++i) Bridge(b, rings[i], rings[i + 1], skin, 0.15f + 0.05f * i, 0.2f + 0.05f * i);
}

// A patch of a sphere around `centre`: columns over azimuth (about y, 0 =
// front), rows over elevation; each row band may use its own material.
struct SpherePatch {
    float radius;
    float azimuth0, azimuth1;
    std::vector<float> elevations;  // degrees, in order
    std::vector<int> rowMaterials;  // one per band
    std::vector<UvRect> rowUv;      // one per band
    int columns;
    int joint;
    // The lids' shape: the whole patch turned about the forward axis through
    // the centre (degrees, +x towards +y), and one row (the open edge) moved
    // up or down by `edgeCorner` degrees at the corners of the eye, by none
    // over its middle.
    float roll = 0;
    int edgeRow = -1;
    float edgeCorner = 0;
};

// Azimuth (degrees from the front) where a lid's edge reaches the corner of the eye.
constexpr float kEyeCornerAzimuth = 65;

void BuildSpherePatch(PartBuilder& b, const Vec3& centre, const SpherePatch& p, const std::string& name) {
    size_t first = b.triangles.size();
    std::vector<std::vector<int>> grid;
    const float cr = std::cos(p.roll * kPi / 180), sr = std::sin(p.roll * kPi / 180);
    for (size_t r = 0; r < p.elevations.size(); ++r) {
        std::vector<int> row;
        for (int c = 0; c <= p.columns; ++c) {
            float azDegrees = p.azimuth0 + (p.azimuth1 - p.azimuth0) * c / p.columns;
            float corner = std::min(1.0f, std::fabs(azDegrees) / kEyeCornerAzimuth);
            float elDegrees = p.elevations[r] + (int(r) == p.edgeRow ? p.edgeCorner * corner * corner : 0.0f);
            float az = azDegrees * kPi / 180, el = elDegrees * kPi / 180;
            Vec3 d{std::cos(el) * std::sin(az), std::sin(el), std::cos(el) * std::cos(az)};
            d = Vec3{d.x * cr - d.y * sr, d.x * sr + d.y * cr, d.z};
            row.push_back(AddVertex(b, centre + d * p.radius, p.joint));
        }
        grid.push_back(row);
    }
    for (size_t r = 0; r + 1 < grid.size(); ++r) {
        UseGroup(b, r < p.rowMaterials.size() && p.rowMaterials[r] == 0 ? "face" : name, p.rowMaterials[r]);
        const UvRect& uv = p.rowUv[r];
        for (int c = 0; c < p.columns; ++c) {
            float s0 = uv.U(float(c) / p.columns), s1 = uv.U(float(c + 1) / p.columns);
            // Rows go up in elevation; the texture's t runs down, so the
            // lower row takes the larger t.
            float tLow = uv.V(1), tHigh = uv.V(0);
            int A = grid[r][c], B = grid[r][c + 1], C = grid[r + 1][c + 1], D = grid[r + 1][c];
            float st1[6] = {s0, tLow, s1, tLow, s1, tHigh};
            float st2[6] = {s0, tLow, s1, tHigh, s0, tHigh};
            AddTriangle(b, A, B, C, st1);
            AddTriangle(b, A, C, D, st2);
        }
    }
    OrientAway(b, first, centre);
}

void BuildEyes(PartBuilder& b) {
    const UvRect skin{0.1f, 0.1f, 0.9f, 0.9f};
    for (int side = 0; side < 2; ++side) {
        int eye = side == 0 ? JEyeL : JEyeR, lidTop = eye + 1, lidBottom = eye + 2;
        Vec3 c = EyeCentre(side);
        float r = 0.027f * gStyle.eyeSize;

        // Eyeball: the front cap, projected front-on into the eye image. It
        // ends where the lids and the socket's skin hide the rest of the
        // ball in every blink and from every side.
        UseGroup(b, "eyes", 1);
        size_t eyeballFirst = b.triangles.size();
        const float kRings[] = {0, 30, 64};
        constexpr int kAround = 8;
        std::vector<std::vector<int>> rows;
        std::vector<std::vector<Vec3>> rowPts;
        for (float polar : kRings) {
            std::vector<int> row;
            std::vector<Vec3> pts;
            int n = polar == 0 ? 1 : kAround;
            for (int k = 0; k < n; ++k) {
                float a = 2 * kPi * k / kAround, pr = polar * kPi / 180;
                Vec3 d{std::sin(pr) * std::cos(a), std::sin(pr) * std::sin(a), std::cos(pr)};
                pts.push_back(c + d * r);
                row.push_back(AddVertex(b, c + d * r, eye));
            }
            rows.push_back(row);
            rowPts.push_back(pts);
        }
        auto uvOf = [&](const Vec3& p, float* st) {
            st[0] = 0.5f + (p.x - c.x) / (2.15f * r);
            st[1] = 0.5f - (p.y - c.y) / (2.15f * r);
        };
        for (size_t ri = 0; ri + 1 < rows.size(); ++ri)
            for (int k = 0; k < kAround; ++k) {
                int k1 = (k + 1) % kAround;
                int A = rows[ri][ri == 0 ? 0 : k], B = rows[ri][ri == 0 ? 0 : k1];
                int C = rows[ri + 1][k1], D = rows[ri + 1][k];
                // Winding: outward is away from c (front pole first).
                float st[6];
                uvOf(b.vertices[A].position, st), uvOf(b.vertices[D].position, st + 2), uvOf(b.vertices[C].position, st + 4);
                AddTriangle(b, A, D, C, st);
                if (ri > 0) {
                    float st2[6];
                    uvOf(b.vertices[A].position, st2), uvOf(b.vertices[C].position, st2 + 2), uvOf(b.vertices[B].position, st2 + 4);
                    AddTriangle(b, A, C, B, st2);
                }
            }

        OrientAway(b, eyeballFirst, c);

        // Lids: shells a little larger than the eyeball, their open edges
        // shaped and tilted as the face style asks. Blinking turns the upper
        // lid down by up to 45 degrees and the lower one up by 45, so edges
        // less than 90 degrees apart meet and overlap.
        float mirror = side == 0 ? 1.0f : -1.0f;
        float tilt = gStyle.eyeTilt * mirror;  // the outer corner is at +x on her left eye
        SpherePatch upper{r * 1.12f, -80 * mirror, 85 * mirror, {gStyle.lidUpper, 46, 85, 130}, {4, 0, 0},
                          {kLashUv, skin, skin}, 5, lidTop, tilt, 0, -gStyle.almond};
        SpherePatch lower{r * 1.09f, -80 * mirror, 85 * mirror, {-120, -70, gStyle.lidLower}, {0, 0}, {skin, skin}, 5,
                          lidBottom, tilt, 2, gStyle.almond};
        BuildSpherePatch(b, c, upper, "makeup");
        BuildSpherePatch(b, c, lower, "makeup");
    }
}

// Brows with shape: full and a little squared at the inner end, rising to
// an arch two thirds along, then a tail that thins towards the temple.
void BuildBrows(PartBuilder& b) {
    UseGroup(b, "makeup", 4);
    constexpr int kSteps = 5;
    const float eyeY = kRig[JEyeL].position.y;
    for (int side = 0; side < 2; ++side) {
        float m = side == 0 ? 1.0f : -1.0f;
        std::vector<int> top, bottom;
        for (int i = 0; i <= kSteps; ++i) {
            float u = float(i) / kSteps;
            // Over the eye: the inner ends keep to the bridge of the nose.
            float x = m * (0.024f + 0.094f * u + gStyle.eyeSpread * (0.4f + 0.6f * u));
            float rise = u < 0.65f ? std::sin(u / 0.65f * kPi / 2) : 1.0f - 1.6f * (u - 0.65f);
            float y = eyeY + 0.040f + (0.016f + gStyle.browArch) * rise;
            float thick = u < 0.2f ? 0.0135f : 0.0135f - 0.010f * std::pow((u - 0.2f) / 0.8f, 1.3f);
            float yTop = y + thick * 0.6f, yBottom = y - thick * 0.4f;
            top.push_back(AddVertex(b, Vec3{x, yTop, FaceZ(x, yTop) + 0.004f}, JHead));
            bottom.push_back(AddVertex(b, Vec3{x, yBottom, FaceZ(x, yBottom) + 0.004f}, JHead));
        }
        for (int i = 0; i < kSteps; ++i) {
            float s0 = kBrowUv.U(float(i) / kSteps), s1 = kBrowUv.U(float(i + 1) / kSteps);
            float t0 = kBrowUv.V(0), t1 = kBrowUv.V(1);
            float st1[6] = {s0, t1, s1, t1, s1, t0};
            float st2[6] = {s0, t1, s1, t0, s0, t0};
            // Winding is settled by the caller's OrientAway.
            AddTriangle(b, bottom[i], bottom[i + 1], top[i + 1], st1);
            AddTriangle(b, bottom[i], top[i + 1], top[i], st2);
        }
    }
}

// Ears: a shell on each side of the head, its rim flaring back from where
// it joins the skull, the bowl facing out and forwards; the back of the
// shell closes onto the head.
void BuildEars(PartBuilder& b) {
    UseGroup(b, "face", 0);
    const UvRect skin{0.1f, 0.1f, 0.9f, 0.9f};
    // Outline in (back, up, out) from the front edge where the ear joins.
    const float kOutline[][3] = {{0.004f, 0.046f, 0.010f}, {0.026f, 0.044f, 0.020f}, {0.040f, 0.016f, 0.024f},
                                 {0.034f, -0.020f, 0.018f}, {0.014f, -0.046f, 0.010f}, {0.000f, -0.022f, 0.002f},
                                 {0.000f, 0.014f, 0.002f}};
    constexpr int kRim = int(std::size(kOutline));
    for (int side = 0; side < 2; ++side) {
        float theta = side == 0 ? kEarTheta : -kEarTheta;
        const float y = 3.672f;
        Vec3 base = HeadPoint(theta, y);
        Vec3 out = HeadOutward(theta, y);
        out.y = 0;
        out = Normalise(out);
        Vec3 up{0, 1, 0};
        Vec3 back = Normalise(Cross(up, out) * (side == 0 ? 1.0 : -1.0));
        if (back.z > 0) back = back * -1.0;
        auto at = [&](float bk, float u, float o) { return base + back * bk + up * u + out * o; };
        std::vector<int> rim;
        for (const auto& p : kOutline) rim.push_back(AddVertex(b, at(p[0], p[1], p[2]), JHead));
        int bowl = AddVertex(b, at(0.017f, 0.0f, 0.004f), JHead);
        int root = AddVertex(b, at(0.016f, 0.0f, -0.012f), JHead);
        Vec3 front = b.vertices[bowl].position + out * 0.05;
        Vec3 behind = b.vertices[bowl].position - out * 0.05;
        size_t first = b.triangles.size();
        for (int k = 0; k < kRim; ++k) {
            int a = rim[k], c = rim[(k + 1) % kRim];
            float s0 = skin.U(float(k) / kRim), s1 = skin.U(float(k + 1) / kRim);
            float st[6] = {s0, skin.V(0.2f), s1, skin.V(0.2f), (s0 + s1) / 2, skin.V(0.5f)};
            AddTriangle(b, a, c, bowl, st);
        }
        OrientAway(b, first, behind);
        first = b.triangles.size();
        for (int k = 0; k < kRim; ++k) {
            int a = rim[k], c = rim[(k + 1) % kRim];
            float s0 = skin.U(float(k) / kRim), s1 = skin.U(float(k + 1) / kRim);
            float st[6] = {s0, skin.V(0.6f), s1, skin.V(0.6f), (s0 + s1) / 2, skin.V(0.8f)};
            AddTriangle(b, a, c, root, st);
        }
        OrientAway(b, first, front);
    }
}

// The front of the face takes the pack image instead of the plain skin:
// every skin triangle of the skull and lids in front of the ears is mapped
// straight on into the face region, where the pack paints its make-up and
// the shading of the features in its skin tone.
void MapFaceToPackImage(PartBuilder& b) {
    UseGroup(b, "facepaint", 4);
    int paint = b.currentGroup;
    UseGroup(b, "face", 0);
    int skinGroup = b.currentGroup;
    auto inFace = [&](const Vec3& p) {
        float theta = std::atan2(p.x, p.z - kHeadCentre.z);
        return std::fabs(theta) < 1.15f && p.y > kJawBottomY && p.y < 3.87f;
    };
    for (PartTriangle& t : b.triangles) {
        if (t.group != skinGroup) continue;
        bool all = true;
        for (int c = 0; c < 3; ++c) all = all && inFace(b.vertices[t.v[c]].position);
        if (!all) continue;
        t.group = paint;
        for (int c = 0; c < 3; ++c) {
            const Vec3& p = b.vertices[t.v[c]].position;
            t.s[c] = kFaceUv.U(FaceMapU(p.x));
            t.t[c] = kFaceUv.V(FaceMapV(p.y));
        }
    }
}

// Lips: an upper and a lower pad on the face (the lower one on the jaw),
// the lip image mapped straight across; teeth behind them.
void BuildMouth(PartBuilder& b) {
    constexpr int kColumns = 6;
    const float mouthY = 3.578f, halfWidth = 0.040f;
    const float rows[] = {mouthY + 0.019f, mouthY + 0.008f, mouthY, mouthY - 0.011f, mouthY - 0.022f};
    const float rowT[] = {0.02f, 0.30f, 0.5f, 0.72f, 0.98f};
    UseGroup(b, "lips", 2);
    std::vector<std::vector<int>> grid;
    for (int r = 0; r < 5; ++r) {
        std::vector<int> row;
        for (int c = 0; c <= kColumns; ++c) {
            float u = -1.0f + 2.0f * c / kColumns;
            float x = u * halfWidth * (r == 2 ? 1.0f : (r == 1 || r == 3 ? 0.92f : 0.7f));
            float fullness = (r == 1 || r == 3 ? 0.009f : (r == 2 ? 0.004f : 0.001f)) * gStyle.lips;
            float y = rows[r] + (r == 0 ? 0.003f * Bump(std::fabs(u) - 0.3f, 0.2f) : 0);  // cupid's bow
            float z = FaceZ(x, y) + 0.012f * (1 - u * u) * 0 + fullness * (1.0f - 0.6f * u * u) + 0.003f;
            row.push_back(AddVertex(b, Vec3{x, y, z}, r >= 3 ? JJaw : JHead));
        }
        grid.push_back(row);
    }
    for (int r = 0; r + 1 < 5; ++r)
        for (int c = 0; c < kColumns; ++c) {
            float s0 = float(c) / kColumns, s1 = float(c + 1) / kColumns;
            int A = grid[r + 1][c], B = grid[r + 1][c + 1], C = grid[r][c + 1], D = grid[r][c];
            float st1[6] = {s0, rowT[r + 1], s1, rowT[r + 1], s1, rowT[r]};
            float st2[6] = {s0, rowT[r + 1], s1, rowT[r], s0, rowT[r]};
            AddTriangle(b, A, B, C, st1);
            AddTriangle(b, A, C, D, st2);
        }
    // Teeth: two shallow arcs just behind the lips.
    UseGroup(b, "teeth", 3);
    for (int jaw = 0; jaw < 2; ++jaw) {
        std::vector<int> top, bottom;
        float y0 = jaw == 0 ? mouthY + 0.012f : mouthY - 0.001f, y1 = jaw == 0 ? mouthY + 0.001f : mouthY - 0.012f;
        for (int c = 0; c <= 4; ++c) {
            float u = -1.0f + 0.5f * c;
            float x = u * 0.032f, z = FaceZ(0, mouthY) - 0.006f - 0.02f * u * u;
            top.push_back(AddVertex(b, Vec3{x, y0, z}, jaw == 0 ? JHead : JJaw));
            bottom.push_back(AddVertex(b, Vec3{x, y1, z}, jaw == 0 ? JHead : JJaw));
        }
        for (int c = 0; c < 4; ++c) {
            float s0 = c / 4.0f, s1 = (c + 1) / 4.0f, t0 = jaw == 0 ? 0.05f : 0.55f, t1 = t0 + 0.4f;
            float st1[6] = {s0, t1, s1, t1, s1, t0};
            float st2[6] = {s0, t1, s1, t0, s0, t0};
            AddTriangle(b, bottom[c], bottom[c + 1], top[c + 1], st1);
            AddTriangle(b, bottom[c], top[c + 1], top[c], st2);
        }
    }
}

}  // namespace

void BuildHeadBase(PartBuilder& b, const FaceStyle& style) {
    gStyle = style;
    b.materialNames = {"skin", "eyes", "lips", "teeth", "hair"};
    BuildSkull(b);
    size_t first = b.triangles.size();
    BuildEyes(b);  // eyeballs and lids orient themselves around the eyes
    size_t features = b.triangles.size();
    BuildBrows(b);
    BuildMouth(b);
    OrientAway(b, features, kHeadCentre);
    (void)first;
    MapFaceToPackImage(b);
    if (style.ears) BuildEars(b);
}
