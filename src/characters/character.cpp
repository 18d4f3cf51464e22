// Assembling a character from its spec: the poses of the skeleton, then
// head, top, bottom and weapon from their packs, each dressed in the skin
// textures of the program; and releasing it again.
#include "characters/character.h"

#include <cstdio>

#include "assets/part_catalogue.h"
#include "characters/allocation.h"
#include "characters/pose.h"
#include "characters/soft_body.h"
#include "core/file_path.h"
#include "core/error_report.h"
#include "core/settings.h"

namespace {

constexpr int kHeadFirstPackMaterial = 4;  // skin, eyes, lips, teeth come first
constexpr int kBodyFirstPackMaterial = 2;  // skin, then hands or feet

bool InRange(int index, int count) { return index >= 0 && index < count; }

PlatformModule* OpenPack(const char* fileName) {
    char path[kMaxPath * 2];
    if (!JoinPath(path, sizeof path, settings.dataPath, fileName)) return nullptr;
    return PlatformLoadModule(path);
}

void SetMaterialTexture(PartMesh& mesh, int material, int slot) {
    if (material < mesh.materialCount) mesh.materials[material].texture = TextureTable[slot];
}

// One head, top or bottom: model and texture picked from the pack's lists
// for the character's skin tone. The spec is checked against the catalogue
// so that a stale spec is reported instead of read out of bounds.
// Opens the pack for as long as the mesh takes to build.
bool BuildFromPack(PartMesh& mesh, const char* fileName, int modelId, int textureId, float scale,
                   int firstPackMaterial) {
    PlatformModule* module = OpenPack(fileName);
    if (!module) {
        ShowError(kErrorLoadData);
        return false;
    }
    const bool built = BuildPartMesh(mesh, module, modelId, textureId, scale, firstPackMaterial);
    PlatformFreeModule(module);
    return built;
}

bool BuildBodyPart(PartMesh& mesh, const PartPackInfo* packs, int packCount, int pack, int modelIndex,
                   int textureIndex, int skinTone, float scale, int firstPackMaterial) {
    if (!InRange(pack, packCount) || !InRange(skinTone, 3)) {
        ShowError(kErrorLoadData);
        return false;
    }
    const PartPackInfo& info = packs[pack];
    if (!InRange(modelIndex, info.modelCount) || !InRange(textureIndex, info.TextureCount(skinTone))) {
        ShowError(kErrorLoadData);
        return false;
    }
    return BuildFromPack(mesh, info.fileName, info.modelIds[modelIndex], info.TextureIds(skinTone)[textureIndex], scale,
                         firstPackMaterial);
}

bool BuildWeapon(PartMesh& mesh, const CharacterSpec& spec) {
    if (!InRange(spec.weaponPack, weaponPackCount)) {
        ShowError(kErrorLoadData);
        return false;
    }
    const WeaponPackInfo& info = weaponPacks[spec.weaponPack];
    if (!InRange(spec.weaponModel, info.modelCount) || !InRange(spec.weaponTexture, info.texCount)) {
        ShowError(kErrorLoadData);
        return false;
    }
    // A reference of our own for the build; the catalogue keeps the pack
    // loaded for its sounds.
    return BuildFromPack(mesh, info.fileName, info.modelIds[spec.weaponModel], info.texIds[spec.weaponTexture],
                         kCharacterScale, 0);
}

bool CreatePoses(CharacterModel& model, CharacterSkeleton* skeleton) {
    if (!AllocateArray(model.poses, skeleton->jointCount)) return false;
    for (int j = 0; j < skeleton->jointCount; ++j) {
        model.poses[j].parent = skeleton->joints[j].parent;
        model.poses[j].flags = skeleton->joints[j].flags;
    }
    return true;
}

void ResetClock(CharacterModel& model) {
    model.currentTime = 0;
    model.loop = false;
    model.timeScale = 1000;
    model.clipStart = 0;
    model.clipEnd = 0;
    model.position = Vec3();
    model.forward = Vec3();
    model.angles = Vec3();
    model.orientation = IdentityMatrix();
}

void FreeMesh(PartMesh*& mesh) {
    if (!mesh) return;
    FreePartMesh(*mesh);
    delete mesh;
    mesh = nullptr;
}

}  // namespace

bool BuildCharacter(CharacterModel& model, CharacterSkeleton* skeleton, float scale) {
    model.skeleton = skeleton;
    if (!skeleton || !skeleton->joints) {
        ShowError(kErrorLoadData);
        return false;
    }
    if (!CreatePoses(model, skeleton)) {
        ShowError(kErrorAllocation);
        return false;
    }
    ResetClock(model);

    model.head = new (std::nothrow) PartMesh();
    model.top = new (std::nothrow) PartMesh();
    model.bottom = new (std::nothrow) PartMesh();
    model.weapon = new (std::nothrow) PartMesh();
    if (!model.head || !model.top || !model.bottom || !model.weapon) {
        ShowError(kErrorAllocation);
        return false;
    }

    const CharacterSpec& spec = model.spec;
    const int tone = spec.skinTone;
    if (!BuildBodyPart(*model.head, headPacks, headPackCount, spec.headPack, spec.headModel, spec.headTexture, tone,
                       scale, kHeadFirstPackMaterial))
        return false;
    SetMaterialTexture(*model.head, 0, SkinTextureSlot(tone));
    SetMaterialTexture(*model.head, 1, EyeTextureSlot(spec.eyeColour));
    SetMaterialTexture(*model.head, 2, LipTextureSlot(spec.lipColour));
    SetMaterialTexture(*model.head, 3, TeethTextureSlot());

    if (!BuildBodyPart(*model.top, topPacks, topPackCount, spec.topPack, spec.topModel, spec.topTexture, tone, scale,
                       kBodyFirstPackMaterial))
        return false;
    SetMaterialTexture(*model.top, 0, SkinTextureSlot(tone));
    SetMaterialTexture(*model.top, 1, HandTextureSlot(tone));

    if (!BuildBodyPart(*model.bottom, bottomPacks, bottomPackCount, spec.bottomPack, spec.bottomModel,
                       spec.bottomTexture, tone, scale, kBodyFirstPackMaterial))
        return false;
    SetMaterialTexture(*model.bottom, 0, SkinTextureSlot(tone));
    SetMaterialTexture(*model.bottom, 1, FootTextureSlot(tone));

    return BuildWeapon(*model.weapon, spec);
}

void FreeCharacter(CharacterModel& model) {
    FreeArray(model.poses);
    FreeMesh(model.head);
    FreeMesh(model.top);
    FreeMesh(model.bottom);
    FreeMesh(model.weapon);
    FreeSoftBody(model.chestLeft);
    FreeSoftBody(model.chestRight);
}
