/*
 * Turns text into mask coverage, ink bounds or a single glyph's flattened outline, all through
 * FreeType. Measuring and drawing run the same LayOut loop and differ in the callback that takes
 * each bitmap, so a measured box matches the drawn ink up to the rounding of the start position.
 * Centring and fitting measure first and work from that box. Outlines skip rasterising: FreeType
 * walks the contours and calls back with moves, lines and curves. Both routes share one cache of
 * faces, whose size and transform LayOut changes as it runs.
 */
#include "pictures/lettering.h"

#include "pictures/font_files.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

// Started by the first OpenFace call and kept, with the opened faces, until the process ends. No
// lock guards them, so calls must not overlap across threads.
FT_Library library = nullptr;
std::map<std::string, FT_Face> faces;

FT_Face OpenFace(const char* file) {
    auto found = faces.find(file);
    if (found != faces.end()) return found->second;
    if (library == nullptr && FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "contentgen: FreeType did not start\n");
        return nullptr;
    }
    std::string path = std::string(SCUFFLER_FONT_DIR) + "/" + file;
    FT_Face face = nullptr;
    if (FindFontFile(file) == nullptr || FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "%s\n", MissingFontMessage(SCUFFLER_FONT_DIR, file).c_str());
        return nullptr;
    }
    // Only successes are cached, so a font that fails is tried and reported again on the next
    // call.
    faces[file] = face;
    return face;
}

// Sets the text glyph by glyph and hands each rendered glyph bitmap to
// `place` with the pixel position of its top-left corner.
template <typename Place>
bool LayOut(const std::string& text, const TextStyle& style, float x, float baseline, Place place) {
    FT_Face face = OpenFace(style.font);
    if (face == nullptr) return false;
    // At 72 dpi a point equals a pixel, and FreeType counts sizes in 64ths: 32 pixels become 2048.
    // Styles share the face, so each run sets the size anew.
    FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(style.pixelSize * 64)), 72, 72);
    bool kerning = FT_HAS_KERNING(face);
    FT_UInt previous = 0;
    float pen = x;
    for (unsigned char c : text) {
        FT_UInt glyph = FT_Get_Char_Index(face, c);
        // Glyph 0 means the font lacks the character. Its placeholder is still drawn, but the
        // pairs on either side of it get no kerning.
        if (kerning && previous != 0 && glyph != 0) {
            FT_Vector delta;
            FT_Get_Kerning(face, previous, glyph, FT_KERNING_UNFITTED, &delta);
            pen += float(delta.x) / 64.0f;
        }
        // The fractional part of the pen goes into the outline, so glyphs
        // sit at sub-pixel positions and spacing stays even.
        float whole = std::floor(pen);
        // Taking the floor keeps the shift from going negative: a pen at 10.25 gives whole 10 and
        // shift 16, one at -0.25 gives whole -1 and shift 48.
        FT_Vector shift = {FT_Pos(std::lround((pen - whole) * 64)), 0};
        FT_Set_Transform(face, nullptr, &shift);
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0) return false;
        FT_GlyphSlot slot = face->glyph;
        // bitmap_top counts upwards from the baseline while mask rows count downwards, hence the
        // subtraction.
        place(slot->bitmap, int(whole) + slot->bitmap_left, int(std::lround(baseline)) - slot->bitmap_top);
        pen += float(slot->advance.x) / 64.0f + style.tracking;
        previous = glyph;
    }
    // The cached face outlives this run, so the last glyph's shift must not linger for
    // LoadGlyphOutline.
    FT_Set_Transform(face, nullptr, nullptr);
    return true;
}

}  // namespace

bool MeasureText(const std::string& text, const TextStyle& style, InkBox* ink) {
    bool any = false;
    InkBox box;
    bool ok = LayOut(text, style, 0, 0, [&](const FT_Bitmap& bitmap, int left, int top) {
        if (bitmap.width == 0 || bitmap.rows == 0) return;
        float right = float(left + int(bitmap.width)), bottom = float(top + int(bitmap.rows));
        // Starting from the first inked glyph keeps the origin out of the box: ink from 2 to 10
        // would otherwise get left = 0. Text without ink leaves a zero box.
        if (!any) box = {float(left), float(top), right, bottom};
        box.left = std::min(box.left, float(left));
        box.top = std::min(box.top, float(top));
        box.right = std::max(box.right, right);
        box.bottom = std::max(box.bottom, bottom);
        any = true;
    });
    *ink = box;
    return ok;
}

