// Making and releasing a fighter: its creation values, the choice of its
// parts, the character build and the stance it starts in.
#include <new>

#include "assets/part_catalogue.h"
#include "characters/part_choice.h"
#include "characters/pose.h"
#include "characters/soft_body.h"
#include "fight/fighter.h"
#include "fight/move_table.h"
#include "math/random.h"
#include "core/error_report.h"

namespace {

constexpr const char* kErrorMemory = "Unable to allocate memory!";

}  // namespace

Fighter* CreateFighter() {
    Fighter* f = new (std::nothrow) Fighter();
    if (f) f->headMatrix = IdentityMatrix();
    return f;
}

bool SetupFighter(Fighter* f, const CharacterSpec* spec) {
    if (!f) return false;
    f->spec = spec ? *spec : RandomCharacterSpec();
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
