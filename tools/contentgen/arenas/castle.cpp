// "DAMSEL IN DISTRESS": the courtyard of a round castle on a crag above a
// green valley, mountains behind. The ring is laid in concentric
// flagstones inside a kerb; flags fly and ripple on poles round it and on
// the towers; crows circle overhead.
#include <cmath>
#include <iterator>

#include "arenas/arena_paint.h"
#include "arenas/arenas.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kScale = 0.3f;
constexpr float kRingRadius = 34 * kScale;
constexpr float kKerbRadius = kRingRadius + 0.7f;
constexpr float kWallInner = 24.0f, kWallOuter = 26.5f, kWallTop = 6.5f;
constexpr float kTowerDistance = 25.5f, kTowerRadius = 3.8f, kTowerTop = 14.0f;

enum Material { Stone, Floor, Cloth, Timber, kMaterialCount };

// Stone bands down the image (each mapped once over its surface's height):
constexpr float kAshlarTop = 0.01f, kAshlarBottom = 0.49f;  // dressed walls
constexpr float kSlitTop = 0.2f, kSlitBottom = 0.36f;      // arrow slits in the walls' band
constexpr float kPlainTop = 0.4f, kPlainBottom = 0.47f;    // a plain strip below them, for tops and ledges
constexpr float kCragTop = 0.51f, kCragBottom = 0.74f;      // raw rock
constexpr float kGrassTop = 0.76f, kGrassBottom = 0.99f;    // turf and forest
// Timber bands: slate roofs above, planks below.
constexpr float kSlateTop = 0.01f, kSlateBottom = 0.49f, kPlankTop = 0.51f, kPlankBottom = 0.99f;
// Cloth atlas: three flag designs side by side and a strip of black feathers.
constexpr TexRect kFlags[3] = {{0.0f, 0.02f, 0.31f, 0.98f}, {0.33f, 0.02f, 0.64f, 0.98f}, {0.66f, 0.02f, 0.96f, 0.98f}};
constexpr TexRect kFeathers{0.975f, 0.1f, 0.995f, 0.9f};

Vec3 AtAzimuth(float azimuth, float distance, float height = 0) {
    float a = azimuth * kPi / 180;
    return Vec3(distance * std::sin(a), height, distance * std::cos(a));
}

// --- Textures -----------------------------------------------------------------

RgbImage PaintStone() {
    Canvas c(512, 512);
    PaintEach(c, [](float u, float v) {
        float g = TileFractal(u, v, 8, 5, 201);
        if (v < 0.5f) {
            // Ashlar: courses of warm grey blocks with dark mortar.
            Course k = CourseAt(u, v / 0.5f, 8, 6, true);
            float tone = 0.82f + 0.2f * BlockRandom(k.row, k.column, 203);
            Rgb block = Mix(Hex(0x8E877A), Hex(0xB8B0A0), g) * tone;
            block = Mix(block, Hex(0x5F6B45), SmoothStep(0.7f, 0.85f, TileFractal(u, v, 4, 3, 205)) * 0.5f);  // moss
            float mortar = Clamp01(1 - k.edge * 260);
            float bevel = Clamp01(1 - k.edge * 90) * (k.across < 0.5f ? 0.12f : -0.1f);
            Rgb wall = Mix(block * (1 + bevel), Hex(0x3B3630), mortar * 0.9f);
            // An arrow slit in the middle of every repeat, in a dressed frame.
            float across = std::fabs(u - 0.5f);
            if (v > kSlitTop - 0.015f && v < kSlitBottom + 0.015f && across < 0.03f) wall = Mix(Hex(0xB8B0A0), Hex(0xCFC8B8), g);
            if (v > kSlitTop && v < kSlitBottom && across < 0.012f) wall = Hex(0x141312);
            return wall;
        }
        if (v < 0.75f) {
            // Raw rock: strata across, fine cracks, weathering.
            float strata = 0.5f + 0.5f * std::sin(2 * kPi * (v * 14 + 1.5f * TileNoise(u, v, 4, 206)));
            float cracks = std::fabs(TileFractal(u, v, 8, 3, 207) - 0.5f);
            Rgb rock = Mix(Hex(0x5A544C), Hex(0x958B7C), g) * (0.85f + 0.2f * strata);
            return Mix(rock * 0.5f, rock, Clamp01(cracks * 25));
        }
        float blades = TileNoise(u * 3, v, 64, 209);
        Rgb grass = Mix(Hex(0x35602A), Hex(0x6E9A3E), g);
        return grass * (0.8f + 0.3f * blades);
    });
    return ToBitmap(c);
}

