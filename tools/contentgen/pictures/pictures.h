// The program's pictures, one painter each. Painters fill a canvas of the
// picture's size; the lettering painters return false when a font is
// missing. pictures.cpp lists them with their ids, sizes and depths.
#pragma once

#include <string>

#include "pictures/raster.h"

// Brightness-alpha pictures (stored 8-bit grey; black is transparent).
bool PaintSplatBlot(Canvas& canvas);
bool PaintSun(Canvas& canvas);
bool PaintMoon(Canvas& canvas);
bool PaintStarSpot(Canvas& canvas);
bool PaintShadowBlob(Canvas& canvas);
bool PaintFlatFont(Canvas& canvas);  // 96 glyphs of 32 x 32, codes 32 to 127

// Opaque pictures (24-bit).
bool PaintMakerLogo(Canvas& canvas);         // shown on light grey
bool PaintTitle(Canvas& canvas);             // shown on black
bool PaintSettingsPicture(Canvas& canvas);   // screensaver settings dialog
bool PaintLauncherPicture(Canvas& canvas);   // launcher dialog

// Icons: colour and coverage (32-bit B, G, R, A).
struct IconPicture {
    Canvas colour;
    Mask alpha;
    IconPicture(int w, int h) : colour(w, h), alpha(w, h) {}
};
bool PaintProgramIcon(IconPicture& icon);
bool PaintLauncherIcon(IconPicture& icon);
// The same icons as SVG documents, for the desktop's scalable icon size.
std::string ProgramIconSvg();
std::string LauncherIconSvg();

// The game's name in metal letters: "SCUFFLER" over "3D", its ink fitted to
// `width` pixels and centred on (cx, cy). Shared by the title, the dialog
// pictures and the icons.
bool PaintGameLettering(Canvas& canvas, float cx, float cy, float width);
