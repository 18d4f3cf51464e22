// Part-pack catalogues: the head, top, bottom and weapon packs found in the
// data folder and what their getters report. Head, top and bottom packs are
// opened only while their getters are read; weapon packs stay open for
// their sounds until the catalogues are released.
#include "assets/part_catalogue.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>

#include "audio/sound.h"
#include "core/error_report.h"
#include "core/file_path.h"
#include "core/settings.h"

int headPackCount = 0, topPackCount = 0, bottomPackCount = 0, weaponPackCount = 0;
PartPackInfo* headPacks = nullptr;
PartPackInfo* topPacks = nullptr;
PartPackInfo* bottomPacks = nullptr;
WeaponPackInfo* weaponPacks = nullptr;

namespace {

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

constexpr const char* kErrorCatalogueAllocation = "Error Allocating Memory!";
constexpr const char* kErrorPackExport = "Error Loading Data!";
constexpr const char* kErrorIdAllocation = "Unable to allocate memory!";

void ShowDataFilesMissing() {
    char text[256];
    snprintf(text, sizeof text, "Data files not found! You may need to reinstall!\nFor more info visit: %s",
             kMakerWebAddress);
    ShowError(text);
}

// ---------------------------------------------------------------------------
// Catalogue storage
// ---------------------------------------------------------------------------

// Each array keeps the length it was allocated with, which the count may
// fall below once hidden and empty packs are removed.
int headPacksAllocated = 0, topPacksAllocated = 0, bottomPacksAllocated = 0, weaponPacksAllocated = 0;

template <typename T>
bool AllocateIds(T*& out, int count) {
    out = nullptr;
    if (count <= 0) return true;
    out = new (std::nothrow) T[count];
    return out != nullptr;
}

// Room for the longest data folder and the longest file name.
constexpr int kPackPathSize = sizeof settings.dataPath + kMaxPath;

// Empty when the path does not fit, which loads as a missing pack.
void FullPath(char* out, const char* fileName) { JoinPath(out, kPackPathSize, settings.dataPath, fileName); }

// True when every count stays within what a pack may report; otherwise the
// pack is named on standard error and the caller drops it.
bool CountsFit(const char* fileName, std::initializer_list<int32_t> counts) {
    for (int32_t count : counts) {
        if (count <= kPackMaxCount) continue;
        fprintf(stderr, "%s%s: a getter reports %d entries, more than %d; pack skipped\n", settings.dataPath,
                fileName, int(count), int(kPackMaxCount));
        return false;
    }
    return true;
}

template <typename Function>
bool Bind(PlatformModule* module, const char* name, Function& out) {
    out = reinterpret_cast<Function>(PlatformFindExport(module, name));
    return out != nullptr;
}

// ---------------------------------------------------------------------------
// Reading one pack
// ---------------------------------------------------------------------------

// False after a message. A file that is not a loadable library leaves the
// record without models, which removes it later.
bool ReadPartPack(PartPackInfo& info) {
    char path[kPackPathSize];
    FullPath(path, info.fileName);
    PlatformModule* module = PlatformLoadModule(path);
    if (module == nullptr) return true;

    PackIntGetter getNumModels, getNumTexLight, getNumTexMedium, getNumTexDark;
    PackFlagsGetter getFlags;
    PartGetInfo getInfo;
    bool ok = Bind(module, kExportGetNumModels, getNumModels) && Bind(module, kExportGetNumTexLight, getNumTexLight) &&
              Bind(module, kExportGetNumTexMedium, getNumTexMedium) &&
              Bind(module, kExportGetNumTexDark, getNumTexDark) && Bind(module, kExportGetFlags, getFlags);
    if (!ok) {
        PlatformFreeModule(module);
        ShowError(kErrorPackExport);
        return false;
    }
    info.modelCount = getNumModels();
    info.texCountLight = getNumTexLight();
    info.texCountMedium = getNumTexMedium();
    info.texCountDark = getNumTexDark();
    info.flags = getFlags();

    // A negative count names nothing; it reads as zero, so a pack that
    // reports no models this way is removed like any empty one.
    for (int32_t* count : {&info.modelCount, &info.texCountLight, &info.texCountMedium, &info.texCountDark})
        if (*count < 0) *count = 0;
    if (!CountsFit(info.fileName, {info.modelCount, info.texCountLight, info.texCountMedium, info.texCountDark})) {
        PlatformFreeModule(module);
        ReleasePartPackInfo(info);  // no models: removed with the empty packs
        return true;
    }
    if (!AllocateIds(info.modelIds, info.modelCount) || !AllocateIds(info.texIdsLight, info.texCountLight) ||
        !AllocateIds(info.texIdsMedium, info.texCountMedium) || !AllocateIds(info.texIdsDark, info.texCountDark)) {
        PlatformFreeModule(module);
        ShowError(kErrorIdAllocation);
        return false;
    }
    if (!Bind(module, kExportGetInfo, getInfo)) {
        PlatformFreeModule(module);
        ShowError(kErrorPackExport);
        return false;
    }
    // The three texture lists are consecutive fields; GetInfo receives the
    // address of the first.
    getInfo(&info.texIdsLight, info.modelIds);
    PlatformFreeModule(module);
    return true;
}

// The library stays loaded: the weapon's sounds play from its resources.
bool ReadWeaponPack(WeaponPackInfo& info) {
    char path[kPackPathSize];
    FullPath(path, info.fileName);
    info.module = PlatformLoadModule(path);
    if (info.module == nullptr) return true;

    PackIntGetter getNumModels, getNumTex;
    PackFlagsGetter getFlags;
    WeaponGetInfo getInfo;
    WeaponGetSoundInfo getSoundInfo;
    if (!Bind(info.module, kExportGetNumModels, getNumModels) || !Bind(info.module, kExportGetNumTex, getNumTex) ||
        !Bind(info.module, kExportGetFlags, getFlags)) {
        ShowError(kErrorPackExport);
        return false;
    }
    info.modelCount = getNumModels();
    info.texCount = getNumTex();
    info.flags = getFlags();
    if (info.modelCount < 0) info.modelCount = 0;
    if (info.texCount < 0) info.texCount = 0;
    if (!CountsFit(info.fileName, {info.modelCount, info.texCount})) {
        ReleaseWeaponPackInfo(info);  // no models: removed with the empty packs
        return true;
    }
    if (!AllocateIds(info.modelIds, info.modelCount) || !AllocateIds(info.texIds, info.texCount)) {
        ShowError(kErrorIdAllocation);
        return false;
    }
    if (!Bind(info.module, kExportGetInfo, getInfo)) {
        ShowError(kErrorPackExport);
        return false;
    }
    getInfo(&info.texIds, info.modelIds);
    if (!Bind(info.module, kExportGetSoundInfo, getSoundInfo)) {
        ShowError(kErrorPackExport);
        return false;
    }
    getSoundInfo(&info.soundInfo);
    const WeaponSoundInfo& sounds = info.soundInfo;
    if (!CountsFit(info.fileName, {sounds.soundCount, sounds.group0Count, sounds.group1Count, sounds.group2Count,
                                   sounds.group3Count}))
        ReleaseWeaponPackInfo(info);
    return true;
}

bool ReadPack(PartPackInfo& info) { return ReadPartPack(info); }
bool ReadPack(WeaponPackInfo& info) { return ReadWeaponPack(info); }
void ReleasePack(PartPackInfo& info) { ReleasePartPackInfo(info); }
void ReleasePack(WeaponPackInfo& info) { ReleaseWeaponPackInfo(info); }
bool IsEmptyOrHidden(const PartPackInfo& info) { return (info.flags & PackHidden) != 0 || info.modelCount == 0; }
bool IsEmptyOrHidden(const WeaponPackInfo& info) { return (info.flags & PackHidden) != 0 || info.modelCount == 0; }

// ---------------------------------------------------------------------------
// One catalogue
// ---------------------------------------------------------------------------

// Removes a record by moving the later ones down one place. The removed
// record is released first and the vacated last slot is reset, so every
// allocated record owns its arrays exactly once.
template <typename Info>
void RemoveRecord(Info* records, int& count, int index) {
    ReleasePack(records[index]);
    for (int i = index; i + 1 < count; ++i) records[i] = records[i + 1];
    records[count - 1] = Info();
    --count;
}

template <typename Info>
void ReleaseCatalogue(Info*& records, int& count, int& allocated) {
    for (int i = 0; i < allocated && records != nullptr; ++i) ReleasePack(records[i]);
    delete[] records;
    records = nullptr;
    count = 0;
    allocated = 0;
}

template <typename Info>
bool LoadCatalogue(const char* pattern, Info*& records, int& count, int& allocated) {
    ReleaseCatalogue(records, count, allocated);

    // 1. Count the files of this kind.
    int found = PlatformFindFiles(settings.dataPath, pattern, nullptr, 0);
    if (found < 1) {
        ShowDataFilesMissing();
        return false;
    }
    // 2. One default record per file.
    records = new (std::nothrow) Info[found];
    if (records == nullptr) {
        ShowError(kErrorCatalogueAllocation);
        return false;
    }
    allocated = count = found;
    // 3. The names, in the order of the folder search; a second search that
    //    finds fewer files leaves the remaining names empty.
    char (*names)[kMaxPath] = new (std::nothrow) char[found][kMaxPath];
    if (names == nullptr) {
        ShowError(kErrorCatalogueAllocation);
        return false;
    }
    int listed = PlatformFindFiles(settings.dataPath, pattern, names, found);
    if (listed > found) listed = found;
    for (int i = 0; i < listed; ++i) snprintf(records[i].fileName, sizeof records[i].fileName, "%s", names[i]);
    delete[] names;
    // 4. Read every pack.
    for (int i = 0; i < count; ++i)
        if (!ReadPack(records[i])) return false;
    // 5. Hidden and empty packs leave; the others keep their order.
    for (int i = 0; i < count;) {
        if (IsEmptyOrHidden(records[i]))
            RemoveRecord(records, count, i);
        else
            ++i;
    }
    // 6. Something must be left.
    if (count < 1) {
        ShowDataFilesMissing();
        return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

void ReleasePartPackInfo(PartPackInfo& info) {
    delete[] info.modelIds;
    delete[] info.texIdsLight;
    delete[] info.texIdsMedium;
    delete[] info.texIdsDark;
    info.modelIds = info.texIdsLight = info.texIdsMedium = info.texIdsDark = nullptr;
    info.modelCount = info.texCountLight = info.texCountMedium = info.texCountDark = 0;
}

void ReleaseWeaponPackInfo(WeaponPackInfo& info) {
    // Its sounds play from the library's memory: they stop before it goes.
    FreePackSounds(info);
    if (info.module != nullptr) PlatformFreeModule(info.module);
    info.module = nullptr;
    delete[] info.modelIds;
    delete[] info.texIds;
    info.modelIds = info.texIds = nullptr;
    info.modelCount = info.texCount = 0;
}

// ---------------------------------------------------------------------------
// Interface
// ---------------------------------------------------------------------------

// On failure the message has been shown; what was built so far is released
// here, so the caller has nothing to undo.
bool LoadPartPacks() {
    bool ok = LoadCatalogue("*.pk0", headPacks, headPackCount, headPacksAllocated) &&
              LoadCatalogue("*.pk1", topPacks, topPackCount, topPacksAllocated) &&
              LoadCatalogue("*.pk2", bottomPacks, bottomPackCount, bottomPacksAllocated) &&
              LoadCatalogue("*.pk3", weaponPacks, weaponPackCount, weaponPacksAllocated);
    if (!ok) FreePartPacks();
    return ok;
}

void FreePartPacks() {
    ReleaseCatalogue(headPacks, headPackCount, headPacksAllocated);
    ReleaseCatalogue(topPacks, topPackCount, topPacksAllocated);
    ReleaseCatalogue(bottomPacks, bottomPackCount, bottomPacksAllocated);
    ReleaseCatalogue(weaponPacks, weaponPackCount, weaponPacksAllocated);
}

void LoadWeaponSounds() {
    for (int i = 0; i < weaponPackCount; ++i) LoadPackSounds(weaponPacks[i]);
}
