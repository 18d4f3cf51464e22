// Uppers1: top pack: two tops, six textures for each skin tone.
// The getters return constants; the content is in the pack's resources.
#include "assets/part_pack_exports.h"

namespace {

constexpr int32_t kModelIds[] = {101, 102};
constexpr int32_t kTexIdsLight[] = {105, 108, 111, 114, 117, 120};
constexpr int32_t kTexIdsMedium[] = {103, 106, 109, 112, 115, 118};
constexpr int32_t kTexIdsDark[] = {104, 107, 110, 113, 116, 119};

}  // namespace

PART_PACK_EXPORTS_SAME_TONE_COUNTS()
