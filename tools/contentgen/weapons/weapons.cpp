// The Armory1 weapons. Each model is built from a few lofted pieces: a
// blade swept along +z from the guard to the point (curved for the katana
// and the sabre, with the point brought back onto the grip's axis), a
// guard, a grip and a pommel, in model units (95 units
// from the grip to the point is the rig's 1.9 world units). Blades are
// smooth-shaded from flat to edge so the edges catch the light; they use the shiny,
// sphere-mapped material. Every model ends with a small "waste" group
// inside the grip, which is never drawn.
#include "weapons/weapons.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "formats/bmp_writer.h"
#include "formats/ms3d_writer.h"
#include "generators.h"
#include "formats/ms3d_writer.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kBladeTip = 95.0f;  // grip to point, model units

// --- Mesh building ------------------------------------------------------------

struct P3 {
    float x, y, z;
};
P3 operator-(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 operator+(P3 a, P3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
P3 operator*(P3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
P3 CrossP(P3 a, P3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
P3 Unit(P3 a) {
    float l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return l > 0 ? a * (1 / l) : P3{0, 0, 1};
}

struct MeshBuilder {
    Ms3dFile file;

    int Group(const char* name, int material) {
        Ms3dFileGroup g;
        g.name = name;
        g.material = int8_t(material);
        file.groups.push_back(g);
        return int(file.groups.size()) - 1;
    }
    uint16_t Vertex(P3 p) {
        Ms3dFileVertex v;
        v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
        file.vertices.push_back(v);
        return uint16_t(file.vertices.size() - 1);
    }
    // A triangle with its own face normal at every corner (flat shading)
    // or the given corner normals (smooth).
    void Triangle(int group, P3 a, P3 b, P3 c, const float st[6], const P3* normals = nullptr) {
        Ms3dFileTriangle t;
        P3 face = Unit(CrossP(b - a, c - a));
        P3 corners[3] = {a, b, c};
        for (int k = 0; k < 3; ++k) {
            t.vertices[k] = Vertex(corners[k]);
            P3 n = normals ? normals[k] : face;
            t.normals[k][0] = n.x, t.normals[k][1] = n.y, t.normals[k][2] = n.z;
            t.s[k] = st[2 * k], t.t[k] = st[2 * k + 1];
        }
        t.smoothingGroup = normals ? 1 : 0;
        file.triangles.push_back(t);
        file.groups[group].triangles.push_back(uint16_t(file.triangles.size() - 1));
    }
    void Quad(int group, P3 a, P3 b, P3 c, P3 d, float s0, float s1, float t0, float t1, const P3* n = nullptr) {
        const float st1[6] = {s0, t0, s1, t0, s1, t1}, st2[6] = {s0, t0, s1, t1, s0, t1};
        if (n) {
            const P3 n1[3] = {n[0], n[1], n[2]}, n2[3] = {n[0], n[2], n[3]};
            Triangle(group, a, b, c, st1, n1);
            Triangle(group, a, c, d, st2, n2);
        } else {
            Triangle(group, a, b, c, st1);
            Triangle(group, a, c, d, st2);
        }
    }
};

// A ring of points across the piece at one station along it.
using Section = std::vector<P3>;

// Joins consecutive sections side by side (closed rings). Smooth pieces
// get normals pointing out from the ring's centre.
void Loft(MeshBuilder& m, int group, const std::vector<Section>& rings, bool smooth) {
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        const Section &a = rings[r], &b = rings[r + 1];
        size_t n = a.size();
        P3 ca{0, 0, 0}, cb{0, 0, 0};
        for (size_t i = 0; i < n; ++i) ca = ca + a[i] * (1.0f / n), cb = cb + b[i] * (1.0f / n);
        for (size_t i = 0; i < n; ++i) {
            size_t k = (i + 1) % n;
            float s0 = float(i) / n, s1 = float(i + 1) / n, t0 = float(r) / (rings.size() - 1),
                  t1 = float(r + 1) / (rings.size() - 1);
            if (smooth) {
                const P3 normals[4] = {Unit(a[i] - ca), Unit(a[k] - ca), Unit(b[k] - cb), Unit(b[i] - cb)};
                m.Quad(group, a[i], a[k], b[k], b[i], s0, s1, t0, t1, normals);
            } else {
                m.Quad(group, a[i], a[k], b[k], b[i], s0, s1, t0, t1);
            }
        }
    }
}

// Closes a ring with a fan to a point (a blade's tip, a pommel's end).
void Cap(MeshBuilder& m, int group, const Section& ring, P3 apex, bool outward) {
    for (size_t i = 0; i < ring.size(); ++i) {
        size_t k = (i + 1) % ring.size();
        const float st[6] = {float(i) / ring.size(), 0.9f, float(k) / ring.size(), 0.9f, 0.5f, 1.0f};
        if (outward) m.Triangle(group, ring[i], ring[k], apex, st);
        else m.Triangle(group, ring[k], ring[i], apex, st);
    }
}

Section Ring(float z, float rx, float ry, int sides, float phase = 0) {
    Section s;
    for (int i = 0; i < sides; ++i) {
        float a = phase + 2 * kPi * i / sides;
        s.push_back({rx * std::cos(a), ry * std::sin(a), z});
    }
    return s;
}

// A blade cross-section at distance z along the blade: width across (y),
// thickness (x), bent back by `curve` (y offset at z), single or double edged.
Section BladeSection(float z, float width, float thickness, float bend, bool singleEdge) {
    float y0 = bend;
    if (singleEdge)  // spine (thick, +y side), two flats, the edge (-y side)
        return {{0, y0 + width * 0.5f, z}, {-thickness * 0.5f, y0 + width * 0.15f, z}, {0, y0 - width * 0.5f, z},
                {thickness * 0.5f, y0 + width * 0.15f, z}};
    return {{0, y0 + width * 0.5f, z}, {-thickness * 0.5f, y0, z}, {0, y0 - width * 0.5f, z}, {thickness * 0.5f, y0, z}};
}

struct BladeShape {
    float start;                      // z where the blade leaves the guard
    std::function<float(float)> width;  // at fraction 0..1 of the blade
    float thickness;
    float sag;  // how far the middle of a curved blade bows out on the edge side
    bool singleEdge;
    int stations;
};

// A double-edged blade's section with a fuller: the edges, a narrow bevel
// behind each that catches the light as a bright line, the flats, and a
// groove down the middle of each flat, `fuller` deep.
Section FullerSection(float z, float width, float thickness, float fuller) {
    const float w = width * 0.5f, t = thickness * 0.5f;
    const float depth = t * fuller;
    Section s;
    const P3 half[6] = {{0, w, z}, {-t * 0.45f, w * 0.78f, z}, {-t, w * 0.3f, z}, {-t + depth, 0, z}, {-t, -w * 0.3f, z},
                        {-t * 0.45f, -w * 0.78f, z}};
    for (const P3& p : half) s.push_back(p);
    s.push_back({0, -w, z});
    for (int i = 5; i >= 1; --i) s.push_back({-half[i].x, half[i].y, z});
    return s;
}

// Offset of a curved blade's centre line (y) at fraction f: it leaves the
// guard leaning to the edge side and bends back so the point comes to the
// grip's axis, where the fight's sword tip is.
float BladeBend(const BladeShape& b, float f) { return -4 * b.sag * f * (1 - f); }

// Smooth normals round a blade's cross-section: each corner's the mean of
// its two sides' outward perpendiculars. The flats face out to the sides
// and the edges face along the blade's width, so a polished blade shades
// from flat to edge and its edges catch the light whichever way it turns.
std::vector<P3> SectionNormals(const Section& s) {
    const size_t n = s.size();
    std::vector<P3> normals(n);
    for (size_t i = 0; i < n; ++i) {
        const P3 prev = s[(i + n - 1) % n], here = s[i], next = s[(i + 1) % n];
        const P3 a = here - prev, b = next - here;
        // The section runs counter-clockwise seen from the tip (+z), so the
        // outward perpendicular of a side d is (d.y, -d.x).
        normals[i] = Unit(P3{a.y, -a.x, 0} * (1 / std::sqrt(a.x * a.x + a.y * a.y)) +
                          P3{b.y, -b.x, 0} * (1 / std::sqrt(b.x * b.x + b.y * b.y)));
    }
    return normals;
}

void LoftBlade(MeshBuilder& m, int group, const std::vector<Section>& rings) {
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        const Section &a = rings[r], &b = rings[r + 1];
        const std::vector<P3> na = SectionNormals(a), nb = SectionNormals(b);
        const size_t n = a.size();
        for (size_t i = 0; i < n; ++i) {
            const size_t k = (i + 1) % n;
            const float s0 = float(i) / n, s1 = float(i + 1) / n, t0 = float(r) / (rings.size() - 1),
                        t1 = float(r + 1) / (rings.size() - 1);
            const P3 normals[4] = {na[i], na[k], nb[k], nb[i]};
            m.Quad(group, a[i], a[k], b[k], b[i], s0, s1, t0, t1, normals);
        }
    }
}

// The broadsword's straight blade: full width to four fifths of its length,
// then tapering to the point; the fuller runs down the first two thirds.
void BroadBlade(MeshBuilder& m, int group) {
    const float start = 9, len = kBladeTip - start;
    const float fs[] = {0.0f, 0.35f, 0.68f, 0.82f};
    std::vector<Section> rings;
    for (float f : fs) {
        float width = f < 0.8f ? 15.0f - 3.0f * f : 12.6f * (1 - (f - 0.8f) * 4.0f) + 1.0f;
        float fuller = f < 0.6f ? 0.75f : 0.0f;
        rings.push_back(FullerSection(start + len * f, width, 2.8f * (1 - 0.5f * f), fuller));
    }
    LoftBlade(m, group, rings);
    Cap(m, group, rings.back(), {0, 0, kBladeTip}, true);  // its root is inside the guard
}

void Blade(MeshBuilder& m, int group, const BladeShape& b) {
    std::vector<Section> rings;
    float len = kBladeTip - b.start;
    for (int i = 0; i < b.stations; ++i) {
        float f = float(i) / b.stations;  // the last station is the tip
        float z = b.start + len * f;
        rings.push_back(BladeSection(z, b.width(f), b.thickness * (1 - 0.5f * f), BladeBend(b, f), b.singleEdge));
    }
    LoftBlade(m, group, rings);
    float tipY = b.singleEdge ? b.width(1) * 0.3f : 0;
    Cap(m, group, rings.back(), {0, tipY, kBladeTip}, true);
    Cap(m, group, rings.front(), {0, rings.front()[0].y * 0.5f + rings.front()[2].y * 0.5f, b.start - 0.5f}, false);
}

// A straight prism piece (grip, guard bar, collar) between z0 and z1; a
// piece whose ends are hidden inside its neighbours leaves them open.
void Prism(MeshBuilder& m, int group, float z0, float z1, float rx, float ry, int sides, float phase = 0,
           bool caps = true) {
    Section a = Ring(z0, rx, ry, sides, phase), b = Ring(z1, rx, ry, sides, phase);
    Loft(m, group, {a, b}, true);
    if (!caps) return;
    Cap(m, group, a, {0, 0, z0}, false);
    Cap(m, group, b, {0, 0, z1}, true);
}

// Moves the texture coordinates of every triangle from `first` on into the
// band t0..t1 of the picture, so pieces of one material can show different
// parts of it (gilt fittings and a wrapped grip on one hilt picture).
void MapInto(MeshBuilder& m, size_t first, float t0, float t1) {
    for (size_t i = first; i < m.file.triangles.size(); ++i)
        for (float& t : m.file.triangles[i].t) t = t0 + (t1 - t0) * t;
}

// A round piece turned about the z axis (a pommel, a tsuba's rim): radius
// profile `radii` at the stations `zs`, closed at both ends.
// The upper end is left open where it sits inside the next piece.
void Turned(MeshBuilder& m, int group, const std::vector<float>& zs, const std::vector<float>& radii, int sides,
            bool capTop = true) {
    std::vector<Section> rings;
    for (size_t i = 0; i < zs.size(); ++i) rings.push_back(Ring(zs[i], radii[i], radii[i], sides));
    Loft(m, group, rings, true);
    Cap(m, group, rings.front(), {0, 0, zs.front()}, false);
    if (capTop) Cap(m, group, rings.back(), {0, 0, zs.back()}, true);
}

// A bar bent along a path (the sabre's knuckle bow), square in section.
void Bar(MeshBuilder& m, int group, const std::vector<P3>& path, float r) {
    std::vector<Section> rings;
    for (size_t i = 0; i < path.size(); ++i) {
        P3 along = Unit(path[std::min(i + 1, path.size() - 1)] - path[i > 0 ? i - 1 : 0]);
        P3 side = Unit(CrossP(along, {1, 0, 0}));
        P3 up = CrossP(side, along);
        Section s;
        for (int k = 0; k < 4; ++k) {
            float a = kPi * 0.5f * k + kPi * 0.25f;
            s.push_back(path[i] + side * (r * std::cos(a)) + up * (r * std::sin(a)));
        }
        rings.push_back(s);
    }
    Loft(m, group, rings, true);
}

// The never-drawn last group: a sliver inside the grip.
void Waste(MeshBuilder& m, int material) {
    int g = m.Group("waste", material);
    const float st[6] = {0, 0, 1, 0, 0, 1};
    m.Triangle(g, {0, 0, -2}, {0.5f, 0, -1}, {0, 0.5f, -1}, st);
}

Ms3dFileMaterial Material(const char* name, float r, float g, float b, bool shiny) {
    Ms3dFileMaterial mat;
    mat.name = name;
    float ambient[4] = {r * 0.5f, g * 0.5f, b * 0.5f, 1}, diffuse[4] = {r, g, b, 1};
    for (int i = 0; i < 4; ++i) mat.ambient[i] = ambient[i], mat.diffuse[i] = diffuse[i];
    if (shiny) {
        mat.mode = 128;
        mat.shininess = 90;
        for (int i = 0; i < 3; ++i) mat.specular[i] = 0.9f;
    }
    return mat;
}

// --- The three weapons ------------------------------------------------------------

// Slim, long and gently curved, a round tsuba and a long wrapped handle
// whose cord stands out as ridges.
Ms3dFile Katana() {
    MeshBuilder m;
    m.file.materials = {Material("katana blade", 0.85f, 0.88f, 0.92f, true), Material("katana mounts", 0.5f, 0.45f, 0.4f, false)};
    int blade = m.Group("blade", 0), mounts = m.Group("mounts", 1);
    Blade(m, blade, {9, [](float f) { return 3.6f - 0.8f * f; }, 1.3f, 2.8f, true, 8});
    size_t fittings = m.file.triangles.size();
    Prism(m, mounts, 6.0f, 7.5f, 5.2f, 5.2f, 8, kPi / 8);          // round tsuba
    Prism(m, mounts, 7.5f, 9.0f, 1.3f, 2.3f, 4, kPi / 4, false);  // habaki collar
    MapInto(m, fittings, 0.0f, 0.22f);
    size_t handle = m.file.triangles.size();
    Turned(m, mounts, {-28.0f, -18.0f, -8.0f, 6.0f}, {2.2f, 2.5f, 2.3f, 2.4f}, 6, false);  // wrapped handle
    MapInto(m, handle, 0.28f, 1.0f);
    Waste(m, 1);
    return m.file;
}

// Broad, straight and double-edged, with a wide cross guard and a round
// pommel.
Ms3dFile Broadsword() {
    MeshBuilder m;
    m.file.materials = {Material("broadsword blade", 0.8f, 0.82f, 0.86f, true), Material("broadsword hilt", 0.55f, 0.4f, 0.25f, false)};
    int blade = m.Group("blade", 0), hilt = m.Group("hilt", 1);
    BroadBlade(m, blade);
    size_t gilt = m.file.triangles.size();
    Prism(m, hilt, 5.5f, 9.0f, 3.2f, 34.0f, 4, kPi / 4);  // cross guard, 48 across
    Turned(m, hilt, {-25.0f, -22.5f, -19.0f, -16.0f}, {1.4f, 4.6f, 4.3f, 2.0f}, 6, false);  // ball pommel
    MapInto(m, gilt, 0.0f, 0.45f);
    size_t grip = m.file.triangles.size();
    Prism(m, hilt, -16.0f, 5.5f, 2.1f, 2.1f, 6, 0, false);  // grip
    MapInto(m, grip, 0.5f, 1.0f);
    Waste(m, 1);
    return m.file;
}

// Strongly curved, with a gold knuckle bow swept from the guard round the
// fingers to the pommel.
Ms3dFile Sabre() {
    MeshBuilder m;
    m.file.materials = {Material("sabre blade", 0.88f, 0.86f, 0.82f, true), Material("sabre brass", 1.0f, 0.78f, 0.2f, true),
                        Material("sabre grip", 0.35f, 0.22f, 0.12f, false)};
    int blade = m.Group("blade", 0), brass = m.Group("guard", 1), grip = m.Group("grip", 2);
    Blade(m, blade, {8, [](float f) { return 6.0f + 1.5f * std::sin(f * kPi * 0.8f) - 3.0f * f * f; }, 1.4f, 9.0f, true,
                     8});
    // The knuckle bow runs from the guard round the fingers to the pommel.
    std::vector<P3> bow;
    for (int i = 0; i <= 5; ++i) {
        float a = kPi * i / 5;
        bow.push_back({0, -5.0f - 8.0f * std::sin(a), 6.0f - 24.0f * (1 - std::cos(a)) * 0.5f});
    }
    Bar(m, brass, bow, 1.5f);
    Prism(m, brass, 5.0f, 7.0f, 4.0f, 7.0f, 6);      // guard plate
    Prism(m, grip, -16.0f, 5.0f, 1.7f, 2.2f, 6, 0, false);  // grip
    Turned(m, brass, {-20.0f, -16.0f}, {2.2f, 2.7f}, 6, false);  // pommel cap
    Waste(m, 2);
    return m.file;
}

// --- Textures -----------------------------------------------------------------------

float Hash(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

uint8_t Clamp8(float v) { return uint8_t(std::fmax(0.0f, std::fmin(255.0f, v))); }

// A sphere-map picture of polished steel: a bright sky over a dark horizon
// and ground, with a little brushing. The centre of the picture is what a
// blade facing the camera reflects, so the horizon sits well below it and
// a blade seen flat reads as bright steel rather than as the dark band.
//
// The rim of the picture is what faces turned edge-on to the camera
// reflect: it is white, so the bevels along a blade's edges read as a
// bright line whichever way the blade turns.
RgbImage SteelEnvironment(int size, float warm) {
    RgbImage img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size * 2 - 1, v = (y + 0.5f) / size * 2 - 1;
            float sky = v < 0.35f ? 1.05f - 0.12f * (v + 1) : (v < 0.45f ? 0.5f : 0.7f + 0.2f * (v - 0.45f));
            float glint = std::exp(-((u + 0.35f) * (u + 0.35f) + (v + 0.45f) * (v + 0.45f)) * 18);
            float r = std::sqrt(u * u + v * v);
            float rim = std::clamp((r - 0.78f) / 0.12f, 0.0f, 1.0f);
            float brush = 0.94f + 0.06f * Hash(x, y / 3, 7);
            float c = (sky * 245 + glint * 120) * brush;
            c = c + (275 - c) * rim;
            img.Set(x, y, Clamp8(c * (1 + warm * 0.1f)), Clamp8(c), Clamp8(c * (1.06f - warm * 0.12f)));
        }
    return img;
}

// Gilt metal with a soft sheen across the piece, for the fittings painted
// at the top of a hilt picture.
void PaintGilt(RgbImage& img, int y0, int y1, float r, float g, float b) {
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width; ++x) {
            float s = 0.7f + 0.45f * std::sin((x + 0.5f) / img.width * 2 * kPi * 2) * 0.5f + 0.15f * Hash(x, y, 13);
            img.Set(x, y, Clamp8(r * s), Clamp8(g * s), Clamp8(b * s));
        }
}

// The katana's mounts: a dark bronze tsuba and a gold collar above
// (t under 0.22), diamond cord wrapping over a pale ground below.
RgbImage HandleWrap(int size) {
    RgbImage img(size, size);
    PaintGilt(img, 0, size * 22 / 100, 190, 140, 70);
    for (int y = size * 22 / 100; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = float(x) / size * 6, v = float(y) / size * 6;
            float d = std::fabs(std::fmod(u + v, 2.0f) - 1) + std::fabs(std::fmod(u - v + 60, 2.0f) - 1);
            bool cord = d > 0.75f;
            float n = Hash(x, y, 3) * 20;
            if (cord) img.Set(x, y, Clamp8(30 + n), Clamp8(30 + n), Clamp8(70 + n));
            else img.Set(x, y, Clamp8(220 + n * 0.5f), Clamp8(210 + n * 0.5f), Clamp8(190 + n * 0.5f));
        }
    return img;
}

// The broadsword's hilt: a gilt guard and pommel (the top half), dark
// leather bound with brass bands for the grip (the bottom half).
RgbImage LeatherHilt(int size) {
    RgbImage img(size, size);
    PaintGilt(img, 0, size / 2, 235, 185, 80);
    for (int y = size / 2; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float n = Hash(x / 2, y / 2, 11) * 30;
            bool band = (y % (size / 6)) < size / 24;
            if (band) img.Set(x, y, Clamp8(200 + n), Clamp8(150 + n), Clamp8(60 + n * 0.5f));
            else img.Set(x, y, Clamp8(60 + n), Clamp8(34 + n * 0.6f), Clamp8(22 + n * 0.4f));
        }
    return img;
}

// Polished brass for the sabre's guard (sphere-mapped too).
RgbImage Brass(int size) {
    RgbImage img = SteelEnvironment(size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = img.At(x, y);
            float c = p[1];
            img.Set(x, y, Clamp8(c * 1.1f + 30), Clamp8(c * 0.85f + 15), Clamp8(c * 0.35f));
        }
    return img;
}

// Brown grip with a twisted wire running round it.
RgbImage WireGrip(int size) {
    RgbImage img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float n = Hash(x, y, 5) * 25;
            bool wire = ((x + y * 2) % (size / 4)) < size / 20;
            if (wire) img.Set(x, y, Clamp8(210 + n), Clamp8(190 + n), Clamp8(140 + n));
            else img.Set(x, y, Clamp8(110 + n), Clamp8(65 + n), Clamp8(35 + n));
        }
    return img;
}

