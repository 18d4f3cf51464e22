// The file image of a generated model. The shared writer leaves the last
// byte of the ten-byte "MS3D000000" identifier as a terminator; the
// loader compares all ten bytes, so the image is put right here.
#pragma once

#include <cstring>

#include "formats/ms3d_writer.h"

inline std::vector<uint8_t> EncodeModelImage(Ms3dFile& file) {
    std::vector<uint8_t> bytes = EncodeMs3d(file);
    if (bytes.size() >= 10) std::memcpy(bytes.data(), "MS3D000000", 10);
    return bytes;
}