// Flagstones, tileable both ways: irregular slabs of grey-buff stone.
RgbImage PaintFlagstones() {
    Canvas c(512, 512);
    PaintEach(c, [](float u, float v) {
        Course k = CourseAt(u, v, 6, 4, true);
        float tone = 0.8f + 0.25f * BlockRandom(k.row, k.column, 211);
        float hue = BlockRandom(k.row, k.column, 213);
        float g = TileFractal(u, v, 8, 5, 215);
        Rgb slab = Mix(Mix(Hex(0x9C9484), Hex(0xA89878), hue), Hex(0xC9C1AE), g) * tone;
        float wear = SmoothStep(0.6f, 0.9f, TileFractal(u, v, 4, 3, 217));
        slab = Mix(slab, slab * 0.8f, wear);
        float joint = Clamp01(1 - k.edge * 220);
        return Mix(slab, Hex(0x2F2B25), joint * 0.85f);
    });
    return ToBitmap(c);
}

// Three flags: a gold lion-ish chevron on crimson, a white tower on royal
// blue, a black-and-gold checky field; each with a fringed fly edge. The
// last strip is crow feathers.
RgbImage PaintCloth() {
    Canvas c(512, 256);
    PaintEach(c, [](float u, float v) {
        if (u > 0.97f) return Mix(Hex(0x0B0B10), Hex(0x2B2F44), TileNoise(u, v, 32, 221));
        int design = u < 0.33f ? 0 : (u < 0.66f ? 1 : 2);
        float x = (u - design * 0.33f) / 0.31f, y = v;  // 0..1 across the flag (x from the pole)
        float weave = 0.92f + 0.08f * TileNoise(u, v, 128, 223);
        Rgb colour;
        if (design == 0) {
            colour = Hex(0xB3202A);
            float chevron = std::fabs(y - 0.5f) * 1.4f - (x - 0.35f) * 0.9f;
            if (std::fabs(chevron) < 0.1f) colour = Hex(0xF0C03A);
        } else if (design == 1) {
            colour = Hex(0x1F3E9C);
            float tx = std::fabs(x - 0.45f), ty = y;
            bool tower = (tx < 0.14f && ty > 0.3f && ty < 0.8f) ||
                         (tx < 0.2f && ty > 0.22f && ty < 0.32f && std::fmod((x - 0.25f) * 25, 2.0f) < 1.0f);
            if (tower) colour = Hex(0xF4F1E6);
        } else {
            int cx = int(x * 6), cy = int(y * 4);
            colour = ((cx + cy) & 1) ? Hex(0x1A1A1A) : Hex(0xE0A92E);
        }
        if (x > 0.93f) colour = Mix(colour, Hex(0xF0C03A), 0.8f);  // fringe
        if (x < 0.05f) colour = colour * 0.7f;                     // sleeve round the pole
        return colour * weave;
    });
    return ToBitmap(c);
}

RgbImage PaintTimber() {
    Canvas c(256, 512);
    PaintEach(c, [](float u, float v) {
        if (v < 0.5f) {
            // Slates in overlapping rows, blue-grey.
            Course k = CourseAt(u, v / 0.5f, 10, 8, true);
            float tone = 0.8f + 0.25f * BlockRandom(k.row, k.column, 231);
            Rgb slate = Mix(Hex(0x3E4A5C), Hex(0x667489), TileFractal(u, v, 8, 3, 233)) * tone;
            float edge = k.across > 0.85f ? 0.55f : 1.0f;
            return slate * edge;
        }
        // Planks along t with grain and iron nails.
        float plank = std::fmod(u * 6, 1.0f);
        float grain = TileNoise(u * 6, v * 0.5f, 32, 235);
        Rgb wood = Mix(Hex(0x5C3B1E), Hex(0x8E6236), grain) * (0.85f + 0.2f * BlockRandom(0, int(u * 6), 237));
        if (plank < 0.05f || plank > 0.95f) wood = wood * 0.45f;
        return wood;
    });
    return ToBitmap(c);
}

