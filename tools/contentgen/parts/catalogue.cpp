/*
 * Picks the colours for each pack image and hands them to the painters. A texture id is resolved
 * within its pack in two ways: the list it stands in gives the skin tone, and its rank among the
 * pack's sorted ids gives a row of a cloth or leather palette. Heads skip the rank and look their
 * colours up by id. Nothing is random or stored between calls, so the colours follow from the
 * tables and id lists alone, and editing either recolours images. The program's own skin textures
 * take a separate route, a table pairing bitmap ids with painter functions.
 */
#include "parts/catalogue.h"

#include <algorithm>

#include "parts/heads.h"

namespace {

// Head colourways by texture id: hair, hair highlight, band, band trim, eye shadow.
struct HeadEntry {
    // Compared with the texture id itself, so the rows may stand in any order.
    int id;
    HeadColourway c;
};
// The ids here need to cover those in the Faces1 lists, since an id without a row falls back to
// the first one. The skin groupings inside the table are only for the reader: the tone painted
// comes from the list that holds the id in PartPacks().
const HeadEntry kHeadColourways[] = {
    // Light skin
    {101, {{232, 214, 160}, {255, 248, 220}, {200, 30, 40}, {250, 210, 80}, {150, 110, 160}}},   // platinum, red band
    {102, {{206, 150, 60}, {255, 220, 130}, {30, 70, 180}, {240, 240, 250}, {90, 120, 170}}},    // golden, blue band
    {103, {{140, 52, 26}, {220, 120, 60}, {30, 130, 70}, {220, 190, 90}, {120, 140, 80}, true}},       // auburn, green band
    {104, {{28, 26, 32}, {110, 110, 140}, {170, 16, 40}, {30, 30, 30}, {120, 40, 70}}},         // jet black, crimson
    {105, {{226, 86, 156}, {255, 190, 225}, {250, 250, 250}, {226, 86, 156}, {200, 90, 160}}},   // pink, white band
    {106, {{100, 60, 34}, {176, 116, 70}, {220, 170, 50}, {120, 70, 20}, {150, 100, 60}}},       // chestnut, gold band
    {107, {{24, 140, 140}, {130, 235, 225}, {20, 20, 24}, {24, 160, 160}, {40, 120, 130}}},      // teal, black band
    // Medium skin
    {108, {{190, 40, 20}, {255, 120, 60}, {20, 20, 20}, {230, 190, 60}, {150, 50, 40}, true}},         // fiery red, black band
    {109, {{56, 36, 24}, {130, 90, 60}, {230, 180, 50}, {120, 40, 20}, {170, 110, 50}}},         // dark brown, gold band
    {110, {{190, 130, 58}, {245, 195, 115}, {20, 140, 140}, {250, 250, 250}, {60, 130, 120}}},   // honey, teal band
    {111, {{110, 50, 160}, {195, 135, 245}, {200, 205, 215}, {110, 50, 160}, {120, 70, 170}}},   // violet, silver band
    // Dark skin
    {112, {{26, 26, 40}, {90, 110, 190}, {240, 190, 40}, {140, 20, 20}, {200, 150, 40}}},        // blue-black, gold band
    {113, {{205, 208, 218}, {255, 255, 255}, {120, 40, 170}, {240, 240, 250}, {170, 110, 210}}}, // silver, violet band
    {114, {{176, 88, 38}, {245, 165, 95}, {20, 150, 150}, {250, 220, 120}, {40, 150, 150}, true}},     // copper, teal band
    {115, {{150, 20, 44}, {235, 80, 100}, {250, 250, 250}, {20, 20, 20}, {190, 40, 80}}},        // crimson, white band
};

// Outfit colourways: main, second, trim, metal, pattern.
const OutfitColourway kCloth[] = {
    {{40, 70, 190}, {240, 240, 245}, {230, 180, 50}, {220, 180, 80}, Panels},    // royal blue
    {{180, 20, 36}, {30, 20, 24}, {230, 180, 50}, {190, 195, 205}, Quilted},     // crimson
    {{20, 130, 70}, {240, 230, 200}, {170, 110, 50}, {200, 140, 70}, Yoke},     // emerald
    {{30, 28, 34}, {200, 20, 30}, {210, 215, 225}, {170, 175, 185}, Scales},      // black and red
    {{238, 236, 230}, {120, 180, 240}, {30, 40, 100}, {210, 215, 225}, Studded},     // white
    {{110, 40, 150}, {200, 170, 240}, {235, 190, 60}, {230, 190, 80}, Quilted},  // purple
    {{240, 120, 20}, {30, 24, 20}, {30, 24, 20}, {180, 185, 195}, Panels},       // orange
    {{20, 140, 150}, {240, 245, 245}, {190, 100, 50}, {200, 120, 70}, Scales},    // teal
    {{240, 120, 170}, {255, 245, 250}, {180, 30, 110}, {215, 215, 225}, Studded},    // pink
    {{240, 200, 30}, {30, 30, 30}, {30, 30, 30}, {180, 185, 195}, Yoke},        // yellow
    {{40, 80, 40}, {110, 70, 40}, {190, 150, 100}, {180, 130, 70}, Plain},        // forest
    {{210, 180, 130}, {120, 70, 40}, {120, 20, 30}, {190, 140, 70}, Panels},     // sand
    {{24, 34, 90}, {190, 20, 30}, {240, 240, 240}, {180, 185, 195}, Plain},       // navy
    {{200, 30, 140}, {90, 30, 120}, {235, 190, 60}, {230, 190, 80}, Scales},      // magenta
    {{110, 180, 235}, {250, 250, 250}, {240, 130, 30}, {210, 215, 225}, Quilted},// sky
    {{110, 20, 30}, {220, 170, 60}, {220, 170, 60}, {225, 180, 80}, Yoke},      // maroon and gold
    {{130, 200, 40}, {20, 24, 20}, {20, 24, 20}, {170, 175, 185}, Studded},          // lime
    {{120, 120, 128}, {200, 30, 30}, {200, 30, 30}, {90, 95, 105}, Panels},      // grey and red
};
// Reached by rank modulo the table size. The fifteen rows match the fifteen ids of Uppers2 (103 to
// 117), so there each id gets a leather of its own; with fewer rows the highest ids would repeat
// the first colours.
const OutfitColourway kLeather[] = {
    {{110, 66, 34}, {80, 46, 24}, {200, 160, 90}, {190, 195, 205}, Plain},   // brown leather, steel
    {{30, 26, 26}, {20, 18, 18}, {170, 30, 30}, {200, 205, 215}, Plain},     // black, steel
    {{110, 20, 24}, {70, 12, 16}, {220, 180, 70}, {225, 180, 80}, Plain},    // oxblood, gold
    {{190, 140, 80}, {150, 100, 56}, {80, 50, 30}, {200, 130, 70}, Plain},   // tan, bronze
    {{28, 40, 90}, {18, 26, 60}, {230, 230, 230}, {210, 215, 225}, Plain},   // navy, silver
    {{36, 76, 42}, {24, 50, 28}, {190, 150, 80}, {190, 140, 70}, Plain},     // forest, bronze
    {{230, 226, 216}, {200, 194, 180}, {40, 60, 140}, {215, 215, 225}, Plain},  // white, silver
    {{190, 30, 30}, {140, 20, 20}, {30, 30, 30}, {60, 62, 70}, Plain},       // red, blackened
    {{90, 40, 120}, {60, 26, 80}, {230, 190, 80}, {230, 190, 80}, Plain},    // purple, gold
    {{100, 100, 106}, {70, 70, 76}, {240, 120, 30}, {170, 175, 185}, Plain}, // grey, steel
    {{140, 70, 30}, {100, 50, 20}, {20, 120, 120}, {60, 160, 160}, Plain},   // chestnut, verdigris
    {{60, 40, 30}, {40, 26, 20}, {240, 200, 80}, {240, 200, 90}, Plain},     // dark brown, gold
    {{200, 90, 140}, {160, 60, 110}, {250, 250, 250}, {220, 220, 230}, Plain},  // rose, silver
    {{20, 110, 120}, {14, 80, 90}, {240, 200, 90}, {210, 170, 80}, Plain},   // teal, brass
    {{220, 160, 30}, {170, 120, 20}, {30, 30, 30}, {70, 72, 80}, Plain},     // ochre, blackened
};

// ProgramBitmap holds a plain function pointer without parameters, so each tone or variant needs
// its own small function to fix the painter's argument.
RgbImage PaintSkin0() { return PaintSkin(LightSkin); }
RgbImage PaintSkin1() { return PaintSkin(MediumSkin); }
RgbImage PaintSkin2() { return PaintSkin(DarkSkin); }
RgbImage PaintEye0() { return PaintEye(0); }
RgbImage PaintEye1() { return PaintEye(1); }
RgbImage PaintEye2() { return PaintEye(2); }
RgbImage PaintLips0() { return PaintLips(0); }
RgbImage PaintLips1() { return PaintLips(1); }
RgbImage PaintLips2() { return PaintLips(2); }
RgbImage PaintHands0() { return PaintHands(LightSkin); }
RgbImage PaintHands1() { return PaintHands(MediumSkin); }
RgbImage PaintHands2() { return PaintHands(DarkSkin); }
RgbImage PaintFeet0() { return PaintFeet(LightSkin); }
RgbImage PaintFeet1() { return PaintFeet(MediumSkin); }
RgbImage PaintFeet2() { return PaintFeet(DarkSkin); }

// Index of a texture id among all ids of a pack, in ascending order.
int Ordinal(const PartPackContent& pack, int texId) {
    std::vector<int> all;
    for (const auto& list : pack.texIds) all.insert(all.end(), list.begin(), list.end());
    // The tone lists interleave, so sorting spreads each tone over the palette. In Uppers1 the
    // light ids 105, 108, 111 get ranks 2, 5, 8; unsorted they would get 0, 1, 2. Adding an id
    // below existing ones moves those up a rank and changes their colours.
    std::sort(all.begin(), all.end());
    // An id the pack doesn't list yields the total number of ids, one past the last rank; callers
    // wrap it with a modulo before indexing a palette.
    return int(std::find(all.begin(), all.end(), texId) - all.begin());
}

}  // namespace

