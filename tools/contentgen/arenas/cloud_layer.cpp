// The cloud layer the sky draws round the eye: a shallow dome, radius 10
// and crown 2.1 high in model units (the sky scales it by 12), wound to be
// seen from below. Its normals point back down at the eye, so the layer
// takes the full light wherever the light stands inside it. Texture
// coordinates run 0..1 straight across, so the cloud texture lies flat.
#include <cmath>

#include "arenas/arenas.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kRadius = 10.0f;
constexpr float kCrown = 2.07f;
constexpr float kRimHeight = 0.05f;
constexpr int kSides = 30;
constexpr int kRings = 6;

}  // namespace

Ms3dFile BuildCloudLayer() {
    ArenaBuilder b(1.0f, {1, 2, 24});
    AddMaterial(b, "clouds");
    UseGroup(b, "clouds", 0);
    // A paraboloid from the crown down to the rim.
    std::vector<int> index;
    for (int ring = 0; ring <= kRings; ++ring) {
        float r = kRadius * float(ring) / kRings;
        float height = kRimHeight + (kCrown - kRimHeight) * (1 - (r / kRadius) * (r / kRadius));
        int count = ring == 0 ? 1 : kSides;
        for (int k = 0; k < count; ++k) {
            float a = 2 * kPi * float(k) / kSides;
            Vec3 p(r * std::sin(a), height, r * std::cos(a));
            index.push_back(AddVertex(b, p, Vec3(0, 0, 0) - p));
        }
    }
    auto at = [&](int ring, int k) { return ring == 0 ? index[0] : index[1 + (ring - 1) * kSides + (k % kSides)]; };
    auto st = [&](int v, float* out) {
        const Vec3& p = b.vertices[v].position;
        out[0] = 0.5f + p.x / (2 * kRadius);
        out[1] = 0.5f + p.z / (2 * kRadius);
    };
    for (int ring = 0; ring < kRings; ++ring)
        for (int k = 0; k < kSides; ++k) {
            // Seen from below, outward then round runs counter-clockwise.
            int a = at(ring, k), c = at(ring, k + 1), d = at(ring + 1, k + 1), e = at(ring + 1, k);
            float uv[8];
            st(a, uv), st(c, uv + 2), st(d, uv + 4), st(e, uv + 6);
            const float outward[6] = {uv[0], uv[1], uv[4], uv[5], uv[6], uv[7]};
            AddTriangle(b, a, d, e, outward);
            if (ring > 0) {
                const float round[6] = {uv[0], uv[1], uv[2], uv[3], uv[4], uv[5]};
                AddTriangle(b, a, c, d, round);
            }
        }
    b.joints.clear();  // a still model: no joints
    return FinishArena(b);
}