// --- The set ----------------------------------------------------------------------

void BuildCourtyard(ArenaBuilder& b) {
    UseJoint(b, -1);
    UseGroup(b, "ring", Floor);
    LatheUv courses{10, 0.0f, 2.0f};
    AddGroundRing(b, Vec3(), 0, kRingRadius, 64, 8, 0, &courses);
    UseGroup(b, "kerb", Stone);
    const float kerbHeight = 0.16f;
    AddLathe(b, Place{}, {{kRingRadius, kerbHeight}, {kRingRadius, 0}}, 64, {40, kAshlarTop, kAshlarTop + 0.03f});
    AddLathe(b, Place{}, {{kKerbRadius, kerbHeight}, {kRingRadius, kerbHeight}}, 64, {40, kPlainTop, kPlainBottom});
    AddLathe(b, Place{}, {{kKerbRadius, 0}, {kKerbRadius, kerbHeight}}, 64, {40, kAshlarTop, kAshlarTop + 0.03f});
    UseGroup(b, "courtyard", Floor);
    AddGroundRing(b, Vec3(0, kerbHeight * 0.0f, 0), kKerbRadius, kWallInner, 64, 5, 4.0f);
    // The paving runs on under the wall: the courtyard's 64 chords and the
    // wall's 72 do not meet, and without it slivers of what lies beyond
    // showed at the foot of the wall.
    AddGroundRing(b, Vec3(), kWallInner, kWallInner + 0.6f, 64, 1, 4.0f);
}

void BuildWalls(ArenaBuilder& b) {
    UseJoint(b, -1);
    UseGroup(b, "walls", Stone);
    const int sides = 72;
    // Inner face (towards the ring), the wall walk, the outer face down to the crag.
    AddLathe(b, Place{}, {{kWallInner, kWallTop}, {kWallInner, 0}}, sides, {16, kAshlarTop, kAshlarBottom});
    AddLathe(b, Place{}, {{kWallOuter, kWallTop}, {kWallInner, kWallTop}}, sides, {16, kPlainTop, kPlainBottom});
    AddLathe(b, Place{}, {{kWallOuter, -4}, {kWallOuter, kWallTop}}, sides, {18, kAshlarBottom, kAshlarTop});
    // Merlons on the outer edge of the wall walk.
    const int merlons = 60;
    for (int i = 0; i < merlons; ++i) {
        float azimuth = 360.0f * i / merlons;
        AddBox(b, Place{AtAzimuth(azimuth, kWallOuter - 0.4f, kWallTop + 0.7f), azimuth}, Vec3(0.8f, 0.7f, 0.4f),
               {0, 0.1f, 0.15f, 0.3f});
    }
    // The crag the castle stands on: a steep rock knobbled by noise, more
    // as it falls away from the wall's foot.
    UseGroup(b, "crag", Stone);
    size_t first = b.vertices.size();
    // Each ledge takes the rock band once, so the rock keeps its grain.
    const ProfilePoint ledges[] = {{kWallOuter, -4},        {kWallOuter + 1.2f, -7}, {kWallOuter + 2.8f, -11},
                                   {kWallOuter + 3.5f, -16}, {kWallOuter + 5.5f, -22}, {kWallOuter + 9, -29},
                                   {kWallOuter + 15, -38}};
    for (size_t i = 0; i + 1 < std::size(ledges); ++i)
        AddLathe(b, Place{}, {ledges[i], ledges[i + 1]}, 64, {28, kCragTop, kCragBottom, 0.37f * i}, true);
    for (size_t v = first; v < b.vertices.size(); ++v) {
        Vec3& p = b.vertices[v].position;
        const float depth = Clamp01((-4 - p.y) / 6);
        const float bump = FractalNoise(p.x * 0.12f + 3, p.z * 0.12f + p.y * 0.1f, 4, 251) - 0.5f;
        const float out = 1 + depth * 0.22f * bump;
        p.x *= out, p.z *= out;
        p.y += depth * 2.0f * (FractalNoise(p.x * 0.2f, p.z * 0.2f, 2, 253) - 0.5f);
    }
}