// Built on the first call and then kept, so references to the packs stay valid. The order matters:
// PaintPackBitmap finds Lowers1 by its position, 3. In Lowers3 the ids are all odd because each
// one also takes the next bitmap number, as 103 takes 103 and 104.
const std::vector<PartPackContent>& PartPacks() {
    static const std::vector<PartPackContent> packs = {
        {"Faces1", HeadPart, false, {{116, 0}, {117, 1}, {118, 2}, {119, 3}, {120, 4}},
         {{101, 102, 103, 104, 105, 106, 107}, {108, 109, 110, 111}, {112, 113, 114, 115}}, false},
        {"Uppers1", TopPart, false, {{101, ClothTunic}, {102, LightArmour}},
         {{105, 108, 111, 114, 117, 120}, {103, 106, 109, 112, 115, 118}, {104, 107, 110, 113, 116, 119}}, false},
        {"Uppers2", TopPart, true, {{101, LeatherJerkin}, {102, PlateCuirass}},
         {{103, 109, 112, 106, 115}, {104, 110, 113, 107, 116}, {105, 111, 114, 108, 117}}, false},
        {"Lowers1", BottomPart, false, {{101, Trousers}},
         {{104, 107, 110, 113, 116, 119}, {102, 105, 108, 111, 114, 117}, {103, 106, 109, 112, 115, 118}}, false},
        {"Lowers2", BottomPart, false, {{101, PleatedSkirt}}, {{102, 103}, {104, 105}, {106, 107}}, false},
        {"Lowers3", BottomPart, false, {{102, SplitSkirt}, {101, ShortsWithBoots}}, {{103, 109}, {105, 111}, {107, 113}}, true},
    };
    return packs;
}

