// A small model for the loader tests, written with the content generator's
// MS3D writer, and the byte offsets of the fields the tests spoil.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/ms3d_writer.h"

// Four vertices (one unbound), two triangles in two groups, two materials,
// three joints: "root", "arm" (child of root) and "loose" (whose parent
// does not exist). 24 frames per second, 48 frames.
Ms3dFile SmallModel(int32_t version = 4);

// The file image (fills reference counts and group indices of the file,
// as the writer does). The shared writer ends the ten-byte "MS3D000000"
// identifier with a terminator, so the last byte is put right here.
std::vector<uint8_t> Encode(Ms3dFile& file);

// Where fields of an encoded file sit.
struct Ms3dOffsets {
    size_t vertexCount, triangleCount, groupCount, materialCount, animation, jointCount;
    std::vector<size_t> vertex, triangle, group, joint;
};
Ms3dOffsets OffsetsOf(const Ms3dFile& file);

void PatchU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value);
void PatchI32(std::vector<uint8_t>& bytes, size_t at, int32_t value);
