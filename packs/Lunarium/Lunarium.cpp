// Lunarium: scenery pack "GIRL IN THE MOON", an observatory terrace under
// its own great moon; always night, no clouds. The getters return
// constants; the arena's model, textures, moon and ambient loop are the
// pack's resources.
#include "assets/pack_contract.h"

namespace {
constexpr char kName[] = "GIRL IN THE MOON";
}  // namespace

PACK_EXPORT int32_t GetName(char* destination) { return PackCopyName(destination, kName); }
PACK_EXPORT int32_t GetModelIDR() { return 103; }
PACK_EXPORT int32_t GetTexIDR() { return 104; }  // nine materials: bitmaps 104 to 112
PACK_EXPORT float GetScale() { return 0.9f; }
PACK_EXPORT int32_t GetType() { return 0; }  // round
PACK_EXPORT PackVec3 GetBoundary() { return {17, 0, 0}; }
PACK_EXPORT PackVec3 GetCameraStart() { return {70, 90, 70}; }
PACK_EXPORT int32_t GetSoundIDR() { return 101; }
PACK_EXPORT void GetAnimInfo(int32_t* firstFrame, int32_t* lastFrame, float* timeScale) {
    *firstFrame = 1;
    *lastFrame = 25;
    *timeScale = 100.0f;
}
PACK_EXPORT int32_t GetMoonTex() { return 102; }
PACK_EXPORT int32_t GetFlags() { return PackHasSky | PackRandomDaylight | PackNoClouds; }  // 84
