// "LOVELY BUNCH OF COCONUTS": a small tropical island in a turquoise lagoon.
// The ring is raked sand bordered by half-buried stones and tiki torches;
// leaning coconut palms sway round it, their fronds fluttering; surf washes
// up the beach in arcs; rocks and far islands break the horizon.
#include <cmath>

#include "arenas/arena_paint.h"
#include "arenas/arenas.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kScale = 0.5f;
constexpr float kRingRadius = 19 * kScale;
constexpr float kWaterLevel = -0.5f;

enum Material { Sand, Water, Wood, Leaves, Rock, kMaterialCount };

// Frond atlas: the frond fills s 0..0.75; the torch flame s 0.8..1.
constexpr TexRect kFrondUv{0.0f, 0.02f, 0.74f, 0.98f};
constexpr TexRect kFlameUv{0.80f, 0.05f, 0.98f, 0.95f};

Vec3 AtAzimuth(float azimuth, float distance, float height = 0) {
    float a = azimuth * kPi / 180;
    return Vec3(distance * std::sin(a), height, distance * std::cos(a));
}

// The island's height: flat sand round the ring, a beach falling under the
// water, then the lagoon floor shelving away.
float BeachHeight(float r) {
    if (r <= 11) return 0;
    if (r <= 18) return -1.0f * SmoothStep(11, 18, r);
    return -1.0f - 5.0f * SmoothStep(18, 45, r);
}
float GroundHeight(float x, float z) {
    float r = std::hypot(x, z);
    float dunes = r > 10.5f ? 0.25f * (FractalNoise(x * 0.15f, z * 0.15f, 3, 7) - 0.5f) * SmoothStep(10.5f, 13, r) : 0;
    return BeachHeight(r) + dunes;
}

// --- Textures -----------------------------------------------------------------

// Warm sand with soft wind ripples along s (mapped round the ring they
// read as raked circles), shell grit and damp patches. The ring is seen
// from far off and at a slant with no smaller copies of the texture to
// fall back on, so nothing in it is finer than a few texels: fine raking
// or bright single-texel grit turns to rings of moire at a distance.
RgbImage PaintSand() {
    Canvas c(512, 512);
    PaintEach(c, [](float u, float v) {
        float drift = TileFractal(u, v, 4, 4, 101);
        float ripple = 0.5f + 0.5f * std::sin(2 * kPi * (v * 8 + 0.8f * TileNoise(u, v, 4, 103)));
        float grit = TileNoise(u, v, 48, 105);
        Rgb sand = Mix(Hex(0xD9BE8C), Hex(0xF2DDB0), drift);
        sand = sand * (0.93f + 0.07f * ripple);
        if (grit > 0.88f) sand = Mix(sand, Hex(0xF8ECD2), (grit - 0.88f) * 3);
        if (grit < 0.08f) sand = Mix(sand, Hex(0xB09A70), (0.08f - grit) * 4);
        return sand;
    });
    return ToBitmap(c);
}

// Repeats along s. Down the image: deep ocean blue, the lagoon's turquoise,
// then (below t 0.8) white broken foam for the surf.
RgbImage PaintWater() {
    Canvas c(256, 512);
    PaintEach(c, [](float u, float v) {
        float swell = TileFractal(u, v * 0.5f, 4, 4, 111);
        float glitter = TileNoise(u, v, 64, 113);
        if (v > 0.8f) {
            // Foam: broken white lines over the lagoon's colour, clear at both edges.
            float foam = TileFractal(u, v, 16, 3, 117);
            float lines = 0.5f + 0.5f * std::sin(2 * kPi * (v * 30 + 2 * TileNoise(u, v, 8, 119)));
            float fade = SmoothStep(0.8f, 0.88f, v) * SmoothStep(1.0f, 0.92f, v);
            float white = Clamp01((foam * 0.7f + lines * 0.5f - 0.55f) * 4) * fade;
            return Mix(Mix(Hex(0x1FA3B4), Hex(0x5FD9CF), swell), Hex(0xF4FFFF), white);
        }
        float t = v / 0.8f;  // 0 deep, 1 at the beach
        Rgb deep = Mix(Hex(0x0E3E7A), Hex(0x1A5FA0), swell);
        Rgb lagoon = Mix(Hex(0x1FA3B4), Hex(0x5FD9CF), swell);
        Rgb water = Mix(deep, lagoon, SmoothStep(0.2f, 0.85f, t));
        if (glitter > 0.88f) water = Mix(water, Hex(0xE8FFFF), (glitter - 0.88f) * 5);
        return water;
    });
    return ToBitmap(c);
}

