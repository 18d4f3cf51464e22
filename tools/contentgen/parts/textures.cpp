#include "parts/textures.h"

#include <algorithm>
#include <cmath>

#include "parts/garments.h"
#include "parts/head_shape.h"
#include "rig/rig.h"

namespace {

constexpr float kPi = 3.14159265f;

float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

struct Rect {
    int x0, y0, x1, y1;
};

Rect Pixels(const UvRect& uv, int size) {
    return {int(uv.u0 * size), int(uv.v0 * size), int(uv.u1 * size), int(uv.v1 * size)};
}

// Which piece of a garment a region of the pack image dresses: u runs
// around the body (the front in the middle), v down from the top edge.
enum Piece { TorsoPiece, SleevePiece, SkirtPiece, HipPiece, LegPiece };

float Line(float d, float halfWidth) { return std::fabs(d) < halfWidth ? 1.0f : 0.0f; }

// How a cloth garment is made, as (share of the second colour, shading,
// stitch lines, studs): panels sewn in a second colour, quilting, scale
// lames, studs along the seams. The second colour is always a cut piece
// with a seam round it, never a print over the cloth.
struct Make {
    float second = 0, shade = 1, stitch = 0, stud = 0;
};

Make MakeAt(Pattern p, Piece piece, float u, float v) {
    Make m;
    // Side seams: the torso and the hips have them at the sides, the
    // sleeves and legs underneath.
    float side = std::min(std::fabs(u - 0.25f), std::fabs(u - 0.75f));
    bool tube = piece == SleevePiece || piece == LegPiece;
    float seam = tube ? std::fabs(u - 0.75f) : side;
    m.stitch = Line(seam - 0.012f, 0.004f);
    switch (p) {
        case Panels: {
            // Side panels in the second colour, piped where they meet.
            float w = tube ? 0.09f : 0.07f;
            float d = tube ? std::fabs(u - 0.3f) : side;
            m.second = d < w ? 1.0f : 0.0f;
            m.stitch = std::max(m.stitch, Line(d - w - 0.008f, 0.004f));
            break;
        }
        case Quilted: {
            // Padded cloth: channels stitched round the body, each puffed
            // between its seams, as on a gambeson.
            float channel = std::fmod(v * 9.0f, 1.0f);
            m.shade = 0.86f + 0.16f * std::sin(channel * kPi);
            m.stitch = std::max(m.stitch, channel < 0.07f ? 0.6f : 0.0f);
            break;
        }
        case Yoke: {
            // A yoke over the shoulders and a band at the hem in the second
            // colour; on the torso a placket down the front.
            bool yoke = piece == TorsoPiece ? v < 0.24f - 0.06f * std::cos(u * 4 * kPi) : v > 0.84f;
            bool placket = piece == TorsoPiece && std::fabs(u - 0.5f) < 0.03f;
            m.second = yoke || placket ? 1.0f : 0.0f;
            float edge = piece == TorsoPiece ? v - (0.24f - 0.06f * std::cos(u * 4 * kPi)) : v - 0.84f;
            m.stitch = std::max(m.stitch, Line(edge - 0.012f, 0.005f));
            if (placket && std::fmod(v * 10, 1.0f) < 0.12f) m.stud = 1;  // buttons
            break;
        }
        case Scales: {
            // Overlapping lames, each shaded from its rounded lower edge up.
            float row = std::floor(v * 9);
            float x = std::fmod(u * 14 + (int(row) % 2) * 0.5f, 1.0f) - 0.5f, y = std::fmod(v * 9, 1.0f);
            float rim = x * x + (1 - y) * (1 - y) * 0.8f;
            m.shade = rim < 0.25f ? 0.8f + 0.35f * y : 0.72f;
            m.stitch = std::fabs(rim - 0.25f) < 0.03f ? 1.0f : 0.0f;
            break;
        }
        case Studded: {
            // Rows of studs along the seams and the hem.
            float along = std::fmod(v * 16, 1.0f) - 0.5f;
            float across = seam - 0.03f;
            if (across * across * 900 + along * along < 0.07f) m.stud = 1;
            float hem = std::fmod(u * 24, 1.0f) - 0.5f;
            if (!tube && hem * hem + (v - 0.92f) * (v - 0.92f) * 1200 < 0.07f) m.stud = 1;
            break;
        }
        default: break;
    }
    return m;
}

void PaintFabric(RgbImage& img, const Rect& r, const OutfitColourway& c, bool leather, uint32_t seed, Piece piece) {
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            float u = float(x - r.x0) / (r.x1 - r.x0), v = float(y - r.y0) / (r.y1 - r.y0);
            Make m = leather ? Make{} : MakeAt(c.pattern, piece, u, v);
            if (leather) {
                float side = std::min(std::fabs(u - 0.25f), std::fabs(u - 0.75f));
                m.stitch = Line(side - 0.014f, 0.004f);
            }
            Colour col = Mix(c.main, c.second, m.second);
            // Woven cloth: a fine cross weave and soft folds running down;
            // leather: mottled grain.
            float fold = ValueNoise(u * 18.0f, v * 2.0f, seed + 3, 18);
            float weave = leather ? ValueNoise(x * 0.35f, y * 0.35f, seed, 0) : ((x + y) % 2 ? 0.03f : -0.03f);
            float shade = leather ? 0.85f + 0.3f * weave : (1.0f + weave) * (0.9f + 0.16f * fold);
            col = Scale(col, shade * m.shade);
            if (m.stitch > 0) col = Scale(col, 1.0f - 0.38f * m.stitch);
            if (m.stud > 0) col = Mix(c.metal, Colour{255, 255, 255}, 0.25f);
            Put(img, x, y, col);
        }
    Grain(img, r.x0, r.y0, r.x1, r.y1, leather ? 0.25f : 0.1f, 9.0f, seed + 7);
}

