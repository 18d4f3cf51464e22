// The two icons: a rounded badge with a gold rim and two crossed swords,
// crimson for the program and blue with a gold start arrow for the
// launcher. Painted at four times the size over black with a coverage mask,
// then reduced; the same shapes are also drawn as SVG for the desktop's
// scalable icons.
#include <cmath>
#include <cstdio>
#include <string>

#include "pictures/pictures.h"

namespace {

// Sets both the enlarged canvas and the Downscale factor, so a 64-pixel icon is painted at 256 and
// comes back to 64.
constexpr int kDetail = 4;

// The ends of the face's vertical gradient; top mixed 30% towards white also gives the painted
// shine its colour.
struct BadgeColours {
    Rgb top, bottom;
};

// Coordinates are shares of the icon in kSwords, and pixels or SVG units after Scaled. LayOutSword
// needs them in the same unit as its size.
struct Sword {
    float hiltX, hiltY, tipX, tipY;
};

// Where a sword's parts lie on an icon `size` across: the blade's outline
// (hilt, the shoulders of its point, the tip), the guard across the hilt,
// the grip behind it and the pommel at the grip's end. The painted icon and
// the scalable one draw the same layout.
struct SwordLayout {
    float acrossX, acrossY;  // across the blade, a unit long
    // x and y alternate, point after point, in order round the outline; Points reads them as such
    // pairs.
    std::vector<float> blade;
    float guardFromX, guardFromY, guardToX, guardToY;
    float gripEndX, gripEndY;
    float pommelX, pommelY, pommelRadius;
};

// Turns the line from hilt to tip into a unit vector along the blade and another at right angles,
// then places each part by steps along the two. Hilt and tip must differ, or the division by
// length has no valid result. The first sword spans 0.47 by -0.5, length 0.686, which gives
// (0.685, -0.729) along and (0.729, 0.685) across.
SwordLayout LayOutSword(const Sword& s, float size) {
    float ax = s.tipX - s.hiltX, ay = s.tipY - s.hiltY;
    float length = std::hypot(ax, ay);
    ax /= length, ay /= length;
    float nx = -ay, ny = ax;
    const float bladeHalf = size * 0.035f, guardHalf = size * 0.11f, gripLength = size * 0.12f;
    SwordLayout layout;
    layout.acrossX = nx;
    layout.acrossY = ny;
    // Runs from the hilt up one side to the shoulder, over the tip and back down the other side.
    // The shoulders sit 8% of the size short of the tip at 80% of the half width, so the blade
    // narrows slightly before its point.
    layout.blade = {
        s.hiltX + nx * bladeHalf, s.hiltY + ny * bladeHalf,
        s.tipX - ax * size * 0.08f + nx * bladeHalf * 0.8f, s.tipY - ay * size * 0.08f + ny * bladeHalf * 0.8f,
        s.tipX, s.tipY,
        s.tipX - ax * size * 0.08f - nx * bladeHalf * 0.8f, s.tipY - ay * size * 0.08f - ny * bladeHalf * 0.8f,
        s.hiltX - nx * bladeHalf, s.hiltY - ny * bladeHalf,
    };
    layout.guardFromX = s.hiltX - nx * guardHalf;
    layout.guardFromY = s.hiltY - ny * guardHalf;
    layout.guardToX = s.hiltX + nx * guardHalf;
    layout.guardToY = s.hiltY + ny * guardHalf;
    layout.gripEndX = s.hiltX - ax * gripLength;
    layout.gripEndY = s.hiltY - ay * gripLength;
    // The centre lies 2% of the size past the grip's end and the radius is 3.2%, so pommel and
    // grip overlap without a gap.
    layout.pommelX = layout.gripEndX - ax * size * 0.02f;
    layout.pommelY = layout.gripEndY - ay * size * 0.02f;
    layout.pommelRadius = size * 0.032f;
    return layout;
}

// One sword as two masks: the blade, and the hilt (guard, grip and pommel).
struct SwordMasks {
    Mask blade, hilt;
};

SwordMasks SwordShapes(int size, const Sword& s) {
    const SwordLayout layout = LayOutSword(s, float(size));
    SwordMasks masks;
    masks.blade = ShapeMask(size, size, [&](float x, float y) { return PolygonDistance(x, y, layout.blade); });
    masks.hilt = ShapeMask(size, size, [&](float x, float y) {
        // Taking a half width off the distance to a line gives a bar with round ends. SvgSword
        // strokes the same lines at twice these shares, 0.044 and 0.036, so change both together.
        float guard = SegmentDistance(x, y, layout.guardFromX, layout.guardFromY, layout.guardToX, layout.guardToY) -
                      size * 0.022f;
        float grip = SegmentDistance(x, y, s.hiltX, s.hiltY, layout.gripEndX, layout.gripEndY) - size * 0.018f;
        float pommel = CircleDistance(x, y, layout.pommelX, layout.pommelY, layout.pommelRadius);
        // The smallest of the three distances joins the parts into one shape.
        return std::fmin(guard, std::fmin(grip, pommel));
    });
    return masks;
}

// Adds only light and shade, so the shape's own colour must be painted first. Positive light
// blends in white and negative light black, with the sign turned so the blend weight stays
// positive; cover keeps soft edges soft.
void PaintLit(Canvas& canvas, const Mask& shape, float radius, float strength) {
    Mask light = EmbossLight(shape, radius, 125);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            float cover = shape.At(x, y), l = light.At(x, y);
            if (cover <= 0) continue;
            if (l > 0) canvas.Blend(x, y, Hex(0xFFFFFF), cover * l * strength);
            else canvas.Blend(x, y, Hex(0x000000), cover * -l * strength);
        }
}

