// Castle: scenery pack "DAMSEL IN DISTRESS", a castle courtyard on a crag;
// day or night and rain at random, with clouds. The getters return
// constants; the arena's model, textures and ambient loop are the pack's
// resources.
#include "assets/pack_contract.h"

namespace {
constexpr char kName[] = "DAMSEL IN DISTRESS";
}  // namespace

PACK_EXPORT int32_t GetName(char* destination) { return PackCopyName(destination, kName); }
PACK_EXPORT int32_t GetModelIDR() { return 101; }
PACK_EXPORT int32_t GetTexIDR() { return 103; }  // four materials: bitmaps 103 to 106
PACK_EXPORT float GetScale() { return 0.3f; }
PACK_EXPORT int32_t GetType() { return 0; }  // round
PACK_EXPORT int32_t GetMoonTex() PACK_ALIAS(GetType);  // none: the program's sun and moon
PACK_EXPORT PackVec3 GetBoundary() { return {34, 0, 0}; }
PACK_EXPORT PackVec3 GetCameraStart() { return {0, -50, 140}; }
PACK_EXPORT int32_t GetSoundIDR() { return 102; }
PACK_EXPORT void GetAnimInfo(int32_t* firstFrame, int32_t* lastFrame, float* timeScale) {
    *firstFrame = 2;
    *lastFrame = 14;
    *timeScale = 1000.0f;
}
PACK_EXPORT int32_t GetFlags() { return PackHasSky | PackDaylight | PackRandomDaylight | PackRandomRain; }  // 60
// The curtain wall round the courtyard: inner and outer face, wall walk
// height (model units: 24, 26.5 and 6.5 world units), a little inside the
// real stone so that what it hides is hidden for certain.
PACK_EXPORT PackVec3 GetEnclosure() { return {80.0f, 88.3f, 21.6f}; }