void PaintTrim(RgbImage& img, const Rect& r, const OutfitColourway& c) {
    int h = r.y1 - r.y0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            float v = float(y - r.y0) / h;
            Colour col = c.trim;
            if (v < 0.15f || v > 0.85f) col = Scale(c.trim, 0.6f);  // edges
            if (std::fabs(v - 0.5f) < 0.08f && (x / 4) % 2 == 0) col = Mix(c.trim, c.metal, 0.7f);  // stitching
            Put(img, x, y, col);
        }
}

void PaintMetal(RgbImage& img, const Rect& r, const OutfitColourway& c, uint32_t seed) {
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            float v = float(y - r.y0) / (r.y1 - r.y0);
            float sheen = 0.75f + 0.45f * std::sin(v * kPi);
            float brushed = ValueNoise(x * 0.8f, y * 0.08f, seed, 0);
            Colour col = Scale(c.metal, sheen * (0.9f + 0.2f * brushed));
            if (v < 0.08f || v > 0.92f) col = Mix(c.metal, c.trim, 0.6f);  // rolled edges in the trim colour
            // Rivets along the middle.
            int cx = ((x - r.x0) % 16) - 8;
            float dy = (v - 0.5f) * (r.y1 - r.y0);
            if (cx * cx + dy * dy < 5) col = Scale(c.metal, 1.35f);
            // Leather straps at the sides hold the plates on, each with a buckle.
            float u = float(x - r.x0) / (r.x1 - r.x0);
            float strap = std::min(std::fabs(u - 0.25f), std::fabs(u - 0.75f));
            if (strap < 0.022f) {
                col = Scale(Mix(c.trim, Colour{70, 44, 28}, 0.6f), 0.9f + 0.2f * brushed);
                if (strap > 0.016f) col = Scale(col, 0.7f);
                if (std::fabs(v - 0.5f) < 0.14f && strap > 0.01f) col = Mix(c.metal, Colour{255, 240, 200}, 0.3f);
            }
            Put(img, x, y, col);
        }
}

