// Tops and bottoms: the body skin from the shared rings, dressed by a
// garment description (which bands are cloth, plates, trims and extra
// pieces). Pack texture regions are shared by every model of a kind, so any
// colourway of a pack fits any of its models.
#pragma once

#include "formats/ms3d_writer.h"
#include "parts/part_builder.h"

// Top pack image regions.
extern const UvRect kTopTorsoUv, kTopSleeveUv, kTopSkirtUv, kTopTrimUv, kTopMetalUv;
// Bottom pack image regions.
extern const UvRect kBottomHipUv, kBottomLegUv, kBottomSkirtUv, kBottomTrimUv, kBottomBootUv;

enum TopStyle { ClothTunic, LightArmour, LeatherJerkin, PlateCuirass };
enum BottomStyle { Trousers, PleatedSkirt, ShortsWithBoots, SplitSkirt };

Ms3dFile BuildTopModel(TopStyle style);
Ms3dFile BuildBottomModel(BottomStyle style);