// Paints from back to front: shadow, outline, blade, hilt. The outline is the whole sword grown by
// 1.4% of the size, and only its border stays visible once blade and hilt cover the rest.
void PaintSword(Canvas& canvas, const Sword& sword) {
    const int size = canvas.width;
    SwordMasks masks = SwordShapes(size, sword);
    Mask whole = Union(masks.blade, masks.hilt);
    // The offsets are whole pixels: a canvas of 1024 gives 16 across and 25 down, since 1024 / 40
    // drops its fraction.
    Paint(canvas, Blur(Offset(whole, size / 64, size / 40), size * 0.03f), Hex(0x000000), 0.5f);
    Paint(canvas, Grow(whole, size * 0.014f), Hex(0x160808));
    // Steel: a bright edge along the upper side of the blade.
    PaintShaded(canvas, masks.blade, [&](int x, int y) {
        float ax = sword.tipX - sword.hiltX, ay = sword.tipY - sword.hiltY;
        // Signed distance from the blade's centre line, positive on the side LayOutSword's across
        // vector points to. The steel changes from dark to bright within 2% of the size either
        // side of the line; the blade reaches 3.5% at the hilt, so its outer strips are flat
        // colour.
        float side = ((x - sword.hiltX) * -ay + (y - sword.hiltY) * ax) / std::hypot(ax, ay);
        return Mix(Hex(0x8E9AAE), Hex(0xF4F8FF), SmoothStep(-size * 0.02f, size * 0.02f, side));
    });
    Paint(canvas, masks.hilt, Hex(0xE2A53A));
    PaintLit(canvas, masks.hilt, size * 0.02f, 0.5f);
}

// Both swords, hilt and tip, in shares of the icon's size.
constexpr Sword kSwords[] = {{0.33f, 0.7f, 0.8f, 0.2f}, {0.67f, 0.7f, 0.2f, 0.2f}};
const BadgeColours kProgramColours = {Hex(0xE03A22), Hex(0x5E0808)};
const BadgeColours kLauncherColours = {Hex(0x3A6CE8), Hex(0x0A1650)};

Sword Scaled(const Sword& sword, float s) { return {sword.hiltX * s, sword.hiltY * s, sword.tipX * s, sword.tipY * s}; }