// Darkens towards the top and bottom of a region (seams and hems).
void Hems(RgbImage& img, const Rect& r, const Colour& edge, int thickness) {
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            int d = std::min(y - r.y0, r.y1 - 1 - y);
            if (d < thickness) Put(img, x, y, Mix(edge, Get(img, x, y), float(d) / thickness * 0.5f));
        }
}

// Reddens a skin colour, for blush and lips' edges: more red, less green.
Colour Flushed(const Colour& skin) { return {skin.r * 1.04f + 8, skin.g * 0.80f, skin.b * 0.86f}; }

float Blob(float x, float y, float cx, float cy, float rx, float ry) {
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return std::exp(-(dx * dx + dy * dy));
}

// The face seen from the front, in head units (x across, y up), painted in
// the skin tone: shading that carves the features the geometry only hints
// at, and the make-up. Its edges stay the plain skin of the program's skin
// texture, so the face joins the rest of the head without a seam.
void PaintFace(RgbImage& img, const Rect& r, const HeadColourway& c, SkinTone tone) {
    Colour skin = Scale(SkinColour(tone), 0.985f);
    Colour shade = Scale(skin, 0.78f), light = Mix(skin, Colour{255, 246, 236}, 0.22f);
    Colour blush = Flushed(skin);
    // Every head maps its own eyes onto the rig's eye joints here.
    const float eyeX = kRig[JEyeL].position.x, eyeY = kRig[JEyeL].position.y;
    for (int py = r.y0; py < r.y1; ++py)
        for (int px = r.x0; px < r.x1; ++px) {
            float u = (px + 0.5f - r.x0) / (r.x1 - r.x0), v = (py + 0.5f - r.y0) / (r.y1 - r.y0);
            float x = (u - 0.5f) * 0.36f, y = 3.88f - v * 0.44f, ax = std::fabs(x);
            float dark = 0, bright = 0, flush = 0, liner = 0;
            // Nose: a highlight down the bridge, shadow along its sides and
            // under the tip.
            bright += 0.7f * Blob(x, y, 0, 3.70f, 0.009f, 0.04f);
            dark += 0.45f * Blob(ax, y, 0.024f, 3.69f, 0.008f, 0.04f);
            dark += 0.7f * Blob(x, y, 0, 3.632f, 0.022f, 0.007f);
            dark += 0.4f * Blob(ax, y, 0.03f, 3.645f, 0.007f, 0.01f);
            // Eye sockets: depth at the inner corners, the crease under the brow.
            dark += 0.35f * Blob(ax, y, eyeX - 0.035f, eyeY + 0.005f, 0.012f, 0.02f);
            // Cheekbones catch the light; the hollow beneath and the jaw line fall into shade.
            bright += 0.35f * Blob(ax, y, 0.10f, 3.675f, 0.035f, 0.016f);
            dark += 0.35f * Blob(ax, y + 0.5f * (ax - 0.12f), 0.125f, 3.605f, 0.028f, 0.022f);
            dark += 0.45f * Blob(ax, y, 0.115f, 3.505f + 0.25f * (ax - 0.08f), 0.05f, 0.012f);
            // Chin and forehead highlights, the philtrum's groove.
            bright += 0.4f * Blob(x, y, 0, 3.505f, 0.025f, 0.014f);
            bright += 0.25f * Blob(x, y, 0, 3.82f, 0.06f, 0.03f);
            dark += 0.3f * Blob(x, y, 0, 3.607f, 0.006f, 0.008f);
            // Make-up: blush high on the cheeks, eye shadow over the lids
            // sweeping out to the temples, a liner at the lips' edge.
            flush += 0.55f * Blob(ax, y, 0.105f, 3.645f, 0.03f, 0.02f);
            float shadowArea = Blob(ax, y, eyeX + 0.008f, eyeY + 0.018f, 0.038f, 0.016f) +
                               0.6f * Blob(ax, y, eyeX + 0.045f, eyeY + 0.01f, 0.016f, 0.012f);
            liner += 0.5f * Blob(x, y, 0, 3.578f, 0.046f, 0.024f) * (1.0f - Blob(x, y, 0, 3.578f, 0.036f, 0.016f));
            Colour col = skin;
            col = Mix(col, blush, std::min(1.0f, flush));
            col = Mix(col, c.shadow, std::min(0.75f, shadowArea * 0.75f));
            col = Mix(col, shade, std::min(1.0f, dark));
            col = Mix(col, light, std::min(1.0f, bright));
            col = Mix(col, Scale(blush, 0.8f), std::min(1.0f, liner));
            if (c.freckles) {
                float f = ValueNoise(px * 0.9f, py * 0.9f, 51, 0);
                float area = Blob(ax, y, 0.07f, 3.66f, 0.06f, 0.035f);
                if (f > 0.8f) col = Mix(col, Scale(skin, 0.72f), area * 0.8f);
            }
            // Fade every mark out towards the edges of the region.
            float edge = std::min({u, 1 - u, v, 1 - v});
            Put(img, px, py, Mix(skin, col, Smooth(0.0f, 0.06f, edge)));
        }
}

}  // namespace