// A flag flying from a pole: a chain of joints along its length, each
// turning a little more than the last, so a ripple runs out to the fly.
void AddFlag(ArenaBuilder& b, Vec3 hoist, float azimuth, float length, float height, const TexRect& uv, float lag,
             const std::string& name) {
    const int segments = 5, rows = 2;
    const Vec3 along = AtAzimuth(azimuth, 1);
    std::vector<int> joints;
    int parent = 0;
    for (int j = 0; j < segments; ++j) {
        float amplitude = 7 + 5 * j;
        parent = AddJoint(b, name + "_" + std::to_string(j), parent, hoist + along * (length * j / segments),
                          [amplitude, lag, j](float t) {
                              return Vec3(3 * Wave(t, 4, lag - 0.13f * j), amplitude * Wave(t, 4, lag - 0.18f * j),
                                          4 * Wave(t, 2, lag - 0.1f * j));
                          });
        joints.push_back(parent);
    }
    UseGroup(b, "flags", Cloth);
    for (int side = 0; side < 2; ++side) {
        std::vector<int> index;
        for (int c = 0; c <= segments; ++c) {
            UseJoint(b, joints[c == 0 ? 0 : c - 1]);
            for (int r = 0; r <= rows; ++r) {
                float sag = 0.12f * float(c) / segments;
                index.push_back(AddVertex(b, hoist + along * (length * c / segments) + Vec3(0, -height * r / rows - sag, 0)));
            }
        }
        for (int c = 0; c < segments; ++c)
            for (int r = 0; r < rows; ++r) {
                int a = index[c * (rows + 1) + r], d = index[(c + 1) * (rows + 1) + r];
                int e = index[(c + 1) * (rows + 1) + r + 1], f = index[c * (rows + 1) + r + 1];
                float s0 = uv.s0 + (uv.s1 - uv.s0) * c / segments, s1 = uv.s0 + (uv.s1 - uv.s0) * (c + 1) / segments;
                float t0 = uv.t0 + (uv.t1 - uv.t0) * r / rows, t1 = uv.t0 + (uv.t1 - uv.t0) * (r + 1) / rows;
                if (side == 0) {
                    AddQuad(b, a, d, e, f, s0, t0, s1, t1);
                } else {
                    const float st[8] = {s0, t0, s0, t1, s1, t1, s1, t0};
                    AddQuadUv(b, a, f, e, d, st);
                }
            }
    }
    UseJoint(b, -1);
}

void AddTower(ArenaBuilder& b, Vec3 at, float radius, float top, int flagDesign, int index) {
    UseJoint(b, -1);
    UseGroup(b, "towers", Stone);
    AddLathe(b, Place{at}, {{radius + 0.3f, -6}, {radius, 0}, {radius, top}}, 20, {5, kAshlarBottom, kAshlarTop});
    AddLathe(b, Place{at}, {{radius, top}, {radius + 0.5f, top + 0.3f}, {radius + 0.5f, top + 0.8f}}, 20, {5, kPlainTop, kPlainBottom});
    UseGroup(b, "roofs", Timber);
    AddLathe(b, Place{at + Vec3(0, top + 0.8f, 0)}, {{radius + 0.7f, 0}, {radius * 0.5f, radius * 0.9f}, {0, radius * 1.7f}},
             20, {4, kSlateBottom, kSlateTop});
    // A pennant on the spire.
    const Vec3 spire = at + Vec3(0, top + 0.8f + radius * 1.7f, 0);
    UseGroup(b, "poles", Timber);
    AddLathe(b, Place{spire}, {{0.07f, 0}, {0.05f, 2.4f}, {0, 2.5f}}, 5, {1, kPlankTop, kPlankBottom});
    AddFlag(b, spire + Vec3(0, 1.5f, 0), 90 + 20 * index, 2.6f, 0.9f, kFlags[flagDesign], 0.21f * index,
            "pennant" + std::to_string(index));
}

