// Arbitrary bytes as an MS3D image. Whatever the loader accepts is taken
// through everything a caller does with a model, so an index the loader
// let through would show up as an out-of-bounds access here.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "assets/ms3d_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    // An exact copy, so a read past the end is a read past an allocation.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size == 0 ? 1 : size]);
    if (size > 0) std::memcpy(bytes.get(), data, size);

    Ms3dModel model;
    const char* error = nullptr;
    if (!model.LoadFromMemory(bytes.get(), uint32_t(size), &error)) return 0;

    model.Scale(0.02f);
    model.PrepareSkeleton();
    model.SetClip(0, float(model.totalFrames), 1000, true);
    for (int frame = 0; frame < 4; ++frame) {
        model.AdvanceAnimation(0.3);
        model.UpdateJointMatrices();
    }
    model.ToModelSpace();
    // Walk every group's triangles the way drawing does.
    float sum = 0;
    for (int g = 0; g < model.groupCount; ++g) {
        const Ms3dGroup& group = model.groups[g];
        if (group.materialIndex >= 0) sum += model.materials[group.materialIndex].transparency;
        for (int i = 0; i < group.triangleCount; ++i) {
            const Ms3dTriangle& triangle = model.triangles[group.triangleIndices[i]];
            for (uint16_t v : triangle.vertexIndices) sum += model.vertices[v].position[0];
        }
    }
    volatile float sink = sum;
    (void)sink;
    return 0;
}
