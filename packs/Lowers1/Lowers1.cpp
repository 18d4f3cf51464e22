// Lowers1: bottom pack: one bottom, six textures for each skin tone.
// The getters return constants; the content is in the pack's resources.
#include "assets/pack_contract.h"

namespace {

constexpr int32_t kModelIds[] = {101};
constexpr int32_t kTexIdsLight[] = {104, 107, 110, 113, 116, 119};
constexpr int32_t kTexIdsMedium[] = {102, 105, 108, 111, 114, 117};
constexpr int32_t kTexIdsDark[] = {103, 106, 109, 112, 115, 118};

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
