// Uppers2: top pack: two tops, five textures for each skin tone.
// The getters return constants; the content is in the pack's resources.
#include "assets/pack_contract.h"

namespace {

constexpr int32_t kModelIds[] = {101, 102};
constexpr int32_t kTexIdsLight[] = {103, 109, 112, 106, 115};
constexpr int32_t kTexIdsMedium[] = {104, 110, 113, 107, 116};
constexpr int32_t kTexIdsDark[] = {105, 111, 114, 108, 117};

}  // namespace

static_assert(PackCount(kTexIdsMedium) == PackCount(kTexIdsLight), "GetNumTexMedium shares the body of GetNumTexLight");
static_assert(PackCount(kTexIdsDark) == PackCount(kTexIdsLight), "GetNumTexDark shares the body of GetNumTexLight");

PACK_EXPORT int32_t GetNumModels() { return PackCount(kModelIds); }
PACK_EXPORT int32_t GetNumTexLight() { return PackCount(kTexIdsLight); }
PACK_EXPORT int32_t GetNumTexMedium() PACK_ALIAS(GetNumTexLight);
PACK_EXPORT int32_t GetNumTexDark() PACK_ALIAS(GetNumTexLight);
PACK_EXPORT int32_t GetFlags() { return 0; }

PACK_EXPORT void GetInfo(int32_t** textureLists, int32_t* modelIds) {
    PackFillPartInfo(textureLists, modelIds, kModelIds, kTexIdsLight, kTexIdsMedium, kTexIdsDark);
}
