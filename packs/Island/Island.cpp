// Island: scenery pack "LOVELY BUNCH OF COCONUTS", a palm island in a
// lagoon; day or night and rain at random, with clouds. The getters return
// constants; the arena's model, textures and ambient loop are the pack's
// resources.
#include "assets/pack_contract.h"

namespace {
constexpr char kName[] = "LOVELY BUNCH OF COCONUTS";
}  // namespace

PACK_EXPORT int32_t GetName(char* destination) { return PackCopyName(destination, kName); }
PACK_EXPORT int32_t GetModelIDR() { return 103; }
PACK_EXPORT int32_t GetTexIDR() { return 105; }  // five materials: bitmaps 105 to 109
PACK_EXPORT float GetScale() { return 0.5f; }
PACK_EXPORT int32_t GetType() { return 0; }  // round
PACK_EXPORT int32_t GetMoonTex() PACK_ALIAS(GetType);  // none: the program's sun and moon
PACK_EXPORT PackVec3 GetBoundary() { return {19, 0, 0}; }
PACK_EXPORT PackVec3 GetCameraStart() { return {40, 60, -140}; }
PACK_EXPORT int32_t GetSoundIDR() { return 101; }
PACK_EXPORT void GetAnimInfo(int32_t* firstFrame, int32_t* lastFrame, float* timeScale) {
    *firstFrame = 2;
    *lastFrame = 26;
    *timeScale = 300.0f;
}
PACK_EXPORT int32_t GetFlags() { return PackHasSky | PackDaylight | PackRandomDaylight | PackRandomRain; }  // 60
