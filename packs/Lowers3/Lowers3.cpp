// Lowers3: bottom pack: two bottoms, two textures for each skin tone.
// Model 102 takes two pack textures, so texture id t uses bitmaps t and
// t + 1.
// The getters return constants; the content is in the pack's resources.
#include "assets/pack_contract.h"

namespace {

constexpr int32_t kModelIds[] = {102, 101};
constexpr int32_t kTexIdsLight[] = {103, 109};
constexpr int32_t kTexIdsMedium[] = {105, 111};
constexpr int32_t kTexIdsDark[] = {107, 113};

}  // namespace

static_assert(PackCount(kTexIdsLight) == PackCount(kModelIds), "GetNumTexLight shares the body of GetNumModels");
static_assert(PackCount(kTexIdsMedium) == PackCount(kModelIds), "GetNumTexMedium shares the body of GetNumModels");
static_assert(PackCount(kTexIdsDark) == PackCount(kModelIds), "GetNumTexDark shares the body of GetNumModels");

PACK_EXPORT int32_t GetNumModels() { return PackCount(kModelIds); }
PACK_EXPORT int32_t GetNumTexLight() PACK_ALIAS(GetNumModels);
PACK_EXPORT int32_t GetNumTexMedium() PACK_ALIAS(GetNumModels);
PACK_EXPORT int32_t GetNumTexDark() PACK_ALIAS(GetNumModels);
PACK_EXPORT int32_t GetFlags() { return 0; }

PACK_EXPORT void GetInfo(int32_t** textureLists, int32_t* modelIds) {
    PackFillPartInfo(textureLists, modelIds, kModelIds, kTexIdsLight, kTexIdsMedium, kTexIdsDark);
}
