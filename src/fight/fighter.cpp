// Making and releasing a fighter: its creation values, the choice of its
// parts, the character build and the stance it starts in.
#include <new>

#include "assets/part_catalogue.h"
#include "characters/pose.h"
#include "characters/soft_body.h"
#include "fight/fighter.h"
#include "fight/move_table.h"
#include "math/random.h"
#include "core/error_report.h"

namespace {

constexpr const char* kErrorMemory = "Unable to allocate memory!";
constexpr int kChoicesPerColour = 3;

// A draw below count; an empty list leaves the choice at 0 (the character
// build then reports the pack as unusable).
int RandomBelow(int count) { return count > 0 ? Rand() % count : 0; }

void ChoosePart(const PartPackInfo* packs, int packCount, int skinTone, int32_t& pack, int32_t& model,
                int32_t& texture) {
    pack = RandomBelow(packCount);
    const bool known = packs != nullptr && pack < packCount;
    model = RandomBelow(known ? packs[pack].modelCount : 0);
    texture = RandomBelow(known ? packs[pack].TextureCount(skinTone) : 0);
}

// Every choice at random, in the order the game has always drawn them.
CharacterSpec RandomSpec() {
    CharacterSpec spec;
    spec.eyeColour = RandomBelow(kChoicesPerColour);
    spec.lipColour = RandomBelow(kChoicesPerColour);
    spec.skinTone = RandomBelow(kChoicesPerColour);
    ChoosePart(headPacks, headPackCount, spec.skinTone, spec.headPack, spec.headModel, spec.headTexture);
    ChoosePart(topPacks, topPackCount, spec.skinTone, spec.topPack, spec.topModel, spec.topTexture);
    ChoosePart(bottomPacks, bottomPackCount, spec.skinTone, spec.bottomPack, spec.bottomModel, spec.bottomTexture);
    spec.weaponPack = RandomBelow(weaponPackCount);
    const bool known = weaponPacks != nullptr && spec.weaponPack < weaponPackCount;
    spec.weaponModel = spec.weaponTexture = RandomBelow(known ? weaponPacks[spec.weaponPack].modelCount : 0);
    return spec;
}

}  // namespace

Fighter* CreateFighter() {
    Fighter* f = new (std::nothrow) Fighter();
    if (f) f->headMatrix = IdentityMatrix();
    return f;
}

bool SetupFighter(Fighter* f, const CharacterSpec* spec) {
    if (!f) return false;
    f->spec = spec ? *spec : RandomSpec();
    CharacterSkeleton* skeleton = skeletons ? &skeletons[kFightSkeleton] : nullptr;
    if (!BuildCharacter(*f, skeleton, kCharacterScale)) return false;

    // At least one entry per joint the fight names, so that a skeleton short
    // of joints reads as joints at the origin instead of outside the array.
    const int count = skeleton->jointCount > kFightJointCount ? skeleton->jointCount : kFightJointCount;
    f->jointPositions = new (std::nothrow) Vec3[count]();
    if (!f->jointPositions) {
        ShowError(kErrorMemory);
        return false;
    }
    f->jointPositionCount = count;

    PlayClip(f, moveTable[MoveStance].firstFrame, moveTable[MoveStance].lastFrame, moveTable[MoveStance].rate, true);
    UpdateFighterPose(f);
    if (!CreateCharacterSoftBodies(*f)) return false;
    const Vec3 root = MatrixTranslation(f->poses[JointRoot].absolute);
    f->rootReference = Vec3(root.x, 0, root.z);
    return true;
}

void FreeFighter(Fighter* f) {
    if (!f) return;
    delete[] f->jointPositions;
    f->jointPositions = nullptr;
    FreeCharacter(*f);
    delete f;
}

Vec3 GroundPoint(const Fighter* f) {
    if (!f->jointPositions) return Vec3(f->position.x, 0, f->position.z);
    const Vec3& root = f->jointPositions[JointRoot];
    return Vec3(root.x, 0, root.z);
}
