// Little-endian byte output shared by the file writers.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

inline void PutU8(std::vector<uint8_t>& out, uint32_t v) { out.push_back(uint8_t(v)); }
inline void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t((v >> 8) & 0xFF));
}
// Low half first, so 0x12345678 goes out as 78 56 34 12.
inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
inline void PutF32(std::vector<uint8_t>& out, float f) {
    uint32_t v;
    // Copies the float's bit pattern unchanged; a cast to uint32_t would convert the value and
    // drop its fraction.
    std::memcpy(&v, &f, 4);
    PutU32(out, v);
}
