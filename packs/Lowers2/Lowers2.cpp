// Lowers2: bottom pack: one bottom, two textures for each skin tone.
// The getters return constants; the content is in the pack's resources.
#include "assets/part_pack_exports.h"

namespace {

constexpr int32_t kModelIds[] = {101};
constexpr int32_t kTexIdsLight[] = {102, 103};
constexpr int32_t kTexIdsMedium[] = {104, 105};
constexpr int32_t kTexIdsDark[] = {106, 107};

}  // namespace

PART_PACK_EXPORTS_SAME_TONE_COUNTS()
