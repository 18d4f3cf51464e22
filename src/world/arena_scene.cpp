// The current arena: its model, textures and static display list, loaded
// from its pack, which stays open while the arena is entered because the
// ambient sound plays from the pack's own resource bytes.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <new>

#include "core/file_path.h"
#include "core/error_report.h"
#include "world/scenery.h"

ArenaScene* currentScene = nullptr;

namespace {

constexpr const char* kErrorNoMemory = "Unable to allocate memory!";

// What a material switched on around its group, to be switched off again.
struct MaterialState {
    bool blended = false;
    bool sphereMapped = false;
};

// Across the ground (x, z), from the upright axis to the nearest point of a
// segment.
float AxisDistanceOfEdge(const float* a, const float* b) {
    const double dx = b[0] - a[0], dz = b[2] - a[2];
    const double length2 = dx * dx + dz * dz;
    double t = length2 > 0 ? -(a[0] * dx + a[2] * dz) / length2 : 0;
    t = std::fmin(std::fmax(t, 0.0), 1.0);
    return static_cast<float>(std::hypot(a[0] + t * dx, a[2] + t * dz));
}

// The same for a whole triangle seen from above: 0 when the axis passes
// through it, else the nearest of its edges.
float AxisDistanceOfTriangle(const float* const p[3]) {
    double side[3];
    for (int c = 0; c < 3; ++c) {
        const float* a = p[c];
        const float* b = p[(c + 1) % 3];
        side[c] = double(a[0]) * b[2] - double(a[2]) * b[0];  // which side of the edge the axis is on
    }
    const bool inside = (side[0] >= 0 && side[1] >= 0 && side[2] >= 0) || (side[0] <= 0 && side[1] <= 0 && side[2] <= 0);
    if (inside) return 0;
    float nearest = 1e30f;
    for (int c = 0; c < 3; ++c) nearest = std::fmin(nearest, AxisDistanceOfEdge(p[c], p[(c + 1) % 3]));
    return nearest;
}

}  // namespace

bool IsStaticGroup(const Ms3dModel& model, int g) {
    const Ms3dGroup& group = model.groups[g];
    if (group.triangleCount == 0) return true;
    const Ms3dTriangle& first = model.triangles[group.triangleIndices[0]];
    return model.vertices[first.vertexIndices[0]].jointIndex <= 0;
}

