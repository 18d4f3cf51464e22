// One source for every test pack, shaped by definitions:
//   WEAPON            a weapon pack (.pk3) instead of a head, top or bottom pack
//   MODELS, TEXTURES  counts (for part packs, TEXTURES is the light count;
//                     medium has one less and dark one more, unless SHARED)
//   SHARED            part pack whose three texture getters are one body
//   FLAGS             GetFlags
//   ID_BASE           model ids ID_BASE + i; texture ids ID_BASE + 100·(tone + 1) + i
//   WITHOUT_<Export>  leaves that export out
//   REPORTED_MODELS   what GetNumModels claims (GetInfo still fills MODELS)
//   REPORTED_SOUNDS   the sound count GetSoundInfo claims
#include "assets/pack_contract.h"

#ifndef FLAGS
#define FLAGS 0
#endif
#ifndef ID_BASE
#define ID_BASE 1000
#endif
#ifndef REPORTED_MODELS
#define REPORTED_MODELS MODELS
#endif
#ifndef REPORTED_SOUNDS
#define REPORTED_SOUNDS 3
#endif

namespace {

[[maybe_unused]] void Fill(int32_t* out, int count, int first) {
    if (out == nullptr) return;
    for (int i = 0; i < count; ++i) out[i] = first + i;
}

}  // namespace

#ifndef WITHOUT_GetNumModels
PACK_EXPORT int32_t GetNumModels() { return REPORTED_MODELS; }
#endif
#ifndef WITHOUT_GetFlags
PACK_EXPORT int32_t GetFlags() { return FLAGS; }
#endif

#ifdef WEAPON

#ifndef WITHOUT_GetNumTex
PACK_EXPORT int32_t GetNumTex() { return TEXTURES; }
#endif
#ifndef WITHOUT_GetInfo
PACK_EXPORT void GetInfo(int32_t** textureList, int32_t* modelIds) {
    if (textureList == nullptr || modelIds == nullptr) return;
    Fill(*textureList, TEXTURES, ID_BASE + 100);
    Fill(modelIds, MODELS, ID_BASE);
}
#endif
#ifndef WITHOUT_GetSoundInfo
PACK_EXPORT void GetSoundInfo(WeaponSoundInfo* info) {
    if (info != nullptr) *info = {REPORTED_SOUNDS, ID_BASE + 500, 0, 2, 2, 1, -1, -1, -1, -1};
}
#endif

#else  // head, top or bottom

#ifdef SHARED
constexpr int kTextures[3] = {TEXTURES, TEXTURES, TEXTURES};
PACK_EXPORT int32_t GetNumTexLight() { return TEXTURES; }
PACK_EXPORT int32_t GetNumTexMedium() PACK_ALIAS(GetNumTexLight);
PACK_EXPORT int32_t GetNumTexDark() PACK_ALIAS(GetNumTexLight);
#else
constexpr int kTextures[3] = {TEXTURES, TEXTURES - 1, TEXTURES + 1};
#ifndef WITHOUT_GetNumTexLight
PACK_EXPORT int32_t GetNumTexLight() { return kTextures[0]; }
#endif
#ifndef WITHOUT_GetNumTexMedium
PACK_EXPORT int32_t GetNumTexMedium() { return kTextures[1]; }
#endif
#ifndef WITHOUT_GetNumTexDark
PACK_EXPORT int32_t GetNumTexDark() { return kTextures[2]; }
#endif
#endif

#ifndef WITHOUT_GetInfo
PACK_EXPORT void GetInfo(int32_t** textureLists, int32_t* modelIds) {
    if (textureLists == nullptr || modelIds == nullptr) return;
    for (int tone = 0; tone < 3; ++tone) Fill(textureLists[tone], kTextures[tone], ID_BASE + 100 * (tone + 1));
    Fill(modelIds, MODELS, ID_BASE);
}
#endif

#endif
