// The solid font of the menu ring: 43 glyphs, one model group each, for
// the codes 48 to 90 (digits, a few marks, capitals). The code of `<` holds
// an exclamation mark and the code of `>` a full stop, so menu labels can
// write them. Each glyph is the outline of a bold condensed face, filled
// front and back and extruded into a block, with smooth side walls where
// the outline curves and sharp ones at its corners.
//
// The engine scales the model by 0.1 and advances by the largest x of a
// glyph, so every glyph starts a letter gap to the right of the origin and
// ends at its ink's right edge; its baseline is y = 0, its front faces +z.
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "formats/bmp_writer.h"
#include "formats/ms3d_writer.h"
#include "generators.h"
#include "pictures/lettering.h"

namespace {

constexpr int kFirstCode = 48;
constexpr int kGlyphCount = 43;
constexpr float kCapHeight = 5.5f;     // model units; 0.55 in the world
constexpr float kCapHeightEm = 0.729f;  // of the face below
constexpr float kLetterGap = 0.7f;
constexpr float kDepth = 2.0f;
constexpr float kSmoothAngleDegrees = 35.0f;  // side walls bend smoothly below this

unsigned char GlyphCode(int index) {
    int code = kFirstCode + index;
    if (code == '<') return '!';
    if (code == '>') return '.';
    return (unsigned char)code;
}

struct Vec2 {
    float x, y;
};

// Everything one glyph adds to the model.
struct GlyphBuilder {
    Ms3dFile* file;
    int group;
    std::vector<Vec2> points;         // the outline's points, front and back share them
    std::vector<uint16_t> front, back;  // vertex of each point on the two faces
};

uint16_t AddVertex(Ms3dFile& file, float x, float y, float z) {
    Ms3dFileVertex v;
    v.position[0] = x, v.position[1] = y, v.position[2] = z;
    file.vertices.push_back(v);
    return uint16_t(file.vertices.size() - 1);
}

float Cross2(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Adds a triangle whose corners wind anticlockwise seen from `facing`.
void AddTriangle(GlyphBuilder& g, const uint16_t corners[3], const float normals[3][3], const float facing[3]) {
    Ms3dFile& file = *g.file;
    const float* p[3];
    for (int c = 0; c < 3; ++c) p[c] = file.vertices[corners[c]].position;
    float e1[3], e2[3];
    for (int k = 0; k < 3; ++k) e1[k] = p[1][k] - p[0][k], e2[k] = p[2][k] - p[0][k];
    float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    bool flip = n[0] * facing[0] + n[1] * facing[1] + n[2] * facing[2] < 0;
    Ms3dFileTriangle t;
    for (int c = 0; c < 3; ++c) {
        int from = flip && c > 0 ? 3 - c : c;
        t.vertices[c] = corners[from];
        for (int k = 0; k < 3; ++k) t.normals[c][k] = normals[from][k];
        // Planar mapping over the cap height, for whoever textures the text.
        t.s[c] = file.vertices[corners[from]].position[0] / kCapHeight;
        t.t[c] = file.vertices[corners[from]].position[1] / kCapHeight;
    }
    t.group = uint8_t(g.group);
    file.triangles.push_back(t);
    file.groups[g.group].triangles.push_back(uint16_t(file.triangles.size() - 1));
}

// The two faces, triangulated by GLU's tessellator with the font's
// non-zero winding; it emits plain triangles because an edge-flag callback
// is registered.
struct Tessellation {
    GlyphBuilder* glyph;
    std::deque<Vec2> added;       // points the tessellator made at crossings
    std::vector<int> corners;     // point indices, three per triangle
    bool failed = false;
};

void TessVertex(void* data, void* user) {
    static_cast<Tessellation*>(user)->corners.push_back(int(reinterpret_cast<intptr_t>(data)));
}
void TessEdgeFlag(GLboolean, void*) {}
void TessCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* user) {
    Tessellation& tess = *static_cast<Tessellation*>(user);
    GlyphBuilder& g = *tess.glyph;
    g.points.push_back({float(coords[0]), float(coords[1])});
    g.front.push_back(AddVertex(*g.file, float(coords[0]), float(coords[1]), kDepth / 2));
    g.back.push_back(AddVertex(*g.file, float(coords[0]), float(coords[1]), -kDepth / 2));
    *out = reinterpret_cast<void*>(intptr_t(g.points.size() - 1));
}
void TessError(GLenum, void* user) { static_cast<Tessellation*>(user)->failed = true; }

bool FillFaces(GlyphBuilder& g, const std::vector<std::vector<int>>& contours) {
    Tessellation tess;
    tess.glyph = &g;
    GLUtesselator* tessellator = gluNewTess();
    if (tessellator == nullptr) return false;
    gluTessCallback(tessellator, GLU_TESS_VERTEX_DATA, reinterpret_cast<void (*)()>(TessVertex));
    gluTessCallback(tessellator, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<void (*)()>(TessEdgeFlag));
    gluTessCallback(tessellator, GLU_TESS_COMBINE_DATA, reinterpret_cast<void (*)()>(TessCombine));
    gluTessCallback(tessellator, GLU_TESS_ERROR_DATA, reinterpret_cast<void (*)()>(TessError));
    gluTessProperty(tessellator, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tessellator, 0, 0, 1);
    std::vector<GLdouble> coords(g.points.size() * 3);
    gluTessBeginPolygon(tessellator, &tess);
    for (const std::vector<int>& contour : contours) {
        gluTessBeginContour(tessellator);
        for (int i : contour) {
            GLdouble* c = &coords[size_t(i) * 3];
            c[0] = g.points[i].x, c[1] = g.points[i].y, c[2] = 0;
            gluTessVertex(tessellator, c, reinterpret_cast<void*>(intptr_t(i)));
        }
        gluTessEndContour(tessellator);
    }
    gluTessEndPolygon(tessellator);
    gluDeleteTess(tessellator);
    if (tess.failed || tess.corners.size() % 3 != 0) return false;

    const float towardsFront[3] = {0, 0, 1}, towardsBack[3] = {0, 0, -1};
    const float frontNormals[3][3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    const float backNormals[3][3] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    for (size_t t = 0; t + 2 < tess.corners.size(); t += 3) {
        const int* c = &tess.corners[t];
        if (std::fabs(Cross2(g.points[c[0]], g.points[c[1]], g.points[c[2]])) < 1e-6f) continue;
        uint16_t f[3] = {g.front[c[0]], g.front[c[1]], g.front[c[2]]};
        uint16_t b[3] = {g.back[c[0]], g.back[c[1]], g.back[c[2]]};
        AddTriangle(g, f, frontNormals, towardsFront);
        AddTriangle(g, b, backNormals, towardsBack);
    }
    return true;
}

// Winding number of the glyph's outline around a point: non-zero inside.
int WindingAt(const GlyphBuilder& g, const std::vector<std::vector<int>>& contours, Vec2 p) {
    int winding = 0;
    for (const std::vector<int>& contour : contours)
        for (size_t i = 0; i < contour.size(); ++i) {
            Vec2 a = g.points[contour[i]], b = g.points[contour[(i + 1) % contour.size()]];
            if (a.y <= p.y) {
                if (b.y > p.y && Cross2(a, b, p) > 0) ++winding;
            } else if (b.y <= p.y && Cross2(a, b, p) < 0) {
                --winding;
            }
        }
    return winding;
}

// The side walls: one quad per outline edge, its normal pointing out of
// the ink, shared with a neighbour where the outline bends gently.
void BuildWalls(GlyphBuilder& g, const std::vector<std::vector<int>>& contours) {
    for (const std::vector<int>& contour : contours) {
        size_t n = contour.size();
        std::vector<Vec2> out(n);  // outward normal of edge i (point i to i + 1)
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = g.points[contour[i]], b = g.points[contour[(i + 1) % n]];
            float dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
            if (length < 1e-6f) {
                out[i] = {0, 0};
                continue;
            }
            Vec2 normal = {dy / length, -dx / length};
            Vec2 probe = {(a.x + b.x) / 2 + normal.x * 0.02f, (a.y + b.y) / 2 + normal.y * 0.02f};
            if (WindingAt(g, contours, probe) != 0) normal = {-normal.x, -normal.y};
            out[i] = normal;
        }
        const float smoothCos = std::cos(kSmoothAngleDegrees * 3.14159265f / 180.0f);
        // The normal a wall uses at its corner shared with the neighbouring wall.
        auto cornerNormal = [&](size_t edge, size_t neighbour) {
            Vec2 e = out[edge], m = out[neighbour];
            if (e.x * m.x + e.y * m.y < smoothCos) return e;
            Vec2 s = {e.x + m.x, e.y + m.y};
            float length = std::sqrt(s.x * s.x + s.y * s.y);
            return length > 1e-6f ? Vec2{s.x / length, s.y / length} : e;
        };
        for (size_t i = 0; i < n; ++i) {
            if (out[i].x == 0 && out[i].y == 0) continue;
            int a = contour[i], b = contour[(i + 1) % n];
            Vec2 na = cornerNormal(i, (i + n - 1) % n), nb = cornerNormal(i, (i + 1) % n);
            float facing[3] = {out[i].x, out[i].y, 0};
            uint16_t first[3] = {g.front[a], g.front[b], g.back[b]};
            float firstNormals[3][3] = {{na.x, na.y, 0}, {nb.x, nb.y, 0}, {nb.x, nb.y, 0}};
            uint16_t second[3] = {g.front[a], g.back[b], g.back[a]};
            float secondNormals[3][3] = {{na.x, na.y, 0}, {nb.x, nb.y, 0}, {na.x, na.y, 0}};
            AddTriangle(g, first, firstNormals, facing);
            AddTriangle(g, second, secondNormals, facing);
        }
    }
}

bool BuildGlyph(Ms3dFile& file, int index) {
    unsigned char code = GlyphCode(index);
    GlyphOutline outline;
    if (!LoadGlyphOutline(kFontCondensedBold, code, kCapHeight / kCapHeightEm, &outline)) {
        std::fprintf(stderr, "contentgen: no outline for '%c' in %s\n", code, kFontCondensedBold);
        return false;
    }
    float inkLeft = 1e9f;
    for (const auto& contour : outline.contours)
        for (const OutlinePoint& p : contour) inkLeft = std::min(inkLeft, p.x);
    float shift = kLetterGap - inkLeft;

    Ms3dFileGroup group;
    char name[16];
    std::snprintf(name, sizeof name, "glyph%02d", index);
    group.name = name;
    file.groups.push_back(group);
    GlyphBuilder g{&file, int(file.groups.size() - 1), {}, {}, {}};
    std::vector<std::vector<int>> contours;
    for (const auto& contour : outline.contours) {
        if (contour.size() < 3) continue;
        contours.emplace_back();
        for (const OutlinePoint& p : contour) {
            g.points.push_back({p.x + shift, p.y});
            g.front.push_back(AddVertex(file, p.x + shift, p.y, kDepth / 2));
            g.back.push_back(AddVertex(file, p.x + shift, p.y, -kDepth / 2));
            contours.back().push_back(int(g.points.size() - 1));
        }
    }
    if (!FillFaces(g, contours)) {
        std::fprintf(stderr, "contentgen: glyph '%c' could not be filled\n", code);
        return false;
    }
    BuildWalls(g, contours);
    return !file.groups[g.group].triangles.empty();
}

}  // namespace

bool GenerateFonts(const std::string& outDir) {
    Ms3dFile file;
    for (int i = 0; i < kGlyphCount; ++i)
        if (!BuildGlyph(file, i)) return false;
    if (file.vertices.size() > 65535 || file.triangles.size() > 65535) {
        std::fprintf(stderr, "contentgen: the solid font has too many vertices or triangles\n");
        return false;
    }
    std::string path = outDir + "/program/model_131.ms3d";
    if (WriteFileBytes(path, EncodeMs3d(file))) return true;
    std::fprintf(stderr, "contentgen: cannot write %s\n", path.c_str());
    return false;
}