bool DrawText(Mask& mask, const std::string& text, const TextStyle& style, float x, float baseline) {
    return LayOut(text, style, x, baseline, [&](const FT_Bitmap& bitmap, int left, int top) {
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned column = 0; column < bitmap.width; ++column) {
                int px = left + int(column), py = top + int(row);
                if (px < 0 || py < 0 || px >= mask.width || py >= mask.height) continue;
                float coverage = float(bitmap.buffer[row * unsigned(bitmap.pitch) + column]) / 255.0f;
                float& to = mask.At(px, py);
                // Overlapping glyphs build up without passing 1: 0.5 over 0.5 gives 0.75.
                to = to + coverage - to * coverage;
            }
    });
}

bool DrawTextCentred(Mask& mask, const std::string& text, const TextStyle& style, float cx, float cy) {
    InkBox ink;
    if (!MeasureText(text, style, &ink)) return false;
    // Ink from 1 to 41 centred on 100 puts the pen at 79.
    float x = cx - (ink.left + ink.right) / 2;
    float baseline = cy - (ink.top + ink.bottom) / 2;
    return DrawText(mask, text, style, x, baseline);
}

// Tracking does not shrink with the size, so scaling alone can overshoot. With 900 pixels of
// glyphs plus 100 of tracking at size 400, a width of 500 first gives size 200 and ink of 550; the
// loop then steps down to about 177.5. It stops at size 4 or below even if the ink is still wider,
// and a failed first measurement returns maxSize.
float FitTextSize(const std::string& text, TextStyle style, float width, float maxSize) {
    style.pixelSize = maxSize;
    InkBox ink;
    if (!MeasureText(text, style, &ink) || ink.Width() <= width) return maxSize;
    // Ink width is close to proportional to the size; one correction step
    // and a final shrink loop settle it.
    style.pixelSize = maxSize * width / ink.Width();
    while (style.pixelSize > 4 && MeasureText(text, style, &ink) && ink.Width() > width) style.pixelSize -= 0.5f;
    return style.pixelSize;
}

namespace {

// Curves are cut into this many straight pieces: smooth at menu sizes,
// still light on triangles.
constexpr int kCurveSteps = 6;

struct OutlineWalk {
    GlyphOutline* glyph;
    float scale;
    OutlinePoint pen;
};

OutlinePoint ToPoint(const OutlineWalk& walk, const FT_Vector* v) {
    return {float(v->x) * walk.scale, float(v->y) * walk.scale};
}

// Needs an open contour, which holds because FreeType begins each one with MoveTo.
void AddPoint(OutlineWalk& walk, OutlinePoint p) {
    walk.glyph->contours.back().push_back(p);
    walk.pen = p;
}

int MoveTo(const FT_Vector* to, void* user) {
    OutlineWalk& walk = *static_cast<OutlineWalk*>(user);
    walk.glyph->contours.emplace_back();
    AddPoint(walk, ToPoint(walk, to));
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    OutlineWalk& walk = *static_cast<OutlineWalk*>(user);
    AddPoint(walk, ToPoint(walk, to));
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    OutlineWalk& walk = *static_cast<OutlineWalk*>(user);
    OutlinePoint p0 = walk.pen, p1 = ToPoint(walk, control), p2 = ToPoint(walk, to);
    // Starts at 1 because p0 is already in the contour; the last step has t = 1 and lands on p2.
    for (int i = 1; i <= kCurveSteps; ++i) {
        float t = float(i) / kCurveSteps, u = 1 - t;
        AddPoint(walk, {u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
    }
    return 0;
}

int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
    OutlineWalk& walk = *static_cast<OutlineWalk*>(user);
    OutlinePoint p0 = walk.pen, p1 = ToPoint(walk, control1), p2 = ToPoint(walk, control2), p3 = ToPoint(walk, to);
    for (int i = 1; i <= kCurveSteps; ++i) {
        float t = float(i) / kCurveSteps, u = 1 - t;
        float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        AddPoint(walk, {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
    return 0;
}

}  // namespace

bool LoadGlyphOutline(const char* font, unsigned char code, float emSize, GlyphOutline* out) {
    FT_Face face = OpenFace(font);
    if (face == nullptr) return false;
    FT_UInt glyph = FT_Get_Char_Index(face, code);
    // Unlike LayOut, a missing character is a failure here, and `out` is still untouched.
    if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return false;
    *out = GlyphOutline{};
    // NO_SCALE leaves coordinates in font units, whatever size LayOut last set. With 2048 units to
    // the em and emSize 1, a coordinate of 1024 becomes 0.5.
    OutlineWalk walk{out, emSize / float(face->units_per_EM), {}};
    FT_Outline_Funcs funcs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &walk) != 0) return false;
    // A contour closes on its first point; drop the repeat.
    for (auto& contour : out->contours) {
        if (contour.size() > 1) {
            const OutlinePoint &first = contour.front(), &last = contour.back();
            if (std::fabs(first.x - last.x) < 1e-5f && std::fabs(first.y - last.y) < 1e-5f) contour.pop_back();
        }
    }
    out->advance = float(face->glyph->advance.x) * walk.scale;
    return true;
}