// Palm bark: grey-brown rings of old leaf scars; also the torches' poles.
RgbImage PaintBark() {
    Canvas c(128, 256);
    PaintEach(c, [](float u, float v) {
        float ring = std::fmod(v * 10 + 0.15f * TileNoise(u, v, 4, 121), 1.0f);
        float scar = SmoothStep(0.7f, 0.95f, ring);
        float fibre = TileNoise(u * 4, v, 32, 123);
        Rgb bark = Mix(Hex(0x8A7153), Hex(0xB39A78), fibre);
        return Mix(bark, Hex(0x4C3A28), scar * 0.7f);
    });
    return ToBitmap(c);
}

// The frond: a yellow-green midrib along s = 0.37 and leaflets slanting
// off it, darker to the tips. Beside it the torch flame.
RgbImage PaintLeaves() {
    Canvas c(256, 256);
    PaintEach(c, [](float u, float v) {
        if (u > 0.77f) {
            float x = (u - 0.89f) / 0.11f, y = v;
            float body = Clamp01(1 - std::fabs(x) / (0.2f + 0.8f * std::sin(kPi * y)));
            return Mix(Hex(0xC2410C), Mix(Hex(0xFF9F1C), Hex(0xFFF3B0), body), body);
        }
        float across = (u / 0.75f) * 2 - 1;  // -1 .. 1 across the frond
        float leaflet = std::fabs(std::fmod(v * 26 + std::fabs(across) * 3.5f, 1.0f) - 0.5f);
        Rgb green = Mix(Hex(0x2F7D32), Hex(0x7CB342), 0.5f + 0.5f * (1 - std::fabs(across)));
        green = Mix(green, Hex(0x1B4D1E), SmoothStep(0.38f, 0.5f, leaflet) * 0.7f);
        green = green * (0.85f + 0.2f * TileNoise(u, v, 16, 131));
        if (std::fabs(across) < 0.05f) green = Hex(0xC5CF6A);
        return green;
    });
    return ToBitmap(c);
}

// Dark volcanic rock with lichen.
RgbImage PaintRock() {
    Canvas c(256, 256);
    PaintEach(c, [](float u, float v) {
        float g = TileFractal(u, v, 4, 5, 141);
        float cracks = std::fabs(TileNoise(u, v, 8, 143) - 0.5f);
        Rgb rock = Mix(Hex(0x4A4540), Hex(0x8C847A), g);
        rock = Mix(rock * 0.6f, rock, Clamp01(cracks * 10));
        float lichen = SmoothStep(0.62f, 0.75f, TileFractal(u, v, 8, 3, 147));
        return Mix(rock, Hex(0xA7A05A), lichen * 0.5f);
    });
    return ToBitmap(c);
}

// --- The set ----------------------------------------------------------------------

void BuildGround(ArenaBuilder& b) {
    UseJoint(b, -1);
    UseGroup(b, "ring", Sand);
    LatheUv raked{12, 0.0f, 2.5f};
    AddGroundRing(b, Vec3(), 0, kRingRadius, 64, 6, 0, &raked);
    UseGroup(b, "beach", Sand);
    AddGroundRing(b, Vec3(), kRingRadius, 50, 64, 16, 3.5f, nullptr, GroundHeight);
}

void BuildWater(ArenaBuilder& b) {
    UseJoint(b, -1);
    UseGroup(b, "sea", Water);
    // Turquoise over the sand near the shore, ocean blue far out.
    std::vector<ProfilePoint> ring;
    for (float r : {13.0f, 20.0f, 30.0f, 45.0f, 70.0f, 110.0f}) ring.push_back({r, kWaterLevel});
    std::reverse(ring.begin(), ring.end());  // inward at constant height faces up
    LatheUv uv{24, 0.02f, 0.78f};
    AddLathe(b, Place{}, ring, 48, uv);
}

