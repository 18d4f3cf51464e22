// Reading an MS3D image (versions 3 and 4) into an Ms3dModel.
//
// The format is a run of variable-length sections, so every count is checked
// against the bytes that are left before anything it covers is read, and
// every index is checked against the array it names. A model that fails
// either test is refused and left empty: nothing reads past the resource,
// and nothing downstream indexes outside the model's own arrays.
#include <cstring>
#include <new>

#include "assets/ms3d_model.h"
#include "assets/pack_contract.h"
#include "core/error_report.h"

namespace {

// ---------------------------------------------------------------------------
// File layout
// ---------------------------------------------------------------------------

constexpr char kIdentifier[10] = {'M', 'S', '3', 'D', '0', '0', '0', '0', '0', '0'};
constexpr int kHeaderSize = 14;
constexpr uint64_t kVertexSize = 15;
constexpr uint64_t kTriangleSize = 70;
constexpr uint64_t kGroupHeadSize = 1 + 32 + 2;  // flags, name, triangle count
constexpr uint64_t kMaterialSize = 361;
constexpr uint64_t kAnimationSize = 12;          // fps, current time, total frames
constexpr uint64_t kJointHeadSize = 93;          // up to and including the two key counts
constexpr uint64_t kKeySize = 16;

// ---------------------------------------------------------------------------
// Little-endian cursor over the resource
// ---------------------------------------------------------------------------

struct Cursor {
    const uint8_t* at;
    const uint8_t* end;

    // Counts are at most 65535 records of a few hundred bytes, so the
    // products never overflow 64 bits; the comparison never forms a pointer
    // past the end.
    bool Has(uint64_t bytes) const { return bytes <= uint64_t(end - at); }

