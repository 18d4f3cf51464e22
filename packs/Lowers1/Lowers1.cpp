// Lowers1: bottom pack: one bottom, six textures for each skin tone.
// The getters return constants; the content is in the pack's resources.
#include "assets/part_pack_exports.h"

namespace {

constexpr int32_t kModelIds[] = {101};
constexpr int32_t kTexIdsLight[] = {104, 107, 110, 113, 116, 119};
constexpr int32_t kTexIdsMedium[] = {102, 105, 108, 111, 114, 117};
constexpr int32_t kTexIdsDark[] = {103, 106, 109, 112, 115, 118};

}  // namespace

PART_PACK_EXPORTS_SAME_TONE_COUNTS()
