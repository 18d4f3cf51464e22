// Part-pack catalogues: the head (.pk0), top (.pk1), bottom (.pk2) and
// weapon (.pk3) packs of the data folder and what their getters report.
#pragma once

#include <cstdint>

#include "assets/pack_contract.h"
#include "platform/platform.h"

struct SoundSlot;  // the sound system's record

struct PartPackInfo {
    char fileName[kMaxPath] = {};
    int32_t modelCount = 0;
    int32_t texCountLight = 0, texCountMedium = 0, texCountDark = 0;
    int32_t* modelIds = nullptr;
    int32_t* texIdsLight = nullptr;  // these three are consecutive: GetInfo
    int32_t* texIdsMedium = nullptr; // receives the address of the first
    int32_t* texIdsDark = nullptr;
    int32_t flags = 0;

    int32_t TextureCount(int skinTone) const { return (&texCountLight)[skinTone]; }
    const int32_t* TextureIds(int skinTone) const { return (&texIdsLight)[skinTone]; }
};

struct WeaponPackInfo {
    char fileName[kMaxPath] = {};
    int32_t modelCount = 0;
    int32_t texCount = 0;
    int32_t* modelIds = nullptr;
    int32_t* texIds = nullptr;
    int32_t flags = 0;
    PlatformModule* module = nullptr;
    SoundSlot* sounds = nullptr;
    WeaponSoundInfo soundInfo = {};
};

void ReleasePartPackInfo(PartPackInfo& info);
void ReleaseWeaponPackInfo(WeaponPackInfo& info);

extern int headPackCount, topPackCount, bottomPackCount, weaponPackCount;
extern PartPackInfo* headPacks;
extern PartPackInfo* topPacks;
extern PartPackInfo* bottomPacks;
extern WeaponPackInfo* weaponPacks;

bool LoadPartPacks();
// Fills every weapon pack's sound table, in catalogue order.
void LoadWeaponSounds();
void FreePartPacks();