// Bitmap ids 107 to 122 each appear once, but they don't follow the tone order: the skins for
// tones 0, 1, 2 are 112, 113, 111. Keep each id with its painter when rearranging rows.
const std::vector<ProgramBitmap>& SkinTextureSet() {
    static const std::vector<ProgramBitmap> set = {
        {112, PaintSkin0},  {113, PaintSkin1},  {111, PaintSkin2},  {107, PaintTeeth},
        {108, PaintEye0},   {109, PaintEye1},   {110, PaintEye2},   {114, PaintLips0},
        {116, PaintLips1},  {115, PaintLips2},  {122, PaintHands0}, {117, PaintHands1},
        {121, PaintHands2}, {119, PaintFeet0},  {120, PaintFeet1},  {118, PaintFeet2},
    };
    return set;
}

// The list index is cast straight to SkinTone, so the lists must stand in that enum's order. If an
// id stood in two lists, the first would win.
SkinTone ToneOfTexture(const PartPackContent& pack, int texId) {
    for (int tone = 0; tone < 3; ++tone)
        if (std::find(pack.texIds[tone].begin(), pack.texIds[tone].end(), texId) != pack.texIds[tone].end())
            return SkinTone(tone);
    // An unlisted id is painted as light skin and raises no error.
    return LightSkin;
}

RgbImage PaintPackBitmap(const PartPackContent& pack, int texId, bool second) {
    SkinTone tone = ToneOfTexture(pack, texId);
    // Used for tops and bottoms; heads go by id.
    int n = Ordinal(pack, texId);
    switch (pack.kind) {
        case HeadPart:
            for (const HeadEntry& e : kHeadColourways)
                if (e.id == texId) return PaintHeadPack(e.c, tone);
            return PaintHeadPack(kHeadColourways[0].c, tone);
        case TopPart:
            // The leather flag selects the palette as well as the painter's mode, and each modulo
            // uses the size of its own table.
            return pack.leather ? PaintTopPack(kLeather[n % std::size(kLeather)], true)
                                : PaintTopPack(kCloth[n % std::size(kCloth)], false);
        default: {
            // Bottoms take the palette from a different starting point than
            // tops, so a random fighter rarely wears one colour head to toe.
            const PartPackContent* first = &PartPacks()[3];
            // Lowers1 is recognised by address, so pass a reference to the element in PartPacks():
            // a copy would get offset 2. Lowers2 is recognised by name.
            int offset = &pack == first ? 5 : (pack.name == std::string("Lowers2") ? 11 : 2);
            // With paired bitmaps the rank steps by three, so the six ids of Lowers3 land on rows
            // 2, 5, 8, 11, 14 and 17 without a repeat; id 109 has rank 3 and gets 3 * 3 + 2 = 11,
            // sand. In Lowers1, id 119 has rank 17, and 17 + 5 = 22 wraps to row 4, white.
            const OutfitColourway& c = kCloth[(n * (pack.twoBitmapsPerTexture ? 3 : 1) + offset) % std::size(kCloth)];
            // Both images of a pair use the same colourway, so the skirt panels match the garment
            // beneath. Heads and tops ignore this flag.
            if (second) return PaintSkirtPanel(c);
            return PaintBottomPack(c, false);
        }
    }
}
