// For pack authors: the six exports of a head, top or bottom pack whose
// three skin tones offer the same number of textures. The pack defines its
// lists kModelIds, kTexIdsLight, kTexIdsMedium and kTexIdsDark, then writes
// PART_PACK_EXPORTS_SAME_TONE_COUNTS(); one getter body serves all three
// texture counts, as the shipped packs export it.
#pragma once

#include "assets/pack_contract.h"

#define PART_PACK_EXPORTS_SAME_TONE_COUNTS()                                                              \
    static_assert(PackCount(kTexIdsMedium) == PackCount(kTexIdsLight), "one body serves every tone");   \
    static_assert(PackCount(kTexIdsDark) == PackCount(kTexIdsLight), "one body serves every tone");     \
    PACK_EXPORT int32_t GetNumModels() { return PackCount(kModelIds); }                                   \
    PACK_EXPORT int32_t GetNumTexLight() { return PackCount(kTexIdsLight); }                              \
    PACK_EXPORT int32_t GetNumTexMedium() PACK_ALIAS(GetNumTexLight);                                     \
    PACK_EXPORT int32_t GetNumTexDark() PACK_ALIAS(GetNumTexLight);                                       \
    PACK_EXPORT int32_t GetFlags() { return 0; }                                                          \
    PACK_EXPORT void GetInfo(int32_t** textureLists, int32_t* modelIds) {                                 \
        PackFillPartInfo(textureLists, modelIds, kModelIds, kTexIdsLight, kTexIdsMedium, kTexIdsDark); \
    }