// Surf: arcs of foam that wash up the beach and drain back, each arc on its
// own joint, the waves running round the island.
void BuildSurf(ArenaBuilder& b) {
    const int arcs = 12;
    for (int band = 0; band < 2; ++band)
        for (int i = 0; i < arcs; ++i) {
            float azimuth = 360.0f * i / arcs + band * 15;
            Vec3 out = AtAzimuth(azimuth, 1);
            float lag = float(i % 3) / 3 + band * 0.35f + 0.07f * i;
            float reach = band == 0 ? 1.3f : 1.8f;
            int joint = AddJoint(b, "surf" + std::to_string(band) + "_" + std::to_string(i), 0, AtAzimuth(azimuth, 15, kWaterLevel),
                                 {},
                                 [out, lag, reach](float t) {
                                     float w = Wave(t, 2, lag);
                                     float rush = w > 0 ? w : 0.4f * w;  // quick up the beach, slow back
                                     return out * (-reach * rush) + Vec3(0, 0.05f * rush, 0);
                                 });
            UseJoint(b, joint);
            UseGroup(b, "surf", Water);
            float r0 = band == 0 ? 14.0f : 16.5f, width = band == 0 ? 1.6f : 1.2f;
            float y = kWaterLevel + (band == 0 ? 0.06f : 0.04f);
            AddLathe(b, Place{}, {{r0 + width, y}, {r0 + width * 0.5f, y + 0.02f}, {r0, y}}, 8, {2, 0.81f, 0.99f}, false,
                     360.0f / arcs + 6, azimuth - 180.0f / arcs - 3);
        }
    UseJoint(b, -1);
}

// A boulder: a lathe knobbled by noise.
void AddBoulder(ArenaBuilder& b, Vec3 at, float size, float squash, uint32_t seed) {
    size_t first = b.vertices.size();
    AddLathe(b, Place{at, float(seed % 360)},
             {{0, -0.4f * size}, {0.9f * size, -0.2f * size}, {size, 0.25f * size * squash}, {0.6f * size, 0.75f * size * squash},
              {0, 0.9f * size * squash}},
             7, {1.5f, 0, 1});
    for (size_t v = first; v < b.vertices.size(); ++v) {
        Vec3& p = b.vertices[v].position;
        float n = FractalNoise(p.x * 0.9f + seed, p.z * 0.9f, 3, seed) - 0.5f;
        p = at + (p - at) * (1 + 0.45f * n);
    }
}

void BuildStonesAndTorches(ArenaBuilder& b) {
    UseJoint(b, -1);
    UseGroup(b, "stones", Rock);
    const int stones = 30;
    for (int i = 0; i < stones; ++i) {
        float azimuth = 360.0f * i / stones;
        AddBoulder(b, AtAzimuth(azimuth, kRingRadius + 0.45f, -0.05f), 0.42f + 0.1f * std::sin(float(i) * 2.1f), 0.8f,
                   uint32_t(200 + i));
    }
    // Shore rocks.
    const float shore[][4] = {{35, 16.5f, 1.8f, 1.0f},  {52, 17.5f, 1.1f, 0.8f}, {128, 15.5f, 1.3f, 1.2f},
                              {200, 18.0f, 2.4f, 0.9f}, {214, 16.2f, 1.0f, 1.0f}, {300, 17.0f, 1.6f, 1.1f}};
    for (const auto& s : shore)
        AddBoulder(b, AtAzimuth(s[0], s[1], GroundHeight(AtAzimuth(s[0], s[1]).x, AtAzimuth(s[0], s[1]).z)), s[2], s[3],
                   uint32_t(s[0]));
    // Tiki torches round the ring, flames flickering on their joints.
    for (int i = 0; i < 6; ++i) {
        float azimuth = 60.0f * i + 30;
        Vec3 foot = AtAzimuth(azimuth, 11.2f);
        UseJoint(b, -1);
        UseGroup(b, "torch poles", Wood);
        AddLathe(b, Place{foot}, {{0.09f, 0}, {0.08f, 2.6f}, {0.2f, 2.7f}, {0.22f, 3.1f}, {0.12f, 3.15f}}, 6, {1, 0, 1});
        float seed = 0.19f * i;
        int flame = AddJoint(b, "torch" + std::to_string(i), 0, foot + Vec3(0, 3.1f, 0),
                             [seed](float t) {
                                 return Vec3(9 * Wave(t, 7, seed) + 4 * Wave(t, 13, seed), 40 * Wave(t, 3, seed),
                                             9 * Wave(t, 9, seed + 0.3f));
                             });
        UseJoint(b, flame);
        UseGroup(b, "torch flames", Leaves);
        for (int k = 0; k < 2; ++k)
            AddSheet(b, Place{foot + Vec3(0, 3.05f, 0), azimuth + 90.0f * k}, 0.5f, 0.9f, 1, 2, kFlameUv, true,
                     [](Vec3 p) { return Vec3(p.x * (1 - p.y / 0.9f * 0.8f), p.y, p.z); });
    }
    UseJoint(b, -1);
}

