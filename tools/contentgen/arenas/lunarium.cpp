// "GIRL IN THE MOON": an observatory terrace high above dark forested hills,
// always at night. A lapis and gold star mosaic marks the ring; a stone
// balustrade with lanterns runs round the terrace; the observatory's bronze
// dome rises behind it, a brass telescope sweeps the sky, and a black cat
// on the rail turns its head and swishes its tail.
#include <cmath>

#include "arenas/arena_paint.h"
#include "arenas/arenas.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kScale = 0.9f;
constexpr float kRingRadius = 17 * kScale;  // the boundary, in world units
constexpr float kMedallionRadius = 3.0f;
constexpr float kTerraceRadius = 25.0f;
constexpr float kRailRadius = 24.4f;
constexpr float kRailTop = 2.25f;
constexpr float kObservatoryAzimuth = 180, kObservatoryDistance = 34, kObservatoryRadius = 7.5f;
constexpr float kTelescopeAzimuth = 45, kTelescopeDistance = 19.5f;
constexpr float kCatAzimuth = 332;  // between a lamp column and a post, in clear view of the ring
constexpr float kCatSize = 1.6f;   // a big cat, to read across the terrace
constexpr float kBellTowerAzimuth = 62;

enum Material { Mosaic, Paving, Limestone, Bronze, Plaster, Brass, Foliage, Fur, Glow, kMaterialCount };

Vec3 AtAzimuth(float azimuth, float distance, float height = 0) {
    float a = azimuth * kPi / 180;
    return Vec3(distance * std::sin(a), height, distance * std::cos(a));
}

// --- Textures -----------------------------------------------------------------

// Rows 0..127: the centre medallion (a square in the left quarter, mapped
// flat); rows 128..511: one eighth of the ring, repeated round it, from
// the medallion's edge (top) to the ring's edge (bottom).
RgbImage PaintMosaic() {
    Canvas c(512, 512);
    const Rgb lapis = Hex(0x1E3470), deep = Hex(0x13214F), gold = Hex(0xE8B64A), ivory = Hex(0xEDE3C8),
              garnet = Hex(0x7A1F2B);
    PaintEach(c, [&](float u, float v) {
        float grain = TileFractal(u, v, 8, 4, 11);
        if (v < 0.25f) {
            if (u >= 0.25f) return deep;
            // Medallion: a gold crescent on lapis inside an ivory rim.
            float x = (u / 0.25f - 0.5f) * 2, y = (v / 0.25f - 0.5f) * 2;
            float r = std::hypot(x, y);
            Rgb colour = Mix(lapis, deep, grain);
            float crescent = Clamp01((0.62f - r) * 40) * Clamp01((std::hypot(x - 0.22f, y + 0.12f) - 0.5f) * 40);
            colour = Mix(colour, gold * (0.9f + 0.2f * grain), crescent);
            colour = Mix(colour, ivory, Clamp01((r - 0.86f) * 40) * Clamp01((0.97f - r) * 40));
            return colour;
        }
        float t = (v - 0.25f) / 0.75f;  // 0 at the medallion, 1 at the ring's edge
        float s = u;                     // one sector
        Rgb colour = Mix(lapis, deep, grain * 0.8f + 0.1f * t);
        // Gold flecks: small stars scattered in the blue.
        float fleck = TileNoise(u * 3, v, 64, 5);
        if (fleck > 0.86f) colour = Mix(colour, gold, (fleck - 0.86f) * 6);
        // Compass rays: a long one in the middle of the sector, short ones at its edges.
        float centre = std::fabs(s - 0.5f) * 2;  // 0 on the ray's axis
        float edge = std::fmin(s, 1 - s) * 2;
        float longRay = Clamp01(((1 - t / 0.62f) * 0.55f - centre) * 30) * (t < 0.62f);
        float shortRay = Clamp01(((1 - t / 0.34f) * 0.32f - edge) * 30) * (t < 0.34f);
        float rayShade = s < 0.5f ? 1.0f : 0.78f;  // each ray lit on one side
        colour = Mix(colour, ivory * rayShade, longRay);
        colour = Mix(colour, gold * rayShade, shortRay);
        auto band = [&](float from, float to) { return Clamp01((t - from) * 300) * Clamp01((to - t) * 300); };
        colour = Mix(colour, gold, band(0.0f, 0.035f));
        colour = Mix(colour, ivory * (0.9f + 0.1f * grain), band(0.64f, 0.69f));
        // Dots between the ivory band's edges, like set stones.
        float dots = band(0.655f, 0.675f) * Clamp01((0.3f - std::fabs(std::fmod(s * 12, 1.0f) - 0.5f)) * 8);
        colour = Mix(colour, garnet, dots);
        // The ring's border: gold, a dark joint, then garnet to the edge.
        colour = Mix(colour, gold * (0.85f + 0.25f * grain), band(0.88f, 0.94f));
        colour = Mix(colour, Hex(0x2A160C), band(0.94f, 0.95f));
        colour = Mix(colour, garnet * (0.85f + 0.3f * grain), band(0.95f, 1.01f));
        return colour;
    });
    return ToBitmap(c);
}