Colour SkinColour(SkinTone tone) {
    switch (tone) {
        case LightSkin: return {242, 204, 178};
        case MediumSkin: return {206, 152, 110};
        default: return {122, 80, 56};
    }
}

RgbImage PaintSkin(SkinTone tone) {
    RgbImage img(8, 8);
    Colour c = SkinColour(tone);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) Put(img, x, y, Scale(c, 0.97f + 0.01f * ((x * 3 + y * 5) % 4)));
    return img;
}

RgbImage PaintTeeth() {
    RgbImage img(64, 64);
    const Colour gum{190, 90, 95}, tooth{246, 242, 228}, gap{200, 190, 175};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool upper = y < 32;
            int local = upper ? y : 63 - y;  // 0 at the gum, 31 at the biting edge
            Colour c = local < 8 ? gum : tooth;
            int tx = x % 8;
            if (local >= 8 && (tx == 0 || tx == 7)) c = gap;
            if (local > 28) c = Scale(c, 0.8f);
            Put(img, x, y, c);
        }
    return img;
}

RgbImage PaintEye(int colour) {
    static const Colour kIris[3][2] = {{{96, 56, 28}, {160, 104, 50}}, {{40, 86, 170}, {110, 170, 230}}, {{40, 110, 60}, {120, 180, 90}}};
    RgbImage img(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            float u = (x + 0.5f) / 32 - 0.5f, v = (y + 0.5f) / 32 - 0.5f;
            float r = std::sqrt(u * u + v * v);
            Colour c{245, 242, 238};
            c = Mix(c, Colour{205, 195, 195}, Smooth(0.25f, 0.5f, r));
            if (r < 0.25f) c = Mix(kIris[colour][0], kIris[colour][1], r / 0.25f);
            if (r >= 0.23f && r < 0.26f) c = Scale(kIris[colour][0], 0.5f);  // limbal ring
            if (r < 0.1f) c = {16, 12, 12};
            float hx = u + 0.06f, hy = v + 0.07f;
            if (hx * hx + hy * hy < 0.0018f) c = {255, 255, 255};  // highlight
            if (v < -0.27f) c = Scale(c, 0.55f);  // shadow under the upper lid
            Put(img, x, y, c);
        }
    return img;
}