void BuildTowers(ArenaBuilder& b) {
    int index = 0;
    for (float azimuth : {45.0f, 135.0f, 225.0f, 315.0f}) AddTower(b, AtAzimuth(azimuth, kTowerDistance), kTowerRadius, kTowerTop, index % 3, index), ++index;
    // The gatehouse's twin towers flanking the gate at +z.
    AddTower(b, AtAzimuth(-9, kWallInner + 1.6f), 2.4f, 11.5f, 1, index++);
    AddTower(b, AtAzimuth(9, kWallInner + 1.6f), 2.4f, 11.5f, 1, index++);
    // The gate: a stone arch framing oak doors.
    UseJoint(b, -1);
    UseGroup(b, "gate", Timber);
    AddBox(b, Place{AtAzimuth(0, kWallInner - 0.05f, 2.6f), 180}, Vec3(2.2f, 2.6f, 0.15f), {0, kPlankTop, 1, kPlankBottom});
    UseGroup(b, "walls", Stone);
    AddBox(b, Place{AtAzimuth(0, kWallInner - 0.3f, 5.6f), 180}, Vec3(2.8f, 0.5f, 0.35f), {0, 0.05f, 0.5f, 0.1f});
    for (float side : {-1.0f, 1.0f})
        AddBox(b, Place{AtAzimuth(side * 6.2f, kWallInner - 0.3f, 2.8f), 180 + side * 6.2f}, Vec3(0.5f, 2.8f, 0.35f),
               {0, 0.05f, 0.1f, 0.45f});
    // The keep beyond the far wall, rising high with its own battlements.
    const Vec3 keep = AtAzimuth(180, 33);
    UseGroup(b, "keep", Stone);
    // Three storeys, each taking the dressed-stone band once.
    for (int storey = 0; storey < 3; ++storey)
        AddBox(b, Place{keep + Vec3(0, -6 + 28.0f / 3 * (storey + 0.5f), 0)}, Vec3(7, 14.0f / 3, 6),
               {0, kAshlarTop, 1.5f, kAshlarBottom});
    for (int i = 0; i < 7; ++i)
        for (int side = 0; side < 2; ++side) {
            float x = -6 + 2.0f * i;
            AddBox(b, Place{keep + Vec3(x, 22.6f, side ? 5.6f : -5.6f)}, Vec3(0.6f, 0.6f, 0.4f), {0, 0.1f, 0.15f, 0.3f});
        }
    UseGroup(b, "roofs", Timber);
    AddLathe(b, Place{keep + Vec3(0, 22, 0), 45}, {{7.5f, 0}, {0, 7}}, 4, {4, kSlateBottom, kSlateTop});
}

// The courtyard's life: a well with a little roof, barrels and crates by
// the walls.
void AddBarrel(ArenaBuilder& b, Vec3 at, float size) {
    AddLathe(b, Place{at, at.x * 37},
             {{0, 0}, {0.5f * size, 0}, {0.6f * size, 0.6f * size}, {0.5f * size, 1.2f * size}, {0, 1.2f * size}}, 10,
             {2, kPlankTop, kPlankBottom});
}