// Pale stone slabs in staggered courses, worn and lightly mottled.
RgbImage PaintPaving() {
    Canvas c(256, 256);
    PaintEach(c, [](float u, float v) {
        Course k = CourseAt(u, v, 4, 3, true);
        float tone = 0.86f + 0.12f * BlockRandom(k.row, k.column, 3);
        float mottle = TileFractal(u, v, 8, 4, 21);
        Rgb stone = Mix(Hex(0xB9AE9A), Hex(0xD8CFBD), mottle) * tone;
        float joint = Clamp01(1 - k.edge * 120);
        return Mix(stone, Hex(0x4E463C), joint * 0.85f);
    });
    return ToBitmap(c);
}

// Limestone: warm, fine-grained, with faint veins.
RgbImage PaintLimestone() {
    Canvas c(256, 256);
    PaintEach(c, [](float u, float v) {
        float g = TileFractal(u, v, 4, 5, 31);
        float vein = std::fabs(TileNoise(u, v, 6, 37) - 0.5f);
        Rgb base = Mix(Hex(0xC8BCA2), Hex(0xEDE4CF), g);
        return Mix(base * 0.85f, base, Clamp01(vein * 12));
    });
    return ToBitmap(c);
}

// A sphere map for the dome: the night sky's blue above, the glint of the
// moon high on one side, the dark rim where the dome turns away.
RgbImage PaintBronzeSphere() {
    Canvas c(256, 256);
    PaintEach(c, [](float u, float v) {
        float x = u * 2 - 1, y = v * 2 - 1, r = std::hypot(x, y);
        Rgb bronze = Mix(Hex(0x8A5A2B), Hex(0xE3A65A), Clamp01(1 - r));
        // Verdigris streaks.
        float patina = SmoothStep(0.55f, 0.8f, TileFractal(u, v, 4, 4, 41));
        bronze = Mix(bronze, Hex(0x4F9A84), patina * 0.5f);
        float glint = std::exp(-((x + 0.35f) * (x + 0.35f) + (y + 0.4f) * (y + 0.4f)) * 18);
        return Mix(bronze * (1.05f - 0.45f * r * r), Hex(0xFFF4DA), glint);
    });
    return ToBitmap(c);
}

// The observatory's wall: plaster over stone courses at the foot, tall
// arched windows lit from inside, a string course below the dome.
RgbImage PaintPlaster() {
    Canvas c(256, 512);
    PaintEach(c, [](float u, float v) {
        float g = TileFractal(u, v, 4, 5, 51);
        Rgb wall = Mix(Hex(0xA99C8A), Hex(0xCFC4B0), g);
        if (v > 0.82f) {  // rusticated base
            Course k = CourseAt(u, v, 12, 3, true);
            wall = Mix(Hex(0x8F8474), Hex(0xB3A894), g) * (0.9f + 0.15f * BlockRandom(k.row, k.column, 5));
            wall = Mix(wall, Hex(0x3F3830), Clamp01(1 - k.edge * 200) * 0.8f);
        }
        // One window per repeat: an arch from v 0.22 to 0.55.
        float wx = std::fabs(u - 0.5f), top = 0.3f;
        bool inWindow = wx < 0.12f && v < 0.58f && (v > top || std::hypot(wx / 0.12f, (top - v) / 0.09f) < 1);
        bool inFrame = wx < 0.15f && v < 0.61f && (v > top - 0.01f || std::hypot(wx / 0.15f, (top - v) / 0.11f) < 1);
        if (inFrame) wall = Mix(Hex(0xE6DCC4), Hex(0xF4EEDD), g);
        if (inWindow) {
            float bars = (std::fabs(u - 0.5f) < 0.006f || std::fmod(v * 20, 1.0f) < 0.08f) ? 1.0f : 0.0f;
            Rgb light = Mix(Hex(0xFFB54D), Hex(0xFFE3A0), 1 - (v - 0.25f) * 2);
            wall = Mix(light, Hex(0x3A2A1A), bars);
        }
        if (v > 0.02f && v < 0.06f) wall = Mix(Hex(0xE0D6C0), wall, 0.2f);  // cornice shadow line
        return wall;
    });
    return ToBitmap(c);
}

// Polished brass, as a sphere map: warm with a bright band.
RgbImage PaintBrassSphere() {
    Canvas c(128, 128);
    PaintEach(c, [](float u, float v) {
        float x = u * 2 - 1, y = v * 2 - 1;
        float band = std::exp(-(y + 0.3f) * (y + 0.3f) * 10);
        Rgb brass = Mix(Hex(0x6E4A16), Hex(0xE9C46A), Clamp01(0.6f - y * 0.5f));
        return Mix(brass, Hex(0xFFF6D0), band * (1 - std::fabs(x) * 0.5f));
    });
    return ToBitmap(c);
}