void DrawArenaGroup(const ArenaScene& scene, int g) {
    const Ms3dModel& model = *scene.model;
    const int m = model.groups[g].materialIndex;
    MaterialState state;
    if (m >= 0 && m < scene.textureCount) {
        const MeshMaterial& material = scene.textures[m];
        glColor4f(1, 1, 1, material.transparency);
        glBindTexture(GL_TEXTURE_2D, material.texture);
        state.blended = material.transparency < 1.0f;
        state.sphereMapped = (material.mode & kMaterialShiny) != 0;
    } else {
        glColor4f(1, 1, 1, 1);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    if (state.blended) glEnable(GL_BLEND);
    if (state.sphereMapped) {
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
    }
    model.DrawGroup(g);
    if (state.sphereMapped) {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
    if (state.blended) glDisable(GL_BLEND);
}

bool IsBlendedGroup(const ArenaScene& scene, int g) {
    const int m = scene.model->groups[g].materialIndex;
    return m >= 0 && m < scene.textureCount && scene.textures[m].transparency < 1.0f;
}

GroupBounds MeasureGroup(const Ms3dModel& model, int g) {
    const Ms3dGroup& group = model.groups[g];
    Vec3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    float nearest = 1e30f, farthest = 0;
    for (int i = 0; i < group.triangleCount; ++i) {
        const Ms3dTriangle& t = model.triangles[group.triangleIndices[i]];
        for (uint16_t v : t.vertexIndices) {
            const float* p = model.vertices[v].position;
            lo = Vec3(std::fmin(lo.x, p[0]), std::fmin(lo.y, p[1]), std::fmin(lo.z, p[2]));
            hi = Vec3(std::fmax(hi.x, p[0]), std::fmax(hi.y, p[1]), std::fmax(hi.z, p[2]));
            const float across = std::hypot(p[0], p[2]);
            nearest = std::fmin(nearest, across);
            farthest = std::fmax(farthest, across);
        }
    }
    GroupBounds bounds;
    if (group.triangleCount == 0) return bounds;
    bounds.centre = (lo + hi) * 0.5;
    bounds.radius = static_cast<float>(Length(hi - lo) * 0.5);
    // A triangle can pass nearer the axis than its corners do: wholly
    // beyond a wall means every point of it beyond the wall.
    for (int i = 0; i < group.triangleCount; ++i) {
        const Ms3dTriangle& t = model.triangles[group.triangleIndices[i]];
        const float* p[3];
        for (int c = 0; c < 3; ++c) p[c] = model.vertices[t.vertexIndices[c]].position;
        nearest = std::fmin(nearest, AxisDistanceOfTriangle(p));
    }
    bounds.nearestAxisDistance = nearest;
    bounds.farthestAxisDistance = farthest;
    bounds.lowest = lo.y;
    bounds.highest = hi.y;
    return bounds;
}

bool LoadArenaScene(ArenaScene& scene, const SceneryInfo& info, const char* dataFolder) {
    // 1. The pack.
    char path[kMaxPath * 2];
    JoinPath(path, sizeof path, dataFolder, info.fileName);  // empty when it does not fit: no pack
    if (scene.module != nullptr) PlatformFreeModule(scene.module);
    scene.module = PlatformLoadModule(path);
    if (scene.module == nullptr) {
        ShowError("Unable to load data!");
        return false;
    }
    // 2, 3. The model, scaled, in model space at its bind pose.
    scene.model = new (std::nothrow) Ms3dModel();
    if (scene.model == nullptr) {
        ShowError(kErrorNoMemory);
        return false;
    }
    Ms3dModel& model = *scene.model;
    if (!model.Load(scene.module, info.modelId)) return false;
    model.Scale(info.scale);
    model.PrepareSkeleton();
    model.ToModelSpace();
    model.SetClip(static_cast<float>(info.animFirstFrame), static_cast<float>(info.animLastFrame), info.animTimeScale,
                  true);
    // 4. One texture per material, from the pack's run of bitmaps.
    scene.textureCount = model.materialCount;
    if (scene.textureCount > 0) {
        scene.textures = new (std::nothrow) MeshMaterial[scene.textureCount];
        if (scene.textures == nullptr) {
            scene.textureCount = 0;
            ShowError(kErrorNoMemory);
            return false;
        }
    }
    for (int k = 0; k < scene.textureCount; ++k) {
        scene.textures[k].texture = LoadTexture(scene.module, info.textureId + k);
        scene.textures[k].mode = model.materials[k].mode;
        scene.textures[k].transparency = model.materials[k].transparency;
    }
    // 5. The static groups, compiled once, one list each so that a frame
    //    sends only those in view.
    scene.groupBounds = new (std::nothrow) GroupBounds[model.groupCount > 0 ? model.groupCount : 1];
    if (scene.groupBounds == nullptr) {
        ShowError(kErrorNoMemory);
        return false;
    }
    for (int g = 0; g < model.groupCount; ++g) scene.groupBounds[g] = MeasureGroup(model, g);
    scene.staticList = model.groupCount > 0 ? glGenLists(model.groupCount) : 0;
    if (scene.staticList != 0) {
        for (int g = 0; g < model.groupCount; ++g) {
            glNewList(scene.staticList + g, GL_COMPILE);
            if (IsStaticGroup(model, g)) DrawArenaGroup(scene, g);
            glColor4f(1, 1, 1, 1);
            glEndList();
        }
    }
    // 6. The arena's own sun or moon.
    if (info.moonTextureId > 0) scene.moonTexture = LoadTexture(scene.module, info.moonTextureId);
    return true;
}

void FreeArenaScene(ArenaScene& scene) {
    for (int k = 0; k < scene.textureCount; ++k) ReleaseMeshMaterial(scene.textures[k]);
    delete[] scene.textures;
    if (scene.moonTexture != 0) {
        GLuint name = scene.moonTexture;
        glDeleteTextures(1, &name);
    }
    if (scene.staticList != 0) glDeleteLists(scene.staticList, scene.model != nullptr ? scene.model->groupCount : 1);
    delete[] scene.groupBounds;
    delete scene.model;
    if (scene.module != nullptr) PlatformFreeModule(scene.module);
    scene = ArenaScene();
}