RgbImage PaintLips(int colour) {
    static const Colour kLip[3] = {{206, 110, 120}, {196, 36, 52}, {132, 44, 80}};
    RgbImage img(128, 128);
    Colour base = kLip[colour];
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            float u = (x + 0.5f) / 128, v = (y + 0.5f) / 128;
            float shade = 0.85f + 0.25f * std::sin(u * kPi);
            Colour c = Scale(base, shade);
            if (v > 0.5f) c = Scale(c, 1.06f);
            float lowerHighlight = std::exp(-std::pow((u - 0.45f) / 0.12f, 2) - std::pow((v - 0.7f) / 0.06f, 2));
            c = Mix(c, Colour{255, 230, 235}, 0.45f * lowerHighlight);
            if (std::fabs(v - 0.5f) < 0.025f) c = Scale(base, 0.35f);  // where the lips meet
            c = Mix(c, Scale(base, 0.7f), Smooth(0.42f, 0.5f, std::fabs(u - 0.5f)));  // corners
            Put(img, x, y, c);
        }
    Grain(img, 0, 0, 128, 128, 0.08f, 4.0f, 31u + uint32_t(colour));
    return img;
}

RgbImage PaintHands(SkinTone tone) {
    RgbImage img(128, 128);
    Colour skin = SkinColour(tone);
    Colour nail = Mix(skin, Colour{250, 220, 220}, 0.55f);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            float u = (x + 0.5f) / 128, v = (y + 0.5f) / 128;
            Colour c = skin;
            if (u < 0.5f) c = Scale(skin, 0.96f + 0.06f * std::sin(v * kPi));  // palm and back
            else if (u < 0.75f) {
                float s = (u - 0.52f) / 0.22f;  // around the thumb: 0..1, the back at 0..0.25
                if (std::fabs(v - 0.55f) < 0.03f) c = Scale(skin, 0.88f);  // knuckle crease
                if (v > 0.82f && s < 0.25f) c = nail;
            } else {
                // Around the finger block: the backs of the four fingers are
                // centred at 0.1, 0.2, 0.3 and 0.4, the undersides beyond 0.5.
                float s = (u - 0.76f) / 0.22f;
                float groove = std::fabs(s * 10 - 1.5f - std::round(s * 10 - 1.5f));  // 0 between two fingers
                if (s > 0.1f && s < 0.4f && v > 0.08f) c = Scale(skin, 0.78f + 0.22f * Smooth(0.0f, 0.18f, groove));
                if (s > 0.6f && std::fabs(s * 10 - 0.5f - std::round(s * 10 - 0.5f)) < 0.06f && v > 0.3f)
                    c = Scale(skin, 0.85f);  // creases under the fingers
                if (std::fabs(v - 0.55f) < 0.03f && s < 0.5f) c = Scale(c, 0.9f);  // knuckle crease
                float nailAt = std::fabs(s * 10 - std::round(s * 10));  // 0 over a finger's centre
                if (v > 0.84f && s > 0.05f && s < 0.45f && nailAt < 0.32f) c = nail;
            }
            Put(img, x, y, c);
        }
    Grain(img, 0, 0, 128, 128, 0.05f, 6.0f, 5u + tone);
    return img;
}

RgbImage PaintFeet(SkinTone tone) {
    RgbImage img(128, 128);
    Colour skin = SkinColour(tone);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            float u = (x + 0.5f) / 128, v = (y + 0.5f) / 128;
            Colour c = Scale(skin, 0.95f + 0.05f * std::sin(u * 2 * kPi));
            if (v > 0.66f) {
                // Toes: the top of the wedge carries five toes and their nails.
                float toe = std::fmod(u * 5 / 0.35f, 1.0f);
                if (u < 0.35f && (toe < 0.08f || toe > 0.92f)) c = Scale(skin, 0.82f);
                if (u < 0.35f && v > 0.9f && toe > 0.25f && toe < 0.75f) c = Mix(skin, Colour{250, 225, 225}, 0.5f);
            }
            Put(img, x, y, c);
        }
    Grain(img, 0, 0, 128, 128, 0.05f, 6.0f, 9u + tone);
    return img;
}