// Dark cypress and forest green with needle texture.
RgbImage PaintFoliage() {
    Canvas c(256, 256);
    PaintEach(c, [](float u, float v) {
        float clumps = TileFractal(u, v, 8, 5, 61);
        float needles = TileNoise(u, v * 4, 64, 67);
        Rgb green = Mix(Hex(0x1C3A24), Hex(0x4F7A45), clumps);
        return green * (0.75f + 0.4f * needles);
    });
    return ToBitmap(c);
}

// Black fur with a blue sheen; the face (left half, middle rows) has two
// amber eyes and a pink nose where the head's front maps.
RgbImage PaintFur() {
    Canvas c(256, 256);
    PaintEach(c, [](float u, float v) {
        float strands = TileNoise(u * 2, v, 64, 71);
        Rgb fur = Mix(Hex(0x16161E), Hex(0x3A3D52), strands * strands);
        // The head lathe's front (s = 0 and 1) sits at the texture's side edges.
        float du = std::fmin(u, 1 - u);
        for (float eyeU : {0.07f}) {
            float d = std::hypot((du - eyeU) / 0.032f, (v - 0.43f) / 0.045f);
            if (d < 1) {
                Rgb eye = Mix(Hex(0xFFD23A), Hex(0xC77A12), d);
                float slit = std::fabs(du - eyeU) < 0.008f ? 1.0f : 0.0f;
                fur = Mix(eye, Hex(0x050505), slit);
            }
        }
        if (du < 0.025f && std::fabs(v - 0.56f) < 0.03f) fur = Hex(0xC9808A);
        return fur;
    });
    return ToBitmap(c);
}

// Lantern glass and flame: a hot core fading to amber.
RgbImage PaintGlow() {
    Canvas c(64, 64);
    PaintEach(c, [](float u, float v) {
        float flicker = TileNoise(u, v, 4, 81);
        return Mix(Hex(0xFF9A2E), Hex(0xFFF1B8), Clamp01(1 - v) * 0.7f + flicker * 0.3f);
    });
    return ToBitmap(c);
}

// The arena's own moon: a huge pale full moon with a girl standing before
// it in silhouette, sword raised; black all round, as the night sky is.
Mask GirlSilhouette(int size) {
    // A fighter's outline in pixels of a 256 picture: capsules for the
    // limbs and blade (start, end, radius), a circle for the head, a flared
    // skirt.
    struct Capsule {
        float ax, ay, bx, by, radius;
    };
    const Capsule parts[] = {
        {122, 76, 123, 86, 3.5f},  // neck
        {115, 90, 132, 89, 5.5f},  // shoulders
        {123, 90, 125, 106, 8},    {125, 106, 126, 122, 6.5f},  // chest and waist
        {116, 62, 104, 74, 4.5f},  {104, 74, 100, 92, 3.5f}, {100, 92, 94, 104, 2.5f},  // ponytail
        {126, 128, 106, 164, 6.5f}, {106, 164, 97, 204, 5},  // back leg
        {126, 128, 147, 160, 6.5f}, {147, 160, 160, 203, 5},  // front leg
        {129, 88, 146, 74, 4.5f},  {146, 74, 156, 57, 4},    // sword arm
        {156, 57, 186, 27, 2.2f},  {150, 52, 162, 63, 2.0f}, // blade and guard
        {118, 90, 101, 104, 4.5f}, {101, 104, 91, 96, 4},    // guard arm
        {97, 204, 89, 206, 3},     {160, 203, 168, 205, 3},  // feet
    };
    const float scale = size / 256.0f;
    const std::vector<float> skirt = {112 * scale, 116 * scale, 140 * scale, 116 * scale,
                                      150 * scale, 142 * scale, 104 * scale, 142 * scale};
    return ShapeMask(size, size, [&](float x, float y) {
        float d = std::hypot(x - 122 * scale, y - 67 * scale) - 9.5f * scale;
        for (const Capsule& c : parts)
            d = std::fmin(d, SegmentDistance(x, y, c.ax * scale, c.ay * scale, c.bx * scale, c.by * scale) - c.radius * scale);
        return std::fmin(d, PolygonDistance(x, y, skirt));
    });
}