// Paints face, rim, swords and the optional button on one large square canvas, then reduces it and
// builds the alpha separately. Only the colour width sets the size, so the icon must be square and
// its alpha no larger than its colour.
bool PaintBadge(IconPicture& icon, const BadgeColours& colours, bool startArrow) {
    const int size = icon.colour.width * kDetail;
    const float s = float(size), margin = s * 0.05f, corner = s * 0.2f;
    Canvas canvas(size, size);

    Mask badge = ShapeMask(size, size, [&](float x, float y) {
        // The box is 1% above the middle and 1% shorter in half height, so it runs from 5% to 93%
        // of the height. The extra room below is for the shadow, which drops by 2%.
        return RoundedBoxDistance(x, y, s / 2, s / 2 - s * 0.01f, s / 2 - margin, s / 2 - margin - s * 0.01f, corner);
    });
    Mask inner = ShapeMask(size, size, [&](float x, float y) {
        float inset = s * 0.06f;
        // Corner radius shrinks by the same inset as the sides, which keeps the rim equally wide
        // round the corners.
        return RoundedBoxDistance(x, y, s / 2, s / 2 - s * 0.01f, s / 2 - margin - inset, s / 2 - margin - inset - s * 0.01f,
                                  corner - inset);
    });
    Mask shadow = Blur(Offset(badge, 0, int(s * 0.02f)), s * 0.04f);

    Paint(canvas, shadow, Hex(0x000000), 0.5f);
    PaintShaded(canvas, badge, [&](int x, int y) {
        // A soft round highlight, strongest up and left of the middle. At 45% of the size from its
        // centre it has fallen to exp(-1), about 0.37, so the shine colour is mixed in at about
        // 0.18.
        float shine = std::exp(-std::pow(std::hypot(x - s * 0.4f, y - s * 0.3f) / (s * 0.45f), 2.0f));
        return Mix(Mix(colours.top, colours.bottom, (y + 0.5f) / s), Mix(colours.top, Hex(0xFFFFFF), 0.3f), shine * 0.5f);
    });
    Mask rim = Subtract(badge, inner);
    PaintShaded(canvas, rim, [&](int, int y) { return Mix(Hex(0xFFE08A), Hex(0xB06A14), (y + 0.5f) / s); });
    PaintLit(canvas, rim, s * 0.02f, 0.55f);

    // The second sword is painted over the first, and its shadow and outline fall on the first
    // where they cross.
    for (const Sword& sword : kSwords) PaintSword(canvas, Scaled(sword, s));

    if (startArrow) {
        // Button and outline together reach 16.5% from this centre, which stays inside the badge's
        // rounded corner. That matters because the alpha comes from badge and shadow alone, so
        // paint beyond them would not show.
        const float cx = s * 0.74f, cy = s * 0.74f, r = s * 0.15f;
        Mask button = ShapeMask(size, size, [&](float x, float y) { return CircleDistance(x, y, cx, cy, r); });
        // The back edge is 0.35 r left of the centre and the tip 0.55 r right, so the average of
        // the corners is only 0.05 r off and the arrow looks centred.
        std::vector<float> arrow = {cx - r * 0.35f, cy - r * 0.5f, cx + r * 0.55f, cy, cx - r * 0.35f, cy + r * 0.5f};
        Mask play = ShapeMask(size, size, [&](float x, float y) { return PolygonDistance(x, y, arrow); });
        Paint(canvas, Blur(Offset(button, 0, size / 60), s * 0.03f), Hex(0x000000), 0.5f);
        Paint(canvas, Grow(button, s * 0.015f), Hex(0x1A1004));
        // The gradient spans the button's own height, 0 at its top and 1 at its bottom, not the
        // whole icon.
        PaintShaded(canvas, button, [&](int, int y) { return Mix(Hex(0xFFE9A0), Hex(0xD08A1C), (y - (cy - r)) / (2 * r)); });
        PaintLit(canvas, button, s * 0.03f, 0.4f);
        Paint(canvas, play, Hex(0x2A1404));
    }

    // Reduce colour and coverage together.
    icon.colour = Downscale(canvas, kDetail);
    // Downscale works on a Canvas, so the coverage is stored in three equal channels and read back
    // from r.
    Canvas alphaCanvas(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Badge laid over a half-strength shadow: the shadow counts only where the badge
            // leaves room. With badge 0.5 and shadow 0.8 this is 0.5 + 0.5 * 0.8 * 0.5 = 0.7.
            float a = badge.At(x, y) + (1 - badge.At(x, y)) * shadow.At(x, y) * 0.5f;
            alphaCanvas.At(x, y) = Rgb{a, a, a};
        }
    Canvas reduced = Downscale(alphaCanvas, kDetail);
    for (int y = 0; y < icon.alpha.height; ++y)
        for (int x = 0; x < icon.alpha.width; ++x) icon.alpha.At(x, y) = reduced.At(x, y).r;
    return true;
}

