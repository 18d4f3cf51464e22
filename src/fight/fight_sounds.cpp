// The fight's sound requests, and the choice of a weapon pack's sound.
#include "fight/fight_sounds.h"

#include "assets/part_catalogue.h"
#include "audio/sound.h"
#include "math/random.h"

int RandomWeaponSound(int weaponPack, WeaponSoundGroup group) {
    if (weaponPack < 0 || weaponPack >= weaponPackCount || weaponPacks == nullptr) return -1;
    const WeaponSoundInfo& info = weaponPacks[weaponPack].soundInfo;
    const int32_t* groups = &info.group0First;  // (first, count) pairs in group order
    const int first = groups[2 * group], count = groups[2 * group + 1];
    if (first < 0 || count <= 0) return -1;
    return first + Rand() % count;
}

// Every fighter sound is placed where it happens and plays once.
void RequestFightSound(const FightSoundRequest& request) {
    if (request.weaponPack < 0) {
        PlaySound(request.sound, request.at, 0, true);
    } else if (request.weaponPack < weaponPackCount && weaponPacks != nullptr) {
        PlayPackSound(weaponPacks[request.weaponPack], request.sound, request.at, 0, true);
    }
}
