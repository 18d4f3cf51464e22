// Uppers2: top pack: two tops, five textures for each skin tone.
// The getters return constants; the content is in the pack's resources.
#include "assets/part_pack_exports.h"

namespace {

constexpr int32_t kModelIds[] = {101, 102};
constexpr int32_t kTexIdsLight[] = {103, 109, 112, 106, 115};
constexpr int32_t kTexIdsMedium[] = {104, 110, 113, 107, 116};
constexpr int32_t kTexIdsDark[] = {105, 111, 114, 108, 117};

}  // namespace

PART_PACK_EXPORTS_SAME_TONE_COUNTS()