// A frond: a midrib arching out from `base` and drooping, leaflets either
// side with a serrated edge, seen from both sides.
void AddFrond(ArenaBuilder& b, Vec3 base, float azimuth, float rise, float length, float halfWidth) {
    const Vec3 out = AtAzimuth(azimuth, 1), side = AtAzimuth(azimuth + 90, 1);
    const int steps = 6;
    for (int faceSide = 0; faceSide < 2; ++faceSide) {
        std::vector<int> rib, left, right;
        for (int i = 0; i <= steps; ++i) {
            float f = float(i) / steps;
            float angle = (rise - 95 * f * f) * kPi / 180;  // arching then drooping
            float along = length * f;
            Vec3 p = base + out * (along * std::cos(angle) * 0.9f) + Vec3(0, along * std::sin(angle) * 0.6f, 0);
            float width = halfWidth * std::sin(kPi * std::fmin(1.0f, f * 1.15f + 0.05f)) * ((i & 1) ? 1.0f : 0.55f);
            Vec3 droop(0, -0.25f * width, 0);
            rib.push_back(AddVertex(b, p + Vec3(0, 0.04f, 0)));
            left.push_back(AddVertex(b, p - side * width + droop));
            right.push_back(AddVertex(b, p + side * width + droop));
        }
        for (int i = 0; i < steps; ++i) {
            float t0 = kFrondUv.t0 + (kFrondUv.t1 - kFrondUv.t0) * i / steps;
            float t1 = kFrondUv.t0 + (kFrondUv.t1 - kFrondUv.t0) * (i + 1) / steps;
            float sMid = (kFrondUv.s0 + kFrondUv.s1) / 2;
            if (faceSide == 0) {
                AddQuad(b, left[i], rib[i], rib[i + 1], left[i + 1], kFrondUv.s0, t0, sMid, t1);
                AddQuad(b, rib[i], right[i], right[i + 1], rib[i + 1], sMid, t0, kFrondUv.s1, t1);
            } else {
                AddQuad(b, rib[i], left[i], left[i + 1], rib[i + 1], sMid, t0, kFrondUv.s0, t1);
                AddQuad(b, right[i], rib[i], rib[i + 1], right[i + 1], kFrondUv.s1, t0, sMid, t1);
            }
        }
    }
}