RgbImage PaintGirlMoon() {
    const int size = 256;
    Canvas c(size, size);
    const float centre = size / 2.0f, radius = size * 0.46f;
    const Mask girl = GirlSilhouette(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float px = (x + 0.5f - centre) / radius, py = (y + 0.5f - centre) / radius;
            float r = std::hypot(px, py);
            if (r > 1.02f) continue;  // black sky
            float grain = FractalNoise(px * 9 + 3, py * 9 + 1, 4, 91);
            float seas = SmoothStep(0.55f, 0.75f, FractalNoise(px * 2.5f + 7, py * 2.5f, 4, 93)) * 0.35f;
            Rgb surface = Mix(Hex(0xF6F1DF), Hex(0xB4B2AC), seas + 0.15f * grain);
            float limb = std::sqrt(Clamp01(1 - r * r));
            surface = surface * (0.62f + 0.38f * limb);
            surface = Mix(surface, Hex(0x0B0D1A), girl.At(x, y));
            c.At(x, y) = surface * Clamp01((1.0f - r) * radius + 0.5f);
        }
    return ToBitmap(c);
}

// --- The set ----------------------------------------------------------------------

void BuildFloor(ArenaBuilder& b) {
    UseJoint(b, -1);
    UseGroup(b, "ring", Mosaic);
    // The medallion maps flat onto the texture's top-left square.
    {
        std::vector<int> rim;
        int centreVertex = AddVertex(b, Vec3(0, 0, 0), Vec3(0, 1, 0));
        const int segments = 32;
        for (int k = 0; k <= segments; ++k) {
            float a = 2 * kPi * k / segments;
            rim.push_back(AddVertex(b, Vec3(kMedallionRadius * std::sin(a), 0, kMedallionRadius * std::cos(a)), Vec3(0, 1, 0)));
        }
        auto st = [](const Vec3& p, float* out) {
            out[0] = 0.125f + p.x / (2 * kMedallionRadius) * 0.245f;
            out[1] = 0.125f + p.z / (2 * kMedallionRadius) * 0.245f;
        };
        for (int k = 0; k < segments; ++k) {
            float uv[6];
            st(b.vertices[centreVertex].position, uv);
            st(b.vertices[rim[k]].position, uv + 2);
            st(b.vertices[rim[k + 1]].position, uv + 4);
            AddTriangle(b, centreVertex, rim[k], rim[k + 1], uv);  // facing up
        }
    }
    LatheUv polar{8, 0.255f, 1.0f};
    AddGroundRing(b, Vec3(), kMedallionRadius, kRingRadius, 64, 8, 0, &polar);
    UseGroup(b, "terrace", Paving);
    AddGroundRing(b, Vec3(), kRingRadius, kTerraceRadius + 0.6f, 64, 4, 4.5f);
    // The terrace's edge and the rock beneath it, seen from far above.
    UseGroup(b, "terrace edge", Limestone);
    AddLathe(b, Place{}, {{kTerraceRadius + 0.6f, -0.8f}, {kTerraceRadius + 0.6f, 0.0f}}, 64, {24, 0, 0.2f});
    UseGroup(b, "cliff", Foliage);
    AddLathe(b, Place{}, {{kTerraceRadius - 6, -30}, {kTerraceRadius + 1.5f, -4}, {kTerraceRadius + 0.6f, -0.8f}}, 32,
             {10, 0, 2});
}

// A baluster: a vase turned on the lathe.
void AddBaluster(ArenaBuilder& b, Vec3 at) {
    AddLathe(b, Place{at}, {{0.22f, 0.35f}, {0.16f, 0.55f}, {0.3f, 0.95f}, {0.13f, 1.55f}, {0.2f, 1.75f}, {0.2f, 1.9f}},
             6, {1, 0, 1});
}

void BuildBalustrade(ArenaBuilder& b) {
    UseJoint(b, -1);
    UseGroup(b, "balustrade", Limestone);
    const float inner = kRailRadius - 0.45f, outer = kRailRadius + 0.45f;
    // Plinth and rail, square in section with hard edges.
    auto ringFace = [&](ProfilePoint p, ProfilePoint q, float around) { AddLathe(b, Place{}, {p, q}, 96, {around, 0, 0.3f}); };
    ringFace({outer, 0}, {outer, 0.35f}, 40);
    ringFace({outer, 0.35f}, {inner, 0.35f}, 40);
    ringFace({inner, 0.35f}, {inner, 0}, 40);
    const float railLow = 1.9f;
    ringFace({outer + 0.1f, railLow}, {outer + 0.1f, kRailTop}, 40);
    ringFace({outer + 0.1f, kRailTop}, {inner - 0.1f, kRailTop}, 40);
    ringFace({inner - 0.1f, kRailTop}, {inner - 0.1f, railLow}, 40);
    ringFace({inner - 0.1f, railLow}, {outer + 0.1f, railLow}, 40);
    // Posts at every eighth of the circle, balusters between.
    const int posts = 8, perBay = 7;
    for (int p = 0; p < posts; ++p) {
        float azimuth = 360.0f * p / posts + 22.5f;
        Vec3 at = AtAzimuth(azimuth, kRailRadius);
        AddBox(b, Place{at + Vec3(0, 1.25f, 0), azimuth}, Vec3(0.55f, 1.25f, 0.55f), {}, 1.2f);
        AddBox(b, Place{at + Vec3(0, 2.62f, 0), azimuth}, Vec3(0.65f, 0.12f, 0.65f), {}, 1.2f);
        for (int k = 1; k <= perBay; ++k) {
            float a = azimuth + 45.0f * k / (perBay + 1);
            if (std::fabs(std::remainder(a - kObservatoryAzimuth, 360.0f)) < 0.1f) continue;
            AddBaluster(b, AtAzimuth(a, kRailRadius));
        }
    }
}