RgbImage PaintHeadPack(const HeadColourway& c, SkinTone tone) {
    constexpr int kSize = 256;
    RgbImage img(kSize, kSize);
    Colour skin = SkinColour(tone);
    FillRect(img, 0, 0, kSize, kSize, skin);
    // Hair: strands along t, the crown at the top, a sheen band.
    Rect hair = Pixels(kHairUv, kSize);
    for (int y = hair.y0; y < hair.y1; ++y)
        for (int x = hair.x0; x < hair.x1; ++x) {
            float v = float(y - hair.y0) / (hair.y1 - hair.y0);
            float strand = ValueNoise(x * 0.9f, y * 0.02f, 11, kSize) * 0.6f + ValueNoise(x * 0.25f, y * 0.01f, 12, kSize / 4) * 0.4f;
            Colour col = Mix(Scale(c.hair, 0.6f), c.hair, strand);
            float sheen = std::exp(-std::pow((v - 0.35f) / 0.1f, 2)) * (0.5f + 0.5f * strand);
            col = Mix(col, c.highlight, 0.55f * sheen);
            Put(img, x, y, col);
        }
    // Headband: the band colour with a trim line at both edges.
    Rect band = Pixels(kBandUv, kSize);
    for (int y = band.y0; y < band.y1; ++y)
        for (int x = band.x0; x < band.x1; ++x) {
            float v = float(y - band.y0) / (band.y1 - band.y0);
            Colour col = c.band;
            if (v < 0.2f || v > 0.8f) col = c.bandTrim;
            if (std::fabs(v - 0.5f) < 0.12f && (x / 6) % 3 == 0) col = Mix(c.band, c.bandTrim, 0.6f);
            Put(img, x, y, Scale(col, 0.92f + 0.16f * ValueNoise(x * 0.3f, y * 0.3f, 13, 0)));
        }
    // Lash line and eye shadow on the upper lid (t = 1 at the lid's edge),
    // fading into this skin tone towards the brow.
    Rect lash = Pixels(kLashUv, kSize);
    for (int y = lash.y0; y < lash.y1; ++y)
        for (int x = lash.x0; x < lash.x1; ++x) {
            float v = float(y - lash.y0) / (lash.y1 - lash.y0);
            Colour col = Mix(skin, c.shadow, Smooth(0.0f, 0.7f, v));
            if (v > 0.78f) col = Colour{28, 20, 22};
            Put(img, x, y, col);
        }
    // Brows: a darker shade of the hair in fine strokes slanting out from
    // the inner end, denser along the lower edge, soft into the skin.
    Rect brow = Pixels(kBrowUv, kSize);
    Colour browColour = Mix(Scale(c.hair, 0.55f), Colour{50, 36, 30}, 0.35f);
    for (int y = brow.y0; y < brow.y1; ++y)
        for (int x = brow.x0; x < brow.x1; ++x) {
            float v = float(y - brow.y0) / (brow.y1 - brow.y0);
            float u = float(x - brow.x0) / (brow.x1 - brow.x0);
            float edge = Smooth(0.0f, 0.3f, v) * Smooth(0.0f, 0.25f, 1 - v) * Smooth(0.0f, 0.15f, 1 - u);
            float stroke = ValueNoise((x - brow.x0) * 0.7f + v * 6.0f, v * 2.0f, 14, 0);
            float density = 0.55f + 0.45f * stroke + 0.2f * v;
            Put(img, x, y, Mix(skin, Scale(browColour, 0.85f + 0.3f * stroke), std::min(1.0f, edge * density)));
        }
    PaintFace(img, Pixels(kFaceUv, kSize), c, tone);
    return img;
}

