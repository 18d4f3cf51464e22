/*
 * Serialises an in-memory model into the byte image of an MS3D file. It first brings the derived
 * fields of the model up to date, which is why the model is taken by non-const reference, then
 * writes the sections in the fixed order a reader walks through them. Nearly every list is
 * preceded by its 16-bit count and there are no offsets, so a field that is added, dropped or
 * resized shifts everything after it.
 */
#include "formats/ms3d_writer.h"

#include <cstring>

#include "formats/little_endian.h"

namespace {

struct Writer {
    std::vector<uint8_t> out;
    void U8(uint32_t v) { PutU8(out, v); }
    void U16(uint32_t v) { PutU16(out, v); }
    void U32(uint32_t v) { PutU32(out, v); }
    void F32(float f) { PutF32(out, f); }
    void Bytes(const char* s, size_t size) { out.insert(out.end(), s, s + size); }
    // A NUL-terminated name in a fixed field (always leaves room for the NUL).
    void Text(const std::string& s, size_t size) {
        // Copies at most size - 1 characters and fills the rest with zeros: in a 32-byte field a
        // 40-character name is cut to 31.
        for (size_t i = 0; i < size; ++i) U8(i < s.size() && i + 1 < size ? uint8_t(s[i]) : 0);
    }
};

}  // namespace

std::vector<uint8_t> EncodeMs3d(Ms3dFile& file) {
    // The groups' lists decide: they overwrite the index stored in a triangle, and the last group
    // wins if two list the same one. A triangle that no group lists keeps its own value.
    for (size_t g = 0; g < file.groups.size(); ++g)
        for (uint16_t t : file.groups[g].triangles) file.triangles[t].group = uint8_t(g);
    // Starting from zero keeps the counts right when the same model is encoded again.
    for (Ms3dFileVertex& v : file.vertices) v.referenceCount = 0;
    // Counts the triangle corners that use each vertex, stopping at 255 because the field is one
    // byte and would otherwise wrap to 0.
    for (const Ms3dFileTriangle& t : file.triangles)
        for (uint16_t v : t.vertices)
            if (file.vertices[v].referenceCount < 255) file.vertices[v].referenceCount++;

    Writer w;
    w.Bytes("MS3D000000", 10);  // the identifier has no terminator
    w.U32(uint32_t(file.version));

    // Counts and indices are 16 bits wide, so the caller has to keep vertices and triangles within
    // 65535, as GenerateFonts checks before encoding.
    w.U16(uint32_t(file.vertices.size()));
    for (const Ms3dFileVertex& v : file.vertices) {
        w.U8(v.flags);
        for (float p : v.position) w.F32(p);
        // The cast keeps the bits, so a joint of -1 is stored as 0xFF.
        w.U8(uint8_t(v.joint));
        w.U8(v.referenceCount);
    }

    w.U16(uint32_t(file.triangles.size()));
    for (const Ms3dFileTriangle& t : file.triangles) {
        w.U16(t.flags);
        for (uint16_t v : t.vertices) w.U16(v);
        for (const auto& n : t.normals)
            for (float c : n) w.F32(c);
        // All three s values come before the three t values; they are not interleaved per corner.
        for (float s : t.s) w.F32(s);
        for (float tc : t.t) w.F32(tc);
        w.U8(t.smoothingGroup);
        w.U8(t.group);
    }

    w.U16(uint32_t(file.groups.size()));
    for (const Ms3dFileGroup& g : file.groups) {
        w.U8(g.flags);
        w.Text(g.name, 32);
        w.U16(uint32_t(g.triangles.size()));
        for (uint16_t t : g.triangles) w.U16(t);
        w.U8(uint8_t(g.material));
    }

    // Written even when there are no materials, since a reader expects the zero count here.
    w.U16(uint32_t(file.materials.size()));
    for (const Ms3dFileMaterial& m : file.materials) {
        w.Text(m.name, 32);
        for (float c : m.ambient) w.F32(c);
        for (float c : m.diffuse) w.F32(c);
        for (float c : m.specular) w.F32(c);
        for (float c : m.emissive) w.F32(c);
        w.F32(m.shininess);
        w.F32(m.transparency);
        w.U8(m.mode);
        w.Text(m.texture, 128);
        w.Text(m.alphaMap, 128);
    }

    w.F32(file.framesPerSecond);
    w.F32(file.currentTime);
    w.U32(uint32_t(file.totalFrames));

    w.U16(uint32_t(file.joints.size()));
    for (const Ms3dFileJoint& j : file.joints) {
        w.U8(j.flags);
        w.Text(j.name, 32);
        w.Text(j.parent, 32);
        for (float r : j.rotation) w.F32(r);
        for (float p : j.position) w.F32(p);
        // Both key counts precede both key lists, so they cannot be written next to their own
        // lists.
        w.U16(uint32_t(j.rotationKeys.size()));
        w.U16(uint32_t(j.translationKeys.size()));
        for (const Ms3dFileKey& k : j.rotationKeys) {
            w.F32(k.time);
            for (float c : k.value) w.F32(c);
        }
        for (const Ms3dFileKey& k : j.translationKeys) {
            w.F32(k.time);
            for (float c : k.value) w.F32(c);
        }
    }
    // A member of a local is not moved implicitly on return, so without std::move the whole image
    // would be copied.
    return std::move(w.out);
}