// A lantern on each post: a brass cage round a glowing glass, and a flame
// that flickers on its own joint.
void BuildLanterns(ArenaBuilder& b) {
    for (int p = 0; p < 8; ++p) {
        float azimuth = 360.0f * p / 8 + 22.5f;
        Vec3 base = AtAzimuth(azimuth, kRailRadius, 2.74f);
        UseJoint(b, -1);
        UseGroup(b, "lantern brass", Brass);
        AddBox(b, Place{base + Vec3(0, 0.06f, 0), azimuth}, Vec3(0.3f, 0.06f, 0.3f), {});
        AddLathe(b, Place{base + Vec3(0, 0.95f, 0), azimuth}, {{0.38f, 0}, {0.05f, 0.35f}, {0, 0.42f}}, 4, {1, 0, 1});
        for (int corner = 0; corner < 4; ++corner) {
            float a = azimuth + 45 + 90 * corner;
            Vec3 post = base + AtAzimuth(a, 0.36f, 0.5f);
            AddBox(b, Place{post, a}, Vec3(0.035f, 0.45f, 0.035f), {});
        }
        // The glass faces point up so the night light always finds them.
        UseGroup(b, "lantern glass", Glow);
        AddLathe(b, Place{base + Vec3(0, 0.12f, 0), azimuth + 45}, {{0.22f, 0}, {0.27f, 0.4f}, {0.22f, 0.8f}}, 4,
                 {1, 0.9f, 0.1f});
        for (size_t v = b.vertices.size() - 15; v < b.vertices.size(); ++v) {
            b.vertices[v].normal = Vec3(0, 1, 0);
            b.vertices[v].fixedNormal = true;
        }
        // The flame above the glass, flickering.
        const float seed = float(p) * 0.37f;
        int flame = AddJoint(b, "flame" + std::to_string(p), 0, base + Vec3(0, 0.5f, 0),
                             [seed](float t) {
                                 return Vec3(7 * Wave(t, 11, seed) + 4 * Wave(t, 17, seed * 2),
                                             25 * Wave(t, 3, seed), 7 * Wave(t, 13, seed + 0.2f));
                             },
                             [seed](float t) { return Vec3(0, 0.04f * Wave(t, 19, seed), 0); });
        UseJoint(b, flame);
        UseGroup(b, "flames", Glow);
        AddLathe(b, Place{base + Vec3(0, 0.35f, 0)}, {{0.1f, 0}, {0.13f, 0.12f}, {0.06f, 0.32f}, {0, 0.5f}}, 5,
                 {1, 0.1f, 0.9f});
        UseJoint(b, -1);
    }
}

void BuildObservatory(ArenaBuilder& b) {
    UseJoint(b, -1);
    const Vec3 centre = AtAzimuth(kObservatoryAzimuth, kObservatoryDistance);
    const float wallTop = 9.0f, r = kObservatoryRadius;
    UseGroup(b, "observatory walls", Plaster);
    AddLathe(b, Place{centre}, {{r, -12}, {r, wallTop}}, 32, {8, 0.98f, 0.01f});
    UseGroup(b, "observatory cornice", Limestone);
    AddLathe(b, Place{centre}, {{r, wallTop}, {r + 0.6f, wallTop + 0.3f}, {r + 0.6f, wallTop + 0.7f}, {r, wallTop + 0.8f}},
             32, {12, 0, 0.3f});
    UseGroup(b, "observatory dome", Bronze);
    std::vector<ProfilePoint> dome;
    for (int i = 0; i <= 8; ++i) {
        float a = kPi / 2 * i / 8;
        dome.push_back({(r - 0.1f) * std::cos(a), wallTop + 0.8f + (r - 0.1f) * 0.92f * std::sin(a)});
    }
    AddLathe(b, Place{centre}, dome, 32, {1, 0, 1});
    // A lantern finial on the dome's crown.
    UseGroup(b, "observatory cornice", Limestone);
    AddLathe(b, Place{centre + Vec3(0, wallTop + 0.7f + r * 0.92f, 0)}, {{0.8f, 0}, {0.6f, 0.9f}, {0.9f, 1.0f}, {0, 1.3f}},
             8, {2, 0, 1});
}