bool WriteModel(const std::string& dir, int id, Ms3dFile file) {
    return WriteFileBytes(dir + "/model_" + std::to_string(id) + ".ms3d", EncodeMs3d(file));
}

bool WriteBitmap(const std::string& dir, int id, const RgbImage& img) {
    return WriteFileBytes(dir + "/bitmap_" + std::to_string(id) + ".bmp", EncodeBmp24(img));
}

}  // namespace

bool GenerateWeapons(const std::string& outDir) {
    const std::string dir = outDir + "/packs/Armory1";
    if (!MakeFolders(dir)) return false;
    bool ok = WriteModel(dir, 101, Katana()) && WriteModel(dir, 104, Broadsword()) && WriteModel(dir, 107, Sabre());
    ok = ok && WriteBitmap(dir, 102, SteelEnvironment(128, 0)) && WriteBitmap(dir, 103, HandleWrap(64));
    ok = ok && WriteBitmap(dir, 105, SteelEnvironment(128, 0.3f)) && WriteBitmap(dir, 106, LeatherHilt(64));
    ok = ok && WriteBitmap(dir, 108, SteelEnvironment(128, 0.6f)) && WriteBitmap(dir, 109, Brass(64)) &&
         WriteBitmap(dir, 110, WireGrip(64));
    if (!ok) std::fprintf(stderr, "weapons: cannot write %s\n", dir.c_str());
    return ok;
}
