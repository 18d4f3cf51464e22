// Armory1: weapon pack: three weapons, one texture run each, and twelve
// sounds: indices 0 to 5 clash, 6 to 11 swing; no draw or retract sounds.
// The getters return constants; the content is in the pack's resources.
#include "assets/pack_contract.h"

namespace {

constexpr int32_t kModelIds[] = {101, 104, 107};
constexpr int32_t kTexIds[] = {102, 105, 108};

constexpr WeaponSoundInfo kSounds = {
    12, 200,  // sounds 200 to 211
    6, 6,     // swing
    0, 6,     // clash
    -1, -1,   // draw: none
    -1, -1,   // retract: none
};

}  // namespace

static_assert(PackCount(kTexIds) == PackCount(kModelIds), "GetNumTex shares the body of GetNumModels");

PACK_EXPORT int32_t GetNumModels() { return PackCount(kModelIds); }
PACK_EXPORT int32_t GetNumTex() PACK_ALIAS(GetNumModels);
PACK_EXPORT int32_t GetFlags() { return 0; }

PACK_EXPORT void GetInfo(int32_t** textureList, int32_t* modelIds) {
    if (textureList == nullptr || modelIds == nullptr) return;
    PackCopyIds(*textureList, kTexIds);
    PackCopyIds(modelIds, kModelIds);
}

PACK_EXPORT void GetSoundInfo(WeaponSoundInfo* info) {
    if (info != nullptr) *info = kSounds;
}
