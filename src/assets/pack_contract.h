// The contract between the program and its content packs.
//
// A pack is a shared library with no behaviour: it exports getters that
// return constants describing its content (these declarations), plus one
// data symbol, its resource directory, which holds the models ("MS3DMODEL"),
// bitmaps ("BITMAP") and sounds ("WAVE"); a Windows pack is a DLL carrying
// them as Windows resources instead. The kind of a pack is its file
// extension: .pk0 heads, .pk1 tops, .pk2 bottoms, .pk3 weapons, .pk4 scenery.
// This header is shared by the program and every pack.
//
// Needs: nothing; the assets subsystem (models, textures, catalogues) reads
// packs through it with the platform's module loading and core's errors.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define PACK_EXPORT extern "C" __declspec(dllexport)
#elif defined(__GNUC__)
#define PACK_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define PACK_EXPORT extern "C"
#endif

// For pack authors: exports one getter body under a second name, as packs
// do where two getters return the same constant.
//     PACK_EXPORT int32_t GetNumTexDark() PACK_ALIAS(GetNumTexLight);
#define PACK_ALIAS(target) __attribute__((alias(#target)))

// For pack authors: fills a caller's id array from a pack's fixed list. A
// null destination (a list the caller did not allocate) receives nothing.
template <int N>
inline void PackCopyIds(int32_t* out, const int32_t (&ids)[N]) {
    if (out == nullptr) return;
    for (int i = 0; i < N; ++i) out[i] = ids[i];
}

// For pack authors: GetInfo of a head, top or bottom pack, from its fixed
// lists. Writes nothing when either argument is null.
template <int M, int L, int Md, int D>
inline void PackFillPartInfo(int32_t** textureLists, int32_t* modelIds, const int32_t (&models)[M],
                             const int32_t (&light)[L], const int32_t (&medium)[Md], const int32_t (&dark)[D]) {
    if (textureLists == nullptr || modelIds == nullptr) return;
    PackCopyIds(textureLists[0], light);
    PackCopyIds(textureLists[1], medium);
    PackCopyIds(textureLists[2], dark);
    PackCopyIds(modelIds, models);
}

// For pack authors: GetName of a scenery pack, from its fixed name (at
// most 59 characters and the NUL, which the static_assert keeps). Writes
// nothing to a null destination; returns the bytes written.
template <int N>
inline int32_t PackCopyName(char* destination, const char (&name)[N]) {
    static_assert(N <= 60, "a scenery name is at most 59 characters");
    if (destination == nullptr) return 0;
    for (int i = 0; i < N; ++i) destination[i] = name[i];
    return N;
}

// For pack authors: the length of a fixed id list, as a getter returns it.
template <int N>
constexpr int32_t PackCount(const int32_t (&)[N]) {
    return N;
}

// The most entries any count a getter returns may name: models, textures of
// each list, sounds and sound groups, and the ids of every pack kind. A pack
// that reports more is damaged or hostile; it is dropped whole (as if it were
// absent) before anything is reserved for it. Real packs hold a few dozen.
constexpr int32_t kPackMaxCount = 4096;

// Vec3 results cross the boundary as a plain struct of three floats.
struct PackVec3 {
    float x, y, z;
};

// Flag bits of GetFlags.
enum PackFlags : int32_t {
    PackHidden = 2,          // all kinds: discovered, read, then removed
    PackTrail = 4,           // weapon: draws a trail, its clash group is preferred
    PackHasSky = 4,          // scenery: open to the sky
    PackDaylight = 8,        // scenery with sky: lit as day
    PackRandomDaylight = 16, // scenery with sky and daylight: day or night at random
    PackRandomRain = 32,     // scenery with sky: rain at random
    PackNoClouds = 64,       // scenery with sky: no cloud layer
};

struct WeaponSoundInfo {
    int32_t soundCount;
    int32_t firstSoundId;
    int32_t group0First, group0Count;  // swing
    int32_t group1First, group1Count;  // clash
    int32_t group2First, group2Count;  // draw
    int32_t group3First, group3Count;  // retract
};

// Getter signatures, by kind.
typedef int32_t (*PackIntGetter)();
typedef int32_t (*PackFlagsGetter)();
// Head, top, bottom: GetInfo(texture lists [light, medium, dark], model ids).
typedef void (*PartGetInfo)(int32_t** textureLists, int32_t* modelIds);
// Weapon: GetInfo(texture list, model ids), GetSoundInfo(destination).
typedef void (*WeaponGetInfo)(int32_t** textureList, int32_t* modelIds);
typedef void (*WeaponGetSoundInfo)(WeaponSoundInfo* info);
// Scenery.
typedef int32_t (*SceneryGetName)(char* destination);  // at most 59 characters + NUL
typedef float (*SceneryGetScale)();
typedef PackVec3 (*SceneryGetVec3)();
typedef void (*SceneryGetAnimInfo)(int32_t* firstFrame, int32_t* lastFrame, float* timeScale);

// Export names.
constexpr const char* kExportGetNumModels = "GetNumModels";
constexpr const char* kExportGetNumTexLight = "GetNumTexLight";
constexpr const char* kExportGetNumTexMedium = "GetNumTexMedium";
constexpr const char* kExportGetNumTexDark = "GetNumTexDark";
constexpr const char* kExportGetNumTex = "GetNumTex";
constexpr const char* kExportGetInfo = "GetInfo";
constexpr const char* kExportGetSoundInfo = "GetSoundInfo";
constexpr const char* kExportGetFlags = "GetFlags";
constexpr const char* kExportGetName = "GetName";
constexpr const char* kExportGetModelIDR = "GetModelIDR";
constexpr const char* kExportGetTexIDR = "GetTexIDR";
constexpr const char* kExportGetScale = "GetScale";
constexpr const char* kExportGetType = "GetType";
constexpr const char* kExportGetBoundary = "GetBoundary";
constexpr const char* kExportGetCameraStart = "GetCameraStart";
constexpr const char* kExportGetSoundIDR = "GetSoundIDR";
constexpr const char* kExportGetAnimInfo = "GetAnimInfo";
constexpr const char* kExportGetMoonTex = "GetMoonTex";
// Scenery, optional: a round wall about the ring's centre that hides what
// lies beyond it from an eye inside and below its top, as (inner radius,
// outer radius, top height) in model units. The pack promises that the wall
// is solid from its inner to its outer radius and from the ground (height 0)
// to its top all the way round, and that the ground inside it is closed, so
// nothing beyond it shows below its top. A pack without the getter has none.
constexpr const char* kExportGetEnclosure = "GetEnclosure";

// Resource type names.
constexpr const char* kResourceModel = "MS3DMODEL";
constexpr const char* kResourceBitmap = "BITMAP";
constexpr const char* kResourceWave = "WAVE";
constexpr const char* kResourceIcon = "ICON";
constexpr const char* kResourceString = "STRING";

// The number of joints of the shared skeletons; part-model joints from here
// on are soft joints (hair and similar loose parts).
constexpr int kSkeletonJointCount = 56;