void BuildCourtyardProps(ArenaBuilder& b) {
    UseJoint(b, -1);
    const Vec3 well = AtAzimuth(300, 17.5f);
    UseGroup(b, "walls", Stone);
    AddLathe(b, Place{well}, {{1.5f, 0}, {1.5f, 1.0f}, {1.1f, 1.0f}, {1.1f, 0.2f}}, 16, {3, kAshlarTop, 0.12f});
    UseGroup(b, "well", Timber);
    for (float side : {-1.0f, 1.0f}) AddBox(b, Place{well + Vec3(side * 1.25f, 1.9f, 0)}, Vec3(0.1f, 1.0f, 0.1f), {0, kPlankTop, 0.2f, 0.9f});
    AddLathe(b, Place{well + Vec3(0, 2.8f, 0), 0, 0, 90}, {{0.12f, -1.3f}, {0.12f, 1.3f}}, 6, {1, kPlankTop, kPlankBottom});
    AddLathe(b, Place{well + Vec3(0, 2.9f, 0), 45}, {{2.1f, 0}, {0, 1.3f}}, 4, {2, kSlateBottom, kSlateTop});
    UseGroup(b, "barrels", Timber);
    const float barrels[][3] = {{75, 21.5f, 1.0f}, {79, 22.3f, 0.9f}, {83, 21.6f, 1.1f}, {200, 21.8f, 1.0f}, {205, 22.5f, 0.85f}};
    for (const auto& barrel : barrels) AddBarrel(b, AtAzimuth(barrel[0], barrel[1]), barrel[2]);
    const float crates[][3] = {{92, 22.0f, 0.8f}, {94, 21.0f, 0.6f}, {250, 22.2f, 0.9f}, {254, 21.6f, 0.7f}};
    for (const auto& crate : crates) {
        Vec3 at = AtAzimuth(crate[0], crate[1], crate[2]);
        AddBox(b, Place{at, crate[0] * 3}, Vec3(crate[2], crate[2], crate[2]), {0, kPlankTop, 1, kPlankBottom});
    }
    // A stack: one crate on another.
    AddBox(b, Place{AtAzimuth(93, 21.6f, 2.2f), 20}, Vec3(0.6f, 0.6f, 0.6f), {0, kPlankTop, 1, kPlankBottom});
}

// Banner poles round the ring, each flying a flag.
void BuildBannerPoles(ArenaBuilder& b) {
    const int poles = 8;
    for (int i = 0; i < poles; ++i) {
        float azimuth = 360.0f * i / poles + 22.5f;
        Vec3 foot = AtAzimuth(azimuth, kKerbRadius + 2.4f);
        UseJoint(b, -1);
        UseGroup(b, "poles", Timber);
        AddLathe(b, Place{foot}, {{0.35f, 0}, {0.3f, 0.5f}, {0.12f, 0.6f}, {0.1f, 7.4f}, {0.18f, 7.5f}, {0, 7.7f}}, 6,
                 {1, kPlankTop, kPlankBottom});
        // Flags stream the same way, as one wind blows them all.
        AddFlag(b, foot + Vec3(0, 7.2f, 0), 100 + 6 * std::sin(float(i)), 3.2f, 1.8f, kFlags[i % 3], 0.09f * i,
                "flag" + std::to_string(i));
    }
}

// The valley below and the mountains behind.
void BuildLandscape(ArenaBuilder& b) {
    UseJoint(b, -1);
    UseGroup(b, "valley", Stone);
    LatheUv turf{24, kGrassTop, kGrassBottom};
    AddGroundRing(b, Vec3(0, -38, 0), 40, 120, 48, 4, 0, &turf);
    // In sectors, each its own group: from the courtyard most sectors'
    // ridges stay below the line of sight over the wall, and those are not
    // drawn at all.
    const int segments = 96, sectors = 16;
    std::vector<int> peak, foot;
    for (int k = 0; k <= segments; ++k) {
        float a = 2 * kPi * (k % segments) / segments;
        float ridge = FractalNoise(std::cos(a) * 2 + 9, std::sin(a) * 2 + 9, 4, 241);
        float height = -5 + 40 * ridge * ridge;
        float reach = 82 + 10 * FractalNoise(std::cos(a) * 3, std::sin(a) * 3, 2, 243);
        peak.push_back(AddVertex(b, Vec3(reach * std::sin(a), height, reach * std::cos(a))));
        foot.push_back(AddVertex(b, Vec3(70 * std::sin(a), -38, 70 * std::cos(a))));
    }
    for (int k = 0; k < segments; ++k) {
        UseGroup(b, "mountains " + std::to_string(k * sectors / segments), Stone);
        float s0 = 24.0f * k / segments, s1 = 24.0f * (k + 1) / segments;
        const float st[8] = {s0, kGrassBottom, s0, kCragTop, s1, kCragTop, s1, kGrassBottom};
        AddQuadUv(b, foot[k], peak[k], peak[k + 1], foot[k + 1], st);
    }
}