// A coconut palm: a curved trunk of three swaying joints, a crown of
// fronds that each flutter on their own joint, and a bunch of coconuts.
void AddPalm(ArenaBuilder& b, Vec3 foot, float lean, float leanAzimuth, float height, int index) {
    const Vec3 leanDir = AtAzimuth(leanAzimuth, 1);
    auto trunkAt = [&](float f) {  // a gentle curve, leaning out then up
        float bend = lean * (f * 1.2f - 0.35f * f * f);
        return foot + leanDir * (bend * height) + Vec3(0, f * height, 0);
    };
    const float phase = 0.13f * index;
    int parent = 0;
    std::vector<int> trunkJoints;
    for (int s = 0; s < 3; ++s) {
        float f = float(s) / 3;
        parent = AddJoint(b, "palm" + std::to_string(index) + "_" + std::to_string(s), parent, trunkAt(f),
                          [leanDir, phase, s](float t) {
                              float sway = (1.2f + 0.8f * s) * Wave(t, 1, phase) + 0.5f * Wave(t, 3, phase + 0.2f);
                              // Sway across and along the lean.
                              return Vec3(sway * leanDir.z, 0, -sway * leanDir.x) + Vec3(0.6f * Wave(t, 2, phase), 0, 0);
                          });
        trunkJoints.push_back(parent);
    }
    UseGroup(b, "palm trunks", Wood);
    const int rings = 9;
    std::vector<int> previous;
    for (int r = 0; r <= rings; ++r) {
        float f = float(r) / rings;
        UseJoint(b, trunkJoints[std::min(2, int(f * 3))]);
        Vec3 c = trunkAt(f);
        float radius = 0.32f - 0.13f * f + (r == 0 ? 0.12f : 0.0f);
        std::vector<int> ring;
        for (int k = 0; k <= 7; ++k) {
            float a = 2 * kPi * k / 7;
            ring.push_back(AddVertex(b, c + Vec3(radius * std::sin(a), 0, radius * std::cos(a))));
        }
        if (!previous.empty())
            for (int k = 0; k < 7; ++k) {
                float t0 = float(r - 1) * 1.6f, t1 = float(r) * 1.6f;
                AddQuad(b, previous[k], previous[k + 1], ring[k + 1], ring[k], float(k) / 7, -t0, float(k + 1) / 7, -t1);
            }
        previous = ring;
    }
    const Vec3 crown = trunkAt(1);
    const int top = trunkJoints[2];
    // Coconuts under the crown.
    UseJoint(b, top);
    UseGroup(b, "coconuts", Wood);
    for (int k = 0; k < 4; ++k) {
        Vec3 at = crown + AtAzimuth(90.0f * k + 20, 0.28f, -0.25f - 0.08f * (k & 1));
        AddLathe(b, Place{at}, {{0, -0.2f}, {0.18f, -0.1f}, {0.2f, 0.05f}, {0.12f, 0.18f}, {0, 0.2f}}, 6, {1, 0.1f, 0.3f});
    }
    // The fronds: arching out and drooping, serrated along their edges;
    // they flutter in three sets, each on its own joint and beat.
    const int fronds = 9;
    int frondJoints[3];
    for (int set = 0; set < 3; ++set) {
        float lag = 0.29f * set + phase;
        frondJoints[set] = AddJoint(b, "fronds" + std::to_string(index) + "_" + std::to_string(set), top, crown,
                                    [lag](float t) {
                                        return Vec3(4 * Wave(t, 3, lag) + 2 * Wave(t, 5, lag), 3 * Wave(t, 2, lag + 0.4f),
                                                    3 * Wave(t, 4, lag + 0.25f));
                                    });
    }
    for (int k = 0; k < fronds; ++k) {
        float azimuth = 360.0f * k / fronds + 17 * index;
        float rise = (k % 3 == 0) ? 35.0f : (k % 3 == 1 ? 15.0f : -5.0f);
        UseJoint(b, frondJoints[k % 3]);
        UseGroup(b, "palm fronds", Leaves);
        AddFrond(b, crown, azimuth, rise, 3.6f + 0.5f * std::sin(float(k) * 1.7f), 0.75f);
    }
    UseJoint(b, -1);
}

void BuildPalms(ArenaBuilder& b) {
    // Azimuth, distance, lean (outwards is positive), height.
    const float palms[][4] = {{20, 13.5f, 0.35f, 9.5f},  {34, 16.0f, 0.55f, 7.0f},  {75, 15.0f, 0.5f, 8.0f},
                              {115, 12.8f, 0.25f, 10.5f}, {128, 15.2f, 0.5f, 8.0f}, {185, 14.5f, 0.45f, 8.5f},
                              {240, 13.0f, 0.3f, 10.0f}, {262, 15.5f, 0.5f, 8.0f}, {300, 15.5f, 0.55f, 7.5f},
                              {330, 12.6f, 0.2f, 9.0f}};
    int index = 0;
    for (const auto& p : palms) {
        Vec3 foot = AtAzimuth(p[0], p[1]);
        foot.y = GroundHeight(foot.x, foot.z) - 0.1f;
        AddPalm(b, foot, p[2], p[0] + 10 * std::sin(p[1]), p[3], index++);
    }
}

// Low bushes of fronds at the palms' feet and along the dunes.
void BuildBushes(ArenaBuilder& b) {
    UseJoint(b, -1);
    UseGroup(b, "bushes", Leaves);
    const float bushes[][3] = {{10, 12.2f, 1.0f},  {28, 14.5f, 1.3f},  {62, 12.5f, 0.9f},  {98, 13.6f, 1.2f},
                               {140, 12.4f, 1.0f}, {172, 12.9f, 1.1f}, {228, 14.2f, 1.3f}, {250, 12.3f, 0.9f},
                               {285, 13.1f, 1.2f}, {318, 14.3f, 1.0f}, {345, 12.2f, 1.1f}};
    for (const auto& bush : bushes) {
        Vec3 at = AtAzimuth(bush[0], bush[1]);
        at.y = GroundHeight(at.x, at.z) + 0.05f;
        for (int k = 0; k < 5; ++k)
            AddFrond(b, at, bush[0] * 3 + 72 * k, 55 + 10 * (k % 3), 1.6f * bush[2], 0.5f * bush[2]);
    }
}