RgbImage PaintTopPack(const OutfitColourway& c, bool leather) {
    constexpr int kSize = 256;
    RgbImage img(kSize, kSize);
    Rect torso = Pixels(kTopTorsoUv, kSize), sleeve = Pixels(kTopSleeveUv, kSize), skirt = Pixels(kTopSkirtUv, kSize);
    PaintFabric(img, torso, c, leather, 21, TorsoPiece);
    PaintFabric(img, sleeve, c, leather, 22, SleevePiece);
    PaintFabric(img, skirt, c, leather, 23, SkirtPiece);
    // Front details on the torso (its middle is the front): a V of trim at
    // the neck, lacing down the front and a hem at the waist.
    for (int y = torso.y0; y < torso.y1; ++y)
        for (int x = torso.x0; x < torso.x1; ++x) {
            float u = float(x - torso.x0) / (torso.x1 - torso.x0) - 0.5f, v = float(y - torso.y0) / (torso.y1 - torso.y0);
            float vNeck = std::fabs(u) * 2.2f;
            if (std::fabs(v - vNeck) < 0.025f && v < 0.25f) Put(img, x, y, c.trim);
            if (leather && std::fabs(u) < 0.02f && v > 0.2f && v < 0.75f && (y / 5) % 2 == 0) Put(img, x, y, c.trim);
            if (v > 0.93f) Put(img, x, y, Mix(c.trim, Get(img, x, y), 0.3f));
        }
    Hems(img, sleeve, Scale(c.main, 0.5f), 5);
    Hems(img, skirt, c.trim, 8);
    PaintTrim(img, Pixels(kTopTrimUv, kSize), c);
    PaintMetal(img, Pixels(kTopMetalUv, kSize), c, 24);
    return img;
}

RgbImage PaintBottomPack(const OutfitColourway& c, bool leather) {
    constexpr int kSize = 256;
    RgbImage img(kSize, kSize);
    Rect hip = Pixels(kBottomHipUv, kSize), leg = Pixels(kBottomLegUv, kSize), skirt = Pixels(kBottomSkirtUv, kSize);
    PaintFabric(img, hip, c, leather, 31, HipPiece);
    PaintFabric(img, leg, c, leather, 32, LegPiece);
    PaintFabric(img, skirt, c, leather, 33, SkirtPiece);
    // A side stripe down each leg (the leg tube's outside is near s = 0.25).
    for (int y = leg.y0; y < leg.y1; ++y)
        for (int x = leg.x0; x < leg.x1; ++x) {
            float u = float(x - leg.x0) / (leg.x1 - leg.x0);
            if (std::fabs(u - 0.3f) < 0.03f) Put(img, x, y, c.trim);
        }
    // Pleats on the skirt.
    for (int y = skirt.y0; y < skirt.y1; ++y)
        for (int x = skirt.x0; x < skirt.x1; ++x) {
            float u = float(x - skirt.x0) / (skirt.x1 - skirt.x0);
            float pleat = std::fmod(u * 16, 1.0f);
            Put(img, x, y, Scale(Get(img, x, y), 0.82f + 0.3f * pleat));
        }
    Hems(img, skirt, c.trim, 10);
    PaintTrim(img, Pixels(kBottomTrimUv, kSize), c);
    PaintMetal(img, Pixels(kBottomBootUv, kSize), c, 34);
    return img;
}

RgbImage PaintSkirtPanel(const OutfitColourway& c) {
    constexpr int kSize = 256;
    RgbImage img(kSize, kSize);
    OutfitColourway panel = c;
    panel.main = c.second, panel.second = c.main;
    PaintFabric(img, Rect{0, 0, kSize, kSize}, panel, false, 41, SkirtPiece);
    // An embroidered border along the hem and a flowing motif.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
            if (v > 0.86f) Put(img, x, y, v > 0.94f ? c.trim : Mix(c.trim, c.metal, 0.5f));
            float wave = 0.7f + 0.05f * std::sin(u * 2 * kPi * 8);
            if (std::fabs(v - wave) < 0.012f) Put(img, x, y, c.metal);
            if (v < 0.06f) Put(img, x, y, Scale(c.trim, 0.8f));
        }
    return img;
}