// The bell tower beyond the balustrade, rising from the rock below the
// terrace: a tall shaft, an open belfry whose bell swings, a bronze spire.
// Standing on the near side, it is the first thing the camera finds as it
// sweeps in from far above.
void BuildBellTower(ArenaBuilder& b) {
    UseJoint(b, -1);
    const float azimuth = kBellTowerAzimuth;
    const Vec3 foot = AtAzimuth(azimuth, 32);
    const float half = 2.6f, shaftTop = 22, belfryTop = 27;
    UseGroup(b, "bell tower", Plaster);
    // Plain plaster below, one tall arched window under the belfry.
    const float windowFoot = 12;
    AddBox(b, Place{foot + Vec3(0, (windowFoot - 24) / 2, 0), azimuth}, Vec3(half, (windowFoot + 24) / 2, half),
           {0.02f, 0.1f, 0.3f, 0.8f});
    AddBox(b, Place{foot + Vec3(0, (windowFoot + shaftTop) / 2, 0), azimuth}, Vec3(half, (shaftTop - windowFoot) / 2, half),
           {0.3f, 0.2f, 0.7f, 0.64f});
    UseGroup(b, "bell tower trim", Limestone);
    AddBox(b, Place{foot + Vec3(0, shaftTop + 0.2f, 0), azimuth}, Vec3(half + 0.3f, 0.25f, half + 0.3f), {}, 1.5f, true);
    for (int corner = 0; corner < 4; ++corner) {
        Vec3 pillar = foot + AtAzimuth(azimuth + 45 + 90 * corner, half * 1.2f, (shaftTop + belfryTop) / 2);
        AddBox(b, Place{pillar, azimuth}, Vec3(0.45f, (belfryTop - shaftTop) / 2, 0.45f), {}, 1.5f);
    }
    AddBox(b, Place{foot + Vec3(0, belfryTop + 0.25f, 0), azimuth}, Vec3(half + 0.3f, 0.3f, half + 0.3f), {}, 1.5f, true);
    UseGroup(b, "observatory dome", Bronze);
    AddLathe(b, Place{foot + Vec3(0, belfryTop + 0.55f, 0), azimuth + 45}, {{half * 1.45f, 0}, {half * 0.5f, 3.5f}, {0, 6.5f}},
             4, {1, 0, 1});
    // The bell, swinging on its yoke.
    const Vec3 yoke = foot + Vec3(0, belfryTop - 0.6f, 0);
    int bell = AddJoint(b, "bell", 0, yoke, [](float t) { return Vec3(24 * Wave(t, 5), 0, 0); });
    UseJoint(b, bell);
    UseGroup(b, "bell", Bronze);
    AddLathe(b, Place{yoke + Vec3(0, -2.6f, 0), azimuth},
             {{0, 2.4f}, {0.8f, 2.3f}, {1.0f, 1.6f}, {1.15f, 0.6f}, {1.5f, 0.1f}, {1.45f, 0}, {0, 0.2f}}, 10, {1, 0, 1});
    UseJoint(b, -1);
}

// The brass telescope on its pedestal, sweeping slowly across the sky.
void BuildTelescope(ArenaBuilder& b) {
    const Vec3 foot = AtAzimuth(kTelescopeAzimuth, kTelescopeDistance);
    UseJoint(b, -1);
    UseGroup(b, "pedestal", Limestone);
    AddLathe(b, Place{foot}, {{0.9f, 0}, {0.9f, 0.25f}, {0.5f, 0.4f}, {0.38f, 1.6f}, {0.6f, 1.75f}, {0.6f, 1.95f}, {0, 1.95f}},
             10, {2, 0, 1});
    const Vec3 pivot = foot + Vec3(0, 2.3f, 0);
    int mount = AddJoint(b, "telescope", 0, pivot,
                         [](float t) { return Vec3(0, 32 * Wave(t, 1), 0); });
    int tube = AddJoint(b, "telescope tube", mount, pivot,
                        [](float t) { return Vec3(-6 * Wave(t, 2, 0.25f), 0, 0); });
    UseJoint(b, mount);
    UseGroup(b, "telescope", Brass);
    AddBox(b, Place{foot + Vec3(0, 2.12f, 0), kTelescopeAzimuth}, Vec3(0.3f, 0.17f, 0.3f), {});
    AddBox(b, Place{pivot, kTelescopeAzimuth}, Vec3(0.08f, 0.35f, 0.3f), {});
    UseJoint(b, tube);
    // Along local +y, tilted out and up: the objective points at the sky.
    Place tubePlace{pivot, kTelescopeAzimuth + 180, 55};
    AddLathe(b, Place{tubePlace.Apply(Vec3(0, -1.6f, 0)), tubePlace.yaw, tubePlace.tiltX},
             {{0, 0}, {0.12f, 0}, {0.12f, 0.5f}, {0.3f, 0.6f}, {0.3f, 4.2f}, {0.42f, 4.3f}, {0.42f, 4.9f}, {0.32f, 4.9f}},
             10, {1, 0, 1});
    UseJoint(b, -1);
}

