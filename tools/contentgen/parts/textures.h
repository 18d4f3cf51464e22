// The part textures: the program's skin set (skin, eyes, lips, teeth,
// hands, feet) and the pack images of heads, tops and bottoms, each painted
// from a colourway in the layout the models' texture coordinates expect.
#pragma once

#include "formats/bmp_writer.h"
#include "parts/paint.h"

enum SkinTone { LightSkin, MediumSkin, DarkSkin };

Colour SkinColour(SkinTone tone);
RgbImage PaintSkin(SkinTone tone);        // 8 x 8
RgbImage PaintTeeth();                    // 64 x 64
RgbImage PaintEye(int colour);            // 32 x 32; 0 brown, 1 blue, 2 green
RgbImage PaintLips(int colour);           // 128 x 128; 0 rose, 1 red, 2 plum
RgbImage PaintHands(SkinTone tone);       // 128 x 128
RgbImage PaintFeet(SkinTone tone);        // 128 x 128

struct HeadColourway {
    Colour hair, highlight, band, bandTrim, shadow;
    bool freckles = false;
};
RgbImage PaintHeadPack(const HeadColourway& c, SkinTone tone);  // 256 x 256

// How a cloth garment is made up: plain, with side panels in the second
// colour, quilted, with a yoke and hem band, in scale lames, or studded.
enum Pattern { Plain, Panels, Quilted, Yoke, Scales, Studded };
struct OutfitColourway {
    Colour main, second, trim, metal;
    Pattern pattern;
};
RgbImage PaintTopPack(const OutfitColourway& c, bool leather);     // 256 x 256
RgbImage PaintBottomPack(const OutfitColourway& c, bool leather);  // 256 x 256
RgbImage PaintSkirtPanel(const OutfitColourway& c);                // 256 x 256
