// The fight's sound requests, and the choice of a weapon pack's sound.
#include "fight/fight_sounds.h"

#include "assets/part_catalogue.h"
#include "math/random.h"

int RandomWeaponSound(int weaponPack, WeaponSoundGroup group) {
    if (weaponPack < 0 || weaponPack >= weaponPackCount || weaponPacks == nullptr) return -1;
    const WeaponSoundInfo& info = weaponPacks[weaponPack].soundInfo;
    const int32_t* groups = &info.group0First;  // (first, count) pairs in group order
    const int first = groups[2 * group], count = groups[2 * group + 1];
    if (first < 0 || count <= 0) return -1;
    return first + Rand() % count;
}

// The sound system replaces this body when it takes the fight's sounds.
void RequestFightSound(const FightSoundRequest&) {}
