// The five heads of the Faces1 pack: one face and hairstyle each, the hair
// hanging on soft joints where it should swing.
#pragma once

#include "formats/ms3d_writer.h"

constexpr int kHeadModelCount = 5;
constexpr int kHeadModelIds[kHeadModelCount] = {116, 117, 118, 119, 120};

Ms3dFile BuildHeadModel(int index);  // 0..4 in the order of kHeadModelIds