// ---------------------------------------------------------------------------
// The scalable versions: the same shapes on a 256-unit canvas, the raster
// shading as gradients and blurred shadows.
// ---------------------------------------------------------------------------

std::string HexText(const Rgb& c) {
    // Clamping keeps each value within two hex digits, so the text exactly fills the 8 bytes with
    // its # and end mark. For example 0.5 becomes 127.5, rounds to 128 and prints as 80.
    auto byte = [](float v) { return int(std::lround(Clamp01(v) * 255.0f)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

// Every conversion in the format must take a double; values left over are ignored. Results are cut
// at 255 characters, so long markup is joined from several calls.
std::string Format(const char* format, double a = 0, double b = 0, double c = 0, double d = 0, double e = 0,
                   double f = 0) {
    char text[256];
    std::snprintf(text, sizeof text, format, a, b, c, d, e, f);
    return text;
}

std::string Points(const std::vector<float>& xy) {
    std::string text;
    // The bound drops an unpaired last number and gives empty text for an empty list.
    for (size_t i = 0; i + 1 < xy.size(); i += 2) text += Format("%.2f,%.2f ", xy[i], xy[i + 1]);
    return text;
}

// Relies on the soft filter that BadgeSvg defines. The index keeps gradient ids apart, steel0 and
// steel1, since an id must be unique within the document.
std::string SvgSword(const Sword& sword, float size, int index) {
    const SwordLayout layout = LayOutSword(sword, size);
    const float nx = layout.acrossX, ny = layout.acrossY;
    std::string id = "steel" + std::to_string(index);
    // The shapes carry no colour, so each group below can reuse them in its own. The blade must
    // stay first: the gold group takes everything from the first line element on as the hilt.
    std::string shapes =
        "<polygon points=\"" + Points(layout.blade) + "\"/>" +
        Format("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke-width=\"%.2f\"/>", layout.guardFromX,
               layout.guardFromY, layout.guardToX, layout.guardToY, size * 0.044f) +
        Format("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke-width=\"%.2f\"/>", sword.hiltX, sword.hiltY,
               layout.gripEndX, layout.gripEndY, size * 0.036f) +
        Format("<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.2f\"/>", layout.pommelX, layout.pommelY, layout.pommelRadius);
    // User-space units let the gradient run across the blade at the hilt; its colours stay
    // constant along the blade's length, as in PaintSword.
    std::string svg = "<linearGradient id=\"" + id + "\"" +
                      Format(" gradientUnits=\"userSpaceOnUse\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\">",
                             sword.hiltX - nx * size * 0.02f, sword.hiltY - ny * size * 0.02f,
                             sword.hiltX + nx * size * 0.02f, sword.hiltY + ny * size * 0.02f);
    svg += "<stop offset=\"0\" stop-color=\"#8e9aae\"/><stop offset=\"1\" stop-color=\"#f4f8ff\"/></linearGradient>";
    // Drop shadow, dark outline, then steel and gold.
    svg += Format("<g fill=\"#000\" stroke=\"#000\" stroke-linecap=\"round\" opacity=\"0.5\" filter=\"url(#soft)\" "
                  "transform=\"translate(%.2f %.2f)\">", size / 64.0, size / 40.0) + shapes + "</g>";
    // Blade and pommel take this stroke, half of which, 1.4% of the size, lies outside their edge,
    // the same amount PaintSword grows by.
    svg += Format("<g fill=\"#160808\" stroke=\"#160808\" stroke-linecap=\"round\" stroke-linejoin=\"round\" "
                  "paint-order=\"stroke\"><g stroke-width=\"%.2f\">", size * 0.028f) + shapes + "</g></g>";
    svg += "<g fill=\"#e2a53a\" stroke=\"#e2a53a\" stroke-linecap=\"round\">" +
           shapes.substr(shapes.find("<line")) + "</g>";
    svg += "<polygon fill=\"url(#" + id + ")\" points=\"" + Points(layout.blade) + "\"/>";
    return svg;
}

std::string BadgeSvg(const BadgeColours& colours, bool startArrow) {
    // These shares repeat those in PaintBadge and must change with them. At 256 units the badge
    // starts at 12.8, 12.8 and measures 230.4 by 225.28.
    const float s = 256, margin = s * 0.05f, corner = s * 0.2f, inset = s * 0.06f;
    const float cy = s / 2 - s * 0.01f, halfW = s / 2 - margin, halfH = s / 2 - margin - s * 0.01f;
    // The filter area is widened by 20% each way so the blur isn't cut off. Its percent signs stay
    // outside Format, which would read them as conversions.
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n<defs>"
        "<filter id=\"soft\" x=\"-20%\" y=\"-20%\" width=\"140%\" height=\"140%\">" +
        Format("<feGaussianBlur stdDeviation=\"%.2f\"/></filter>", s * 0.02f) +
        "<linearGradient id=\"face\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"" +
        HexText(colours.top) + "\"/><stop offset=\"1\" stop-color=\"" + HexText(colours.bottom) +
        "\"/></linearGradient>"
        "<radialGradient id=\"shine\" gradientUnits=\"userSpaceOnUse\"" +
        Format(" cx=\"%.2f\" cy=\"%.2f\" r=\"%.2f\">", s * 0.4f, s * 0.3f, s * 0.6f) +
        "<stop offset=\"0\" stop-color=\"#fff\" stop-opacity=\"0.3\"/><stop offset=\"1\" stop-color=\"#fff\" "
        "stop-opacity=\"0\"/></radialGradient>"
        "<linearGradient id=\"rim\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#ffe08a\"/>"
        "<stop offset=\"1\" stop-color=\"#b06a14\"/></linearGradient>"
        "<linearGradient id=\"button\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#ffe9a0\"/>"
        "<stop offset=\"1\" stop-color=\"#d08a1c\"/></linearGradient></defs>\n";
    std::string badge = Format("x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" rx=\"%.2f\"", s / 2 - halfW,
                               cy - halfH, 2 * halfW, 2 * halfH, corner);
    std::string inner = Format("x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" rx=\"%.2f\"", s / 2 - halfW + inset,
                               cy - halfH + inset, 2 * (halfW - inset), 2 * (halfH - inset), corner - inset);
    svg += "<rect " + badge + Format(" fill=\"#000\" opacity=\"0.5\" filter=\"url(#soft)\" transform=\"translate(0 %.2f)\"/>\n", s * 0.02f);
    // The whole badge is filled with the rim's gold and the smaller face covers its middle, so no
    // ring shape is needed.
    svg += "<rect " + badge + " fill=\"url(#rim)\"/>\n";
    svg += "<rect " + inner + " fill=\"url(#face)\"/>\n<rect " + inner + " fill=\"url(#shine)\"/>\n";
    int index = 0;
    for (const Sword& sword : kSwords) svg += SvgSword(Scaled(sword, s), s, index++) + "\n";
    if (startArrow) {
        const float bx = s * 0.74f, by = s * 0.74f, r = s * 0.15f;
        svg += Format("<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.2f\" fill=\"#000\" opacity=\"0.5\" filter=\"url(#soft)\"/>", bx,
                      by + s / 60, r);
        // A full disc under the button; only the 3.84 units by which it is larger show as an
        // outline.
        svg += Format("<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.2f\" fill=\"#1a1004\"/>", bx, by, r + s * 0.015f);
        svg += Format("<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.2f\" fill=\"url(#button)\"/>", bx, by, r);
        svg += "<polygon fill=\"#2a1404\" points=\"" +
               Points({bx - r * 0.35f, by - r * 0.5f, bx + r * 0.55f, by, bx - r * 0.35f, by + r * 0.5f}) + "\"/>\n";
    }
    return svg + "</svg>\n";
}

}  // namespace

bool PaintProgramIcon(IconPicture& icon) { return PaintBadge(icon, kProgramColours, false); }
bool PaintLauncherIcon(IconPicture& icon) { return PaintBadge(icon, kLauncherColours, true); }
// Colours and arrow flag must match those of the painted icon above, or the two forms of the icon
// will differ.
std::string ProgramIconSvg() { return BadgeSvg(kProgramColours, false); }
std::string LauncherIconSvg() { return BadgeSvg(kLauncherColours, true); }
