// The scenery catalogue: every .pk4 of the data folder, read once.
//
// A pack is trusted for nothing. One that does not load, lacks one of the
// eleven getters, names a model that is not in it or gives values no arena
// can be drawn with (a scale that is not a positive size, ids outside the
// 16-bit resource range) is dropped with a line on standard error; values
// that are only out of reason (a negative boundary, a camera beyond the far
// plane, a backwards frame range) are clamped, also with a line. The program
// starts as long as one usable arena remains.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "assets/pack_contract.h"
#include "math/random.h"
#include "core/file_path.h"
#include "core/error_report.h"
#include "core/settings.h"
#include "world/scenery.h"

SceneryInfo* sceneries = nullptr;
int32_t sceneryCount = 0;
int32_t currentScenery = 0;
int32_t brokenSceneryPacks = 0;

namespace {

// What we accept from a pack.
constexpr float kMinScale = 0.001f;
constexpr float kMaxScale = 1000.0f;
constexpr float kMinBoundary = 1.0f;     // world units: the cameras and rain divide by it
constexpr float kMaxBoundary = 1000.0f;
constexpr float kMaxCameraDistance = 140.0f;  // inside the far plane of 150
constexpr int32_t kMaxFrame = 100000;
constexpr float kMaxAnimTimeScale = 100000.0f;
constexpr int32_t kMaxResourceId = 0xFFFF;

void ShowDataFilesMissing() {
    char text[256];
    snprintf(text, sizeof text, "Data files not found! You may need to reinstall!\nFor more info visit: %s",
             kMakerWebAddress);
    ShowError(text);
}

void Warn(const SceneryInfo& info, const char* what) {
    fprintf(stderr, "scenery %s: %s\n", info.fileName, what);
}

template <typename T>
bool Bind(PlatformModule* module, const char* name, T* out) {
    *out = reinterpret_cast<T>(PlatformFindExport(module, name));
    return *out != nullptr;
}

bool IsResourceId(int32_t id) { return id >= 0 && id <= kMaxResourceId; }

// The getters, in the contract's order. False at the first missing one.
bool CallGetters(PlatformModule* module, SceneryInfo& info, const char** why) {
    PackIntGetter modelId, textureId, flags, type, soundId, moonTexture;
    SceneryGetScale scale;
    SceneryGetVec3 boundary, cameraStart;
    SceneryGetName name;
    SceneryGetAnimInfo animInfo;
    *why = "a getter is missing";
    if (!Bind(module, kExportGetModelIDR, &modelId)) return false;
    info.modelId = modelId();
    if (!Bind(module, kExportGetTexIDR, &textureId)) return false;
    info.textureId = textureId();
    if (!Bind(module, kExportGetScale, &scale)) return false;
    info.scale = scale();
    if (!Bind(module, kExportGetFlags, &flags)) return false;
    info.flags = static_cast<uint32_t>(flags());
    if (!Bind(module, kExportGetType, &type)) return false;
    info.type = type();
    if (!Bind(module, kExportGetBoundary, &boundary)) return false;
    PackVec3 b = boundary();
    info.boundary = Vec3(b.x * info.scale, b.y * info.scale, b.z * info.scale);
    if (!Bind(module, kExportGetCameraStart, &cameraStart)) return false;
    PackVec3 c = cameraStart();
    info.cameraStart = Vec3(c.x * info.scale, c.y * info.scale, c.z * info.scale);
    if (!Bind(module, kExportGetName, &name)) return false;
    // A name longer than the contract allows lands in room to spare and is cut.
    char longName[1024] = {};
    name(longName);
    longName[sizeof longName - 1] = 0;
    snprintf(info.name, sizeof info.name, "%s", longName);
    if (!Bind(module, kExportGetSoundIDR, &soundId)) return false;
    info.soundId = soundId();
    if (!Bind(module, kExportGetAnimInfo, &animInfo)) return false;
    animInfo(&info.animFirstFrame, &info.animLastFrame, &info.animTimeScale);
    if (!Bind(module, kExportGetMoonTex, &moonTexture)) return false;
    info.moonTextureId = moonTexture();
    SceneryGetVec3 enclosure = nullptr;
    if (Bind(module, kExportGetEnclosure, &enclosure)) {  // optional
        const PackVec3 e = enclosure();
        info.enclosure = Vec3(e.x * info.scale, e.y * info.scale, e.z * info.scale);
    }
    *why = nullptr;
    return true;
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Refuses what cannot be drawn; clamps what is merely out of reason.
bool CheckValues(SceneryInfo& info, const char** why) {
    if (!std::isfinite(info.scale) || info.scale < kMinScale || info.scale > kMaxScale) {
        *why = "the scale is not a usable size";
        return false;
    }
    if (!Finite(info.boundary) || !Finite(info.cameraStart) || !std::isfinite(info.animTimeScale)) {
        *why = "a boundary, camera or animation value is not a number";
        return false;
    }
    if (!IsResourceId(info.modelId) || !IsResourceId(info.textureId) || !IsResourceId(info.soundId)) {
        *why = "a resource id is outside 0..65535";
        return false;
    }
    if (info.moonTextureId < 0 || info.moonTextureId > kMaxResourceId) {
        Warn(info, "moon texture id out of range, using none");
        info.moonTextureId = 0;
    }
    if (info.type == SceneryRound || info.type == SceneryRectangular) {
        Vec3& b = info.boundary;
        Vec3 clamped(std::fmin(std::fmax(std::fabs(b.x), kMinBoundary), kMaxBoundary), b.y,
                     std::fmin(std::fmax(std::fabs(b.z), kMinBoundary), kMaxBoundary));
        if (info.type == SceneryRound) clamped.z = b.z;
        if (!(clamped == b)) Warn(info, "boundary out of range, clamped");
        b = clamped;
    } else if (std::fabs(info.boundary.x) < kMinBoundary || std::fabs(info.boundary.x) > kMaxBoundary) {
        // Unbounded arenas still place rain and camera posts by boundary.x.
        info.boundary.x = std::fmin(std::fmax(std::fabs(info.boundary.x), kMinBoundary), kMaxBoundary);
        Warn(info, "boundary out of range, clamped");
    }
    const Vec3& e = info.enclosure;
    if (!(e == Vec3()) && !(Finite(e) && e.x > 0 && e.y >= e.x && e.z > 0)) {
        // A wrong wall would hide what shows: better none.
        Warn(info, "enclosing wall not a usable shape, using none");
        info.enclosure = Vec3();
    }
    double distance = Length(info.cameraStart);
    if (distance > kMaxCameraDistance) {
        info.cameraStart = info.cameraStart * (kMaxCameraDistance / distance);
        Warn(info, "camera start beyond the far plane, moved in");
    }
    if (info.animFirstFrame < 0 || info.animFirstFrame > kMaxFrame || info.animLastFrame < info.animFirstFrame ||
        info.animLastFrame > kMaxFrame) {
        int32_t first = info.animFirstFrame < 0 ? 0 : (info.animFirstFrame > kMaxFrame ? kMaxFrame : info.animFirstFrame);
        int32_t last = info.animLastFrame < first ? first : (info.animLastFrame > kMaxFrame ? kMaxFrame : info.animLastFrame);
        info.animFirstFrame = first;
        info.animLastFrame = last;
        Warn(info, "animation frame range out of order, clamped");
    }
    if (info.animTimeScale < 0 || info.animTimeScale > kMaxAnimTimeScale) {
        info.animTimeScale = std::fmin(std::fmax(info.animTimeScale, 0.0f), kMaxAnimTimeScale);
        Warn(info, "animation time scale out of range, clamped");
    }
    return true;
}

// The model must be in the pack and must read; its materials' bitmaps must
// have ids.
bool CheckModel(PlatformModule* module, const SceneryInfo& info, const char** why) {
    uint32_t size = 0;
    const uint8_t* bytes = LoadResourceBytes(module, info.modelId, kResourceModel, &size);
    if (bytes == nullptr) {
        *why = "its model is not in the pack";
        return false;
    }
    Ms3dModel model;
    const char* error = nullptr;
    if (!model.LoadFromMemory(bytes, size, &error)) {
        *why = error != nullptr ? error : "its model does not read";
        return false;
    }
    if (info.textureId + model.materialCount - 1 > kMaxResourceId) {
        *why = "its texture ids run past 65535";
        return false;
    }
    return true;
}

}  // namespace

bool ReadSceneryInfo(const char* dataFolder, SceneryInfo& info, const char** why) {
    char path[kMaxPath * 2];
    PlatformModule* module = JoinPath(path, sizeof path, dataFolder, info.fileName) ? PlatformLoadModule(path) : nullptr;
    if (module == nullptr) {
        *why = "it does not load";
        return false;
    }
    bool usable = CallGetters(module, info, why) && CheckValues(info, why) &&
                  ((info.flags & PackHidden) != 0 || CheckModel(module, info, why));
    PlatformFreeModule(module);
    return usable;
}

bool DiscoverSceneries(const char* dataFolder) {
    FreeSceneryCatalogue();
    // 1, 2. Count the packs.
    int found = PlatformFindFiles(dataFolder, "*.pk4", nullptr, 0);
    if (found < 1) {
        ShowDataFilesMissing();
        return false;
    }
    // 3. One record per file.
    sceneries = new (std::nothrow) SceneryInfo[found];
    char (*names)[kMaxPath] = new (std::nothrow) char[found][kMaxPath];
    if (sceneries == nullptr || names == nullptr) {
        delete[] names;
        FreeSceneryCatalogue();
        ShowError("Error Allocating Memory!");
        return false;
    }
    // 4. The names in the order of the folder search.
    int listed = PlatformFindFiles(dataFolder, "*.pk4", names, found);
    if (listed > found) listed = found;
    // 5, 6. Read each pack; keep the usable ones that are not hidden, in order.
    sceneryCount = 0;
    brokenSceneryPacks = 0;
    for (int n = 0; n < listed; ++n) {
        SceneryInfo& info = sceneries[sceneryCount];
        info = SceneryInfo();
        snprintf(info.fileName, sizeof info.fileName, "%s", names[n]);
        const char* why = nullptr;
        if (!ReadSceneryInfo(dataFolder, info, &why)) {
            fprintf(stderr, "scenery %s left out: %s\n", info.fileName, why);
            ++brokenSceneryPacks;
            continue;
        }
        if ((info.flags & PackHidden) != 0) continue;
        ++sceneryCount;
    }
    delete[] names;
    // 7. Something must be left.
    if (sceneryCount < 1) {
        FreeSceneryCatalogue();
        ShowDataFilesMissing();
        return false;
    }
    return true;
}

bool InitSceneryCatalogue() {
    if (!DiscoverSceneries(settings.dataPath)) return false;
    currentScenery = Rand() % sceneryCount;
    return true;
}

void FreeSceneryCatalogue() {
    delete[] sceneries;
    sceneries = nullptr;
    sceneryCount = 0;
    currentScenery = 0;
}

void ChooseNextScenery() {
    if (sceneryCount < 1) return;
    if (sceneryCount < 2) {
        currentScenery = Rand() % sceneryCount;
        return;
    }
    int next = currentScenery;
    while (next == currentScenery) next = Rand() % sceneryCount;
    currentScenery = next;
}
