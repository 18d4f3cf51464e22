// Faces1: head pack: five heads, seven face textures for the
// light skin tone and four each for medium and dark.
// The getters return constants; the content is in the pack's resources.
#include "assets/pack_contract.h"

namespace {

constexpr int32_t kModelIds[] = {116, 117, 118, 119, 120};
constexpr int32_t kTexIdsLight[] = {101, 102, 103, 104, 105, 106, 107};
constexpr int32_t kTexIdsMedium[] = {108, 109, 110, 111};
constexpr int32_t kTexIdsDark[] = {112, 113, 114, 115};

}  // namespace

static_assert(PackCount(kTexIdsDark) == PackCount(kTexIdsMedium), "GetNumTexDark shares the body of GetNumTexMedium");

PACK_EXPORT int32_t GetNumModels() { return PackCount(kModelIds); }
PACK_EXPORT int32_t GetNumTexLight() { return PackCount(kTexIdsLight); }
PACK_EXPORT int32_t GetNumTexMedium() { return PackCount(kTexIdsMedium); }
PACK_EXPORT int32_t GetNumTexDark() PACK_ALIAS(GetNumTexMedium);
PACK_EXPORT int32_t GetFlags() { return 0; }

PACK_EXPORT void GetInfo(int32_t** textureLists, int32_t* modelIds) {
    PackFillPartInfo(textureLists, modelIds, kModelIds, kTexIdsLight, kTexIdsMedium, kTexIdsDark);
}
