// The sounds a fighter asks for: one call that the sound system answers.
// The fight chooses which sound (its random draws stay the same whether
// sound is on or off, so a seeded fight plays the same with and without
// it); the sound system decides whether and how it is heard.
#pragma once

#include "math/vec3.h"

// Effect ids of the program's own sounds that the fight plays.
constexpr int kEffectHitFirst = 1;   // 1..5: a blow lands
constexpr int kEffectHitCount = 5;
constexpr int kEffectWhoosh = 3;     // a kick or a jump
constexpr int kEffectStep = 7;       // footsteps of walks and evasive moves
constexpr int kEffectFallFirst = 8;  // 8, 9: a body hits the ground
constexpr int kEffectFallCount = 2;

// The sound groups of a weapon pack.
enum WeaponSoundGroup { GroupSwing = 0, GroupClash = 1, GroupDraw = 2, GroupRetract = 3 };

// A request: an effect of the program (weaponPack < 0) or sound `sound` of
// weapon pack `weaponPack`, played once at `at`.
struct FightSoundRequest {
    int weaponPack;
    int sound;
    Vec3 at;
};

// A random sound of the fighter's weapon pack group, or -1 when the pack
// has no such group. Draws one random number only when the group exists.
int RandomWeaponSound(int weaponPack, WeaponSoundGroup group);

// Does nothing until the sound system takes the request over.
void RequestFightSound(const FightSoundRequest& request);