// Tall lamp columns between the ring and the balustrade: fluted shafts on
// square bases, each crowned with a glowing globe.
void BuildLampColumns(ArenaBuilder& b) {
    UseJoint(b, -1);
    for (float azimuth : {0.0f, 60.0f, 120.0f, 240.0f, 300.0f}) {
        Vec3 at = AtAzimuth(azimuth, 20.6f);
        UseGroup(b, "columns", Limestone);
        AddBox(b, Place{at + Vec3(0, 0.35f, 0), azimuth}, Vec3(0.75f, 0.35f, 0.75f), {}, 1.5f);
        AddLathe(b, Place{at + Vec3(0, 0.7f, 0), azimuth},
                 {{0.55f, 0}, {0.42f, 0.3f}, {0.36f, 0.5f}, {0.3f, 5.4f}, {0.45f, 5.6f}, {0.5f, 5.9f}, {0, 5.95f}}, 12,
                 {3, 0, 3});
        UseGroup(b, "globes", Glow);
        std::vector<ProfilePoint> globe;
        for (int i = 0; i <= 6; ++i) {
            float a = kPi * i / 6 - kPi / 2;
            globe.push_back({0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        size_t first = b.vertices.size();
        AddLathe(b, Place{at + Vec3(0, 6.6f, 0)}, globe, 10, {1, 0.9f, 0.1f});
        for (size_t v = first; v < b.vertices.size(); ++v) b.vertices[v].normal = Vec3(0, 1, 0), b.vertices[v].fixedNormal = true;
    }
}

// Cypresses in stone urns, standing guard round the terrace.
void BuildCypresses(ArenaBuilder& b) {
    for (float azimuth : {90.0f, 150.0f, 210.0f, 270.0f}) {
        Vec3 at = AtAzimuth(azimuth, 21.3f);
        UseJoint(b, -1);
        UseGroup(b, "urns", Limestone);
        AddLathe(b, Place{at}, {{0.6f, 0}, {0.9f, 0.2f}, {1.1f, 1.1f}, {1.2f, 1.3f}, {1.0f, 1.35f}, {0, 1.35f}}, 12,
                 {2, 0, 1});
        UseGroup(b, "cypresses", Foliage);
        AddLathe(b, Place{at + Vec3(0, 1.3f, 0), azimuth},
                 {{0.7f, 0}, {1.15f, 1.0f}, {1.2f, 2.5f}, {1.0f, 4.2f}, {0.6f, 5.6f}, {0.2f, 6.4f}, {0, 6.7f}}, 12,
                 {3, 0, 2});
    }
}

// The hills far below: a jagged ring of dark forest fading into the night.
void BuildHills(ArenaBuilder& b) {
    UseJoint(b, -1);
    UseGroup(b, "hills", Foliage);
    const int segments = 120;
    std::vector<int> top, bottom;
    for (int k = 0; k <= segments; ++k) {
        float a = 2 * kPi * (k % segments) / segments;
        float ridge = FractalNoise(std::cos(a) * 2.5f + 5, std::sin(a) * 2.5f + 5, 4, 97);
        float height = -30 + 30 * ridge;
        float reach = 78 + 8 * FractalNoise(std::cos(a) * 3, std::sin(a) * 3, 2, 99);
        // Lit from straight above only, so they stay dark silhouettes in the night.
        top.push_back(AddVertex(b, Vec3(reach * std::sin(a), height, reach * std::cos(a)), Vec3(0, 1, 0)));
        bottom.push_back(AddVertex(b, Vec3(60 * std::sin(a), -45, 60 * std::cos(a)), Vec3(0, 1, 0)));
    }
    for (int k = 0; k < segments; ++k) {
        float s0 = 30.0f * k / segments, s1 = 30.0f * (k + 1) / segments;
        // Facing the centre: seen from inside, bottom k -> top k -> top k+1.
        const float st[8] = {s0, 1.0f, s0, 0.0f, s1, 0.0f, s1, 1.0f};
        AddQuadUv(b, bottom[k], top[k], top[k + 1], bottom[k + 1], st);
    }
}

// The cat on the rail: sitting, facing the ring; its head turns to watch
// the fight and its tail swishes over the drop.
void BuildCat(ArenaBuilder& b) {
    const Vec3 seat = AtAzimuth(kCatAzimuth, kRailRadius, kRailTop);
    const float facing = kCatAzimuth + 180;  // local +z towards the centre
    const size_t firstVertex = b.vertices.size(), firstJoint = b.joints.size();
    Place body{seat, facing};
    UseJoint(b, -1);
    UseGroup(b, "cat body", Fur);
    // Haunches and chest as one turned shape, leaning forward a little.
    AddLathe(b, Place{seat, facing, -12}, {{0, 0}, {0.42f, 0.05f}, {0.46f, 0.3f}, {0.34f, 0.7f}, {0.2f, 0.95f}, {0, 1.0f}},
             10, {1, 0.7f, 0.95f});
    // Forelegs.
    for (float side : {-0.13f, 0.13f})
        AddLathe(b, Place{body.Apply(Vec3(side, 0, 0.3f))}, {{0.07f, 0}, {0.08f, 0.6f}, {0, 0.62f}}, 5, {1, 0.7f, 0.9f});
    const Vec3 neck = body.Apply(Vec3(0, 0.95f, 0.12f));
    int head = AddJoint(b, "cat head", 0, neck,
                        [](float t) { return Vec3(6 * Wave(t, 2), 38 * Wave(t, 1) + 10 * Wave(t, 3), 5 * Wave(t, 1, 0.3f)); });
    UseJoint(b, head);
    UseGroup(b, "cat", Fur);
    AddLathe(b, Place{neck + Vec3(0, 0.02f, 0), facing},
             {{0, 0}, {0.17f, 0.03f}, {0.24f, 0.16f}, {0.22f, 0.32f}, {0.14f, 0.42f}, {0, 0.45f}}, 10, {1, 0.62f, 0.25f});
    // Ears: little pyramids leaning out from the crown.
    for (float side : {-1.0f, 1.0f}) {
        Place head{neck, facing};
        AddLathe(b, Place{head.Apply(Vec3(side * 0.12f, 0.34f, -0.02f)), facing, 0, -side * 22},
                 {{0.09f, 0}, {0, 0.24f}}, 4, {0.2f, 0.3f, 0.5f, 0.4f});
    }
    // The tail: three joints hanging over the outside of the rail.
    Vec3 root = body.Apply(Vec3(0, 0.08f, -0.38f));
    int parent = 0;
    for (int i = 0; i < 3; ++i) {
        Vec3 at = root + body.Turn(Vec3(0, -0.32f * i, -0.18f - 0.06f * i));
        float lag = 0.12f * i;
        parent = AddJoint(b, "cat tail" + std::to_string(i + 1), parent, at,
                          [lag, i](float t) {
                              return Vec3(10 * Wave(t, 2, lag), 0, (18 + 8 * i) * Wave(t, 2, lag + 0.1f) + 6 * Wave(t, 5, lag));
                          });
        UseJoint(b, parent);
        Vec3 next = root + body.Turn(Vec3(0, -0.32f * (i + 1), -0.18f - 0.06f * (i + 1)));
        Vec3 d = next - at;
        float length = float(Length(d));
        float tilt = std::atan2(float(std::hypot(d.x, d.z)), -d.y) * 180 / kPi;
        AddLathe(b, Place{next, facing + 180, 180 - tilt},
                 {{0.05f - 0.012f * i, 0}, {0.06f - 0.012f * i, length}}, 5, {1, 0.7f, 0.9f});
    }
    UseJoint(b, -1);
    // Built at life size, then grown about its seat.
    for (size_t v = firstVertex; v < b.vertices.size(); ++v) b.vertices[v].position = seat + (b.vertices[v].position - seat) * kCatSize;
    for (size_t j = firstJoint; j < b.joints.size(); ++j) b.joints[j].position = seat + (b.joints[j].position - seat) * kCatSize;
}

}  // namespace

ArenaContent BuildLunarium() {
    ArenaBuilder b(kScale, {1, 25, 24});  // 24 frames at time scale 100: a ten-second loop
    const char* names[kMaterialCount] = {"mosaic", "paving", "limestone", "bronze", "plaster",
                                         "brass", "foliage", "fur", "glow"};
    for (int m = 0; m < kMaterialCount; ++m) AddMaterial(b, names[m], m == Bronze || m == Brass);
    BuildFloor(b);
    BuildBalustrade(b);
    BuildObservatory(b);
    BuildCypresses(b);
    BuildLampColumns(b);
    BuildHills(b);
    BuildTelescope(b);
    BuildBellTower(b);
    BuildLanterns(b);
    BuildCat(b);

    ArenaContent a;
    a.pack = "Lunarium";
    a.modelId = 103;
    a.textureId = 104;
    a.soundId = 101;
    a.model = FinishArena(b);
    a.textures = {PaintMosaic(), PaintPaving(), PaintLimestone(), PaintBronzeSphere(), PaintPlaster(),
                  PaintBrassSphere(), PaintFoliage(), PaintFur(), PaintGlow()};
    a.ambient = NightTerraceAmbience();
    a.moonId = 102;
    a.moon = PaintGirlMoon();
    return a;
}