// Two crows wheeling over the courtyard, wings beating.
void BuildCrows(ArenaBuilder& b) {
    const float crows[][4] = {{15, 17, 1, 0.0f}, {11, 21, -1, 0.4f}};  // radius, height, direction, phase
    int index = 0;
    for (const auto& c : crows) {
        float radius = c[0], height = c[1], direction = c[2], phase = c[3];
        int wheel = AddJoint(b, "crow wheel" + std::to_string(index), 0, Vec3(0, height, 0),
                             [direction, phase](float t) {
                                 return Vec3(0, direction * 360 * (t + phase), 6 * Wave(t, 2, phase));
                             });
        const Vec3 body = Vec3(radius, height, 0);
        const float heading = direction > 0 ? 180.0f : 0.0f;  // flying round the circle
        int bodyJoint = AddJoint(b, "crow" + std::to_string(index), wheel, body,
                                 [phase](float t) { return Vec3(8 * Wave(t, 5, phase), 0, 0); });
        UseJoint(b, bodyJoint);
        UseGroup(b, "crows", Cloth);
        AddLathe(b, Place{body, heading, 90}, {{0, -0.6f}, {0.14f, -0.35f}, {0.17f, 0.1f}, {0.12f, 0.45f}, {0, 0.65f}}, 5,
                 {kFeathers.s1 - kFeathers.s0, kFeathers.t0, kFeathers.t1, kFeathers.s0});
        for (float side : {-1.0f, 1.0f}) {
            int wing = AddJoint(b, "crow wing" + std::to_string(index) + (side > 0 ? "r" : "l"), bodyJoint, body,
                                [side, phase](float t) { return Vec3(0, 0, side * 35 * Wave(t, 20, phase)); });
            UseJoint(b, wing);
            Place p{body, heading};
            int root0 = AddVertex(b, p.Apply(Vec3(0, 0.05f, -0.25f))), root1 = AddVertex(b, p.Apply(Vec3(0, 0.05f, 0.25f)));
            int tip0 = AddVertex(b, p.Apply(Vec3(side * 1.1f, 0.1f, -0.1f))), tip1 = AddVertex(b, p.Apply(Vec3(side * 0.9f, 0.1f, 0.2f)));
            const float st[6] = {kFeathers.s0, kFeathers.t0, kFeathers.s1, kFeathers.t0, kFeathers.s1, kFeathers.t1};
            // Both faces.
            AddTriangle(b, root0, root1, tip1, st), AddTriangle(b, root0, tip1, tip0, st);
            AddTriangle(b, root0, tip1, root1, st), AddTriangle(b, root0, tip0, tip1, st);
        }
        ++index;
    }
    UseJoint(b, -1);
}

}  // namespace

ArenaContent BuildCastle() {
    ArenaBuilder b(kScale, {2, 14, 2.4f});  // 12 frames at 2.4 per second, time scale 1000: a 5 s loop
    AddMaterial(b, "stone");
    AddMaterial(b, "flagstones");
    AddMaterial(b, "cloth");
    AddMaterial(b, "timber");
    BuildCourtyard(b);
    BuildWalls(b);
    BuildLandscape(b);
    BuildTowers(b);
    BuildCourtyardProps(b);
    BuildBannerPoles(b);
    BuildCrows(b);

    ArenaContent a;
    a.pack = "Castle";
    a.modelId = 101;
    a.textureId = 103;
    a.soundId = 102;
    a.model = FinishArena(b);
    a.textures = {PaintStone(), PaintFlagstones(), PaintCloth(), PaintTimber()};
    a.ambient = CastleAmbience();
    return a;
}