    uint8_t U8() { return *at++; }
    int8_t I8() { return static_cast<int8_t>(*at++); }
    uint16_t U16() {
        uint16_t v = uint16_t(at[0] | at[1] << 8);
        at += 2;
        return v;
    }
    uint32_t U32() {
        uint32_t v = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
        at += 4;
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32() {
        uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    void Floats(float* out, int n) {
        for (int i = 0; i < n; ++i) out[i] = F32();
    }
    // Fixed-size text field. The last byte is forced to NUL so that the
    // name can be handled as a C string even when the file fills the field.
    void Text(char* out, size_t size) {
        std::memcpy(out, at, size);
        out[size - 1] = '\0';
        at += size;
    }
    void Skip(size_t bytes) { at += bytes; }
};

// Arrays of a model: exactly `count` records, absent when there are none.
template <typename T>
bool Allocate(T*& out, int count) {
    out = nullptr;
    if (count == 0) return true;
    out = new (std::nothrow) T[count];
    return out != nullptr;
}

// Each section reader returns null on success or the message of the failure.

const char* ReadVertices(Cursor& in, Ms3dModel& model) {
    if (!in.Has(2)) return kErrorTruncatedMs3d;
    uint16_t count = in.U16();
    if (!in.Has(count * kVertexSize)) return kErrorTruncatedMs3d;
    if (!Allocate(model.vertices, count)) return kErrorMs3dNoMemory;
    model.vertexCount = count;
    for (int i = 0; i < count; ++i) {
        Ms3dVertex& v = model.vertices[i];
        v.flags = in.U8();
        in.Floats(v.position, 3);
        v.jointIndex = in.I8();
        v.referenceCount = in.U8();
    }
    return nullptr;
}

const char* ReadTriangles(Cursor& in, Ms3dModel& model) {
    if (!in.Has(2)) return kErrorTruncatedMs3d;
    uint16_t count = in.U16();
    if (!in.Has(count * kTriangleSize)) return kErrorTruncatedMs3d;
    if (!Allocate(model.triangles, count)) return kErrorMs3dNoMemory;
    model.triangleCount = count;
    for (int i = 0; i < count; ++i) {
        Ms3dTriangle& t = model.triangles[i];
        t.flags = in.U16();
        for (uint16_t& index : t.vertexIndices) {
            index = in.U16();
            if (index >= model.vertexCount) return kErrorTruncatedMs3d;
        }
        for (float* normal : t.normals) in.Floats(normal, 3);
        in.Floats(t.s, 3);
        in.Floats(t.t, 3);
        t.smoothingGroup = in.U8();
        t.groupIndex = in.U8();
    }
    return nullptr;
}

const char* ReadGroups(Cursor& in, Ms3dModel& model) {
    if (!in.Has(2)) return kErrorTruncatedMs3d;
    uint16_t count = in.U16();
    // Each group needs at least its fixed part and its material byte.
    if (!in.Has(count * (kGroupHeadSize + 1))) return kErrorTruncatedMs3d;
    if (!Allocate(model.groups, count)) return kErrorMs3dNoMemory;
    model.groupCount = count;
    for (int i = 0; i < count; ++i) {
        Ms3dGroup& g = model.groups[i];
        if (!in.Has(kGroupHeadSize)) return kErrorTruncatedMs3d;
        g.flags = in.U8();
        in.Text(g.name, sizeof g.name);
        uint16_t triangles = in.U16();
        if (!in.Has(triangles * 2ull + 1)) return kErrorTruncatedMs3d;
        if (!Allocate(g.triangleIndices, triangles)) return kErrorMs3dNoMemory;
        g.triangleCount = triangles;
        for (int k = 0; k < triangles; ++k) {
            g.triangleIndices[k] = in.U16();
            if (g.triangleIndices[k] >= model.triangleCount) return kErrorTruncatedMs3d;
        }
        g.materialIndex = in.I8();
    }
    return nullptr;
}

const char* ReadMaterials(Cursor& in, Ms3dModel& model) {
    if (!in.Has(2)) return kErrorTruncatedMs3d;
    uint16_t count = in.U16();
    if (!in.Has(count * kMaterialSize)) return kErrorTruncatedMs3d;
    if (!Allocate(model.materials, count)) return kErrorMs3dNoMemory;
    model.materialCount = count;
    for (int i = 0; i < count; ++i) {
        Ms3dMaterial& m = model.materials[i];
        in.Text(m.name, sizeof m.name);
        in.Floats(m.ambient, 4);
        in.Floats(m.diffuse, 4);
        in.Floats(m.specular, 4);
        in.Floats(m.emissive, 4);
        m.shininess = in.F32();
        m.transparency = in.F32();
        m.mode = in.U8();
        in.Text(m.texture, sizeof m.texture);
        in.Text(m.alphaMap, sizeof m.alphaMap);
    }
    // Groups are read first but name materials, so their indices are tested
    // now: -1 is "no material", anything else must name one.
    for (int g = 0; g < model.groupCount; ++g) {
        int index = model.groups[g].materialIndex;
        if (index < -1 || index >= model.materialCount) return kErrorTruncatedMs3d;
    }
    return nullptr;
}

const char* ReadAnimation(Cursor& in, Ms3dModel& model) {
    if (!in.Has(kAnimationSize)) return kErrorTruncatedMs3d;
    model.framesPerSecond = in.F32();
    in.Skip(4);  // the editor's current time
    model.totalFrames = in.I32();
    model.totalTime = static_cast<float>(model.totalFrames * 1000.0 / model.framesPerSecond);
    return nullptr;
}

const char* ReadKeys(Cursor& in, Ms3dKeyframe*& keys, int count) {
    if (!Allocate(keys, count)) return kErrorMs3dNoMemory;
    for (int k = 0; k < count; ++k) {
        keys[k].time = in.F32();
        in.Floats(keys[k].value, 3);
    }
    return nullptr;
}

const char* ReadJoints(Cursor& in, Ms3dModel& model) {
    if (!in.Has(2)) return kErrorTruncatedMs3d;
    uint16_t count = in.U16();
    if (!in.Has(count * kJointHeadSize)) return kErrorTruncatedMs3d;
    if (!Allocate(model.joints, count)) return kErrorMs3dNoMemory;
    model.jointCount = count;
    for (int i = 0; i < count; ++i) {
        Ms3dJoint& j = model.joints[i];
        if (!in.Has(kJointHeadSize)) return kErrorTruncatedMs3d;
        j.flags = in.U8();
        in.Text(j.name, sizeof j.name);
        in.Text(j.parentName, sizeof j.parentName);
        in.Floats(j.rotation, 3);
        in.Floats(j.position, 3);
        uint16_t rotations = in.U16();
        uint16_t translations = in.U16();
        if (!in.Has((uint64_t(rotations) + translations) * kKeySize)) return kErrorTruncatedMs3d;
        if (const char* error = ReadKeys(in, j.rotationKeys, rotations)) return error;
        j.rotationKeyCount = rotations;
        if (const char* error = ReadKeys(in, j.translationKeys, translations)) return error;
        j.translationKeyCount = translations;
    }
    // Vertices name their joint; -1 is unbound, anything else must exist.
    for (int v = 0; v < model.vertexCount; ++v) {
        int joint = model.vertices[v].jointIndex;
        if (joint < -1 || joint >= model.jointCount) return kErrorTruncatedMs3d;
    }
    return nullptr;
}

const char* ReadModel(const uint8_t* bytes, uint32_t size, Ms3dModel& model) {
    if (bytes == nullptr || size < sizeof kIdentifier || std::memcmp(bytes, kIdentifier, sizeof kIdentifier) != 0)
        return kErrorNotMs3d;
    if (size < kHeaderSize) return kErrorTruncatedMs3d;
    Cursor in = {bytes + sizeof kIdentifier, bytes + size};
    int32_t version = in.I32();
    if (version != 3 && version != 4) return kErrorWrongVersion;

    // Sections in file order; anything after the joints is not read.
    const char* (*const sections[])(Cursor&, Ms3dModel&) = {ReadVertices, ReadTriangles, ReadGroups, ReadMaterials,
                                                            ReadAnimation, ReadJoints};
    for (auto read : sections)
        if (const char* error = read(in, model)) return error;
    return nullptr;
}

}  // namespace

bool Ms3dModel::LoadFromMemory(const uint8_t* bytes, uint32_t size, const char** error) {
    Clear();
    const char* message = ReadModel(bytes, size, *this);
    if (error != nullptr) *error = message;
    if (message == nullptr) return true;
    Clear();
    return false;
}

bool Ms3dModel::Load(PlatformModule* module, int id) {
    Clear();
    uint32_t size = 0;
    const uint8_t* bytes = LoadResourceBytes(module, id, kResourceModel, &size);
    if (bytes == nullptr) {
        ShowError(kErrorResourceMissing);
        return false;
    }
    const char* error = nullptr;
    if (LoadFromMemory(bytes, size, &error)) return true;
    ShowError(error);
    return false;
}