// A fisherman's hut on stilts at the water's edge, and his canoe drawn up
// on the sand.
void BuildHutAndCanoe(ArenaBuilder& b) {
    UseJoint(b, -1);
    const float azimuth = 205;
    const Vec3 hut = AtAzimuth(azimuth, 24.0f, -0.9f);
    UseGroup(b, "hut", Wood);
    for (int k = 0; k < 4; ++k) {
        Vec3 leg = hut + AtAzimuth(azimuth + 45 + 90 * k, 2.6f);
        AddLathe(b, Place{leg}, {{0.14f, -1.5f}, {0.12f, 2.0f}}, 5, {1, 0, 2});
    }
    AddBox(b, Place{hut + Vec3(0, 2.05f, 0), azimuth}, Vec3(2.3f, 0.12f, 2.3f), {}, 1.5f, true);
    AddBox(b, Place{hut + Vec3(0, 3.2f, 0), azimuth}, Vec3(1.9f, 1.05f, 1.9f), {}, 1.5f);
    UseGroup(b, "thatch", Leaves);
    AddLathe(b, Place{hut + Vec3(0, 4.1f, 0), azimuth + 45}, {{3.4f, 0}, {1.2f, 1.6f}, {0, 2.4f}}, 4,
             {kFrondUv.s1 - 0.02f, kFrondUv.t1, kFrondUv.t0});
    // The canoe: a long narrow hull, flattened from a lathe.
    UseGroup(b, "canoe", Wood);
    const Vec3 canoe = AtAzimuth(150, 15.0f, GroundHeight(AtAzimuth(150, 15).x, AtAzimuth(150, 15).z) + 0.15f);
    size_t first = b.vertices.size();
    AddLathe(b, Place{canoe, 150 + 70, 0, 90}, {{0, -2.4f}, {0.3f, -1.8f}, {0.45f, 0}, {0.3f, 1.8f}, {0, 2.4f}}, 8,
             {2, 0, 1});
    for (size_t v = first; v < b.vertices.size(); ++v) {
        Vec3& p = b.vertices[v].position;
        if (p.y > canoe.y) p.y = canoe.y + (p.y - canoe.y) * 0.3f;  // an open, shallow top
    }
}

// Far islands on the horizon: humps of rock with a few palms, fading into
// the haze.
void BuildFarIslands(ArenaBuilder& b) {
    UseJoint(b, -1);
    const float islands[][4] = {{60, 70, 9, 5}, {150, 82, 14, 9}, {255, 66, 7, 3.5f}, {320, 88, 16, 12}};
    for (const auto& isle : islands) {
        Vec3 at = AtAzimuth(isle[0], isle[1], kWaterLevel - 0.5f);
        UseGroup(b, "far islands", Rock);
        AddBoulder(b, at, isle[2], isle[3] / isle[2] * 1.3f, uint32_t(isle[0] * 7));
        UseGroup(b, "far sand", Sand);
        AddLathe(b, Place{at}, {{isle[2] * 1.35f, 0.2f}, {isle[2] * 0.9f, 0.7f}}, 12, {4, 0, 0.5f});
    }
}

}  // namespace

ArenaContent BuildIsland() {
    ArenaBuilder b(kScale, {2, 26, 12});  // 24 frames at 12 per second, time scale 300: a 6.7 s loop
    AddMaterial(b, "sand");
    AddMaterial(b, "water", false, 0.78f);
    AddMaterial(b, "wood");
    AddMaterial(b, "leaves");
    AddMaterial(b, "rock");
    BuildGround(b);
    BuildStonesAndTorches(b);
    BuildFarIslands(b);
    BuildBushes(b);
    BuildHutAndCanoe(b);
    BuildPalms(b);
    // Water last among the still parts: it is blended over the sand beneath.
    BuildWater(b);
    BuildSurf(b);

    ArenaContent a;
    a.pack = "Island";
    a.modelId = 103;
    a.textureId = 105;
    a.soundId = 101;
    a.model = FinishArena(b);
    a.textures = {PaintSand(), PaintWater(), PaintBark(), PaintLeaves(), PaintRock()};
    a.ambient = SurfAmbience();
    return a;
}
