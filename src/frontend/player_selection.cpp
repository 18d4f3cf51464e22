// Stepping through the parts of the catalogues and keeping the preview in
// step with the selection.
#include "frontend/player_selection.h"

#include <new>

#include "assets/part_catalogue.h"
#include "characters/part_choice.h"
#include "characters/pose.h"
#include "characters/soft_body.h"
#include "core/error_report.h"
#include "frontend/menu.h"
#include "math/random.h"

// Edits the two selections and keeps one fully built preview character that shows the one being
// dressed. A key steps one field of the selection's spec through the catalogues, the spec is
// validated, and the preview is thrown away and built anew from a copy of it. The selections
// themselves are never built here, only their spec counts. All three pointers are owned by this
// code and may be null, the preview also when the skeletons are not there yet or its build fails.
CharacterModel* player1Selection = nullptr;
CharacterModel* player2Selection = nullptr;
CharacterModel* previewCharacter = nullptr;

const PreviewClip kPreviewClips[kPreviewClipCount] = {
    {28, 40, 250},
    {2, 26, 100},
    {42, 60, 200},
};

namespace {

constexpr uint32_t kKeyEnter = 13, kKeyUp = 38, kKeyDown = 40;
constexpr const char* kErrorNoMemory = "Unable to allocate memory!";
constexpr int kSkinToneCount = 3, kColourChoices = 3;

// The customise items after the page's first one.
enum CustomizeItem { ItemSkinTone = 1, ItemHead, ItemTop, ItemBottom, ItemWeapon, ItemRandomize };

// One step forward through every (pack, model, texture) of a part kind:
// textures of the model for the skin tone, then the next model, then the
// next pack, wrapping round.
void StepPartForward(const PartPackInfo* packs, int packCount, int skinTone, int32_t& pack, int32_t& model,
                     int32_t& texture) {
    // An empty catalogue leaves the choice alone, since packs[pack] would have nothing to read.
    if (packCount <= 0) return;
    ++texture;
    // The count depends on the pack and the skin tone, not on the model. With one pack of 2 models
    // and 2 textures, model 1 texture 1 steps to texture 2, which is too far, then to model 2,
    // also too far, then to pack 1, which wraps to 0: the first choice again.
    if (texture < packs[pack].TextureCount(skinTone)) return;
    texture = 0;
    ++model;
    if (model < packs[pack].modelCount) return;
    model = 0;
    ++pack;
    if (pack >= packCount) pack = 0;
}

void StepPartBack(const PartPackInfo* packs, int packCount, int skinTone, int32_t& pack, int32_t& model,
                  int32_t& texture) {
    if (packCount <= 0) return;
    --texture;
    if (texture >= 0) return;
    // Right only while the pack stays the same; when the step also leaves the pack, the texture is
    // worked out again from the new one below.
    texture = packs[pack].TextureCount(skinTone) - 1;
    --model;
    if (model >= 0) return;
    --pack;
    if (pack < 0) pack = packCount - 1;
    model = packs[pack].modelCount - 1;
    texture = packs[pack].TextureCount(skinTone) - 1;
}

void StepPart(bool forward, const PartPackInfo* packs, int packCount, int skinTone, int32_t& pack, int32_t& model,
              int32_t& texture) {
    if (forward) StepPartForward(packs, packCount, skinTone, pack, model, texture);
    else StepPartBack(packs, packCount, skinTone, pack, model, texture);
}

// Weapons step by model and pack only and take no skin tone.
void StepWeapon(bool forward, CharacterSpec& spec) {
    if (weaponPackCount <= 0) return;
    if (forward) {
        ++spec.weaponModel;
        if (spec.weaponModel >= weaponPacks[spec.weaponPack].modelCount) {
            spec.weaponModel = 0;
            spec.weaponPack = (spec.weaponPack + 1) % weaponPackCount;
        }
    } else {
        --spec.weaponModel;
        if (spec.weaponModel < 0) {
            spec.weaponPack = spec.weaponPack > 0 ? spec.weaponPack - 1 : weaponPackCount - 1;
            spec.weaponModel = weaponPacks[spec.weaponPack].modelCount - 1;
        }
    }
    // The texture follows the model's number. Stepping back from pack 0 model 0, with a last pack
    // of 4 models, gives model 3 and texture 3 of that pack.
    spec.weaponTexture = spec.weaponModel;
}

// The caller owns the result and must check for null; the error has been shown by then.
CharacterModel* NewSelection() {
    CharacterModel* model = new (std::nothrow) CharacterModel;
    if (model == nullptr) ShowError(kErrorNoMemory);
    return model;
}

void FreePreview() {
    if (previewCharacter == nullptr) return;
    FreeCharacter(*previewCharacter);
    delete previewCharacter;
    // Cleared so that a second call does nothing and the null tests elsewhere hold.
    previewCharacter = nullptr;
}

}  // namespace

bool CreatePlayerSelections() {
    // Lets the function be called again without leaking the earlier selections.
    FreePlayerSelections();
    player1Selection = NewSelection();
    player2Selection = NewSelection();
    if (player1Selection == nullptr || player2Selection == nullptr) return false;
    RandomizeSelection(*player1Selection);
    RandomizeSelection(*player2Selection);
    // Chosen before the rebuild, which ends by starting this clip.
    previewAnimation = RandomPreviewAnimation();
    RebuildPreview(*player1Selection);
    return previewCharacter != nullptr;
}

void FreePlayerSelections() {
    FreePreview();
    // Plain delete is enough for the selections, while the preview has been through BuildCharacter
    // and needs FreeCharacter first.
    delete player1Selection;
    delete player2Selection;
    player1Selection = player2Selection = nullptr;
}

void CustomizeSelection(uint32_t key, CharacterModel& selection) {
    CharacterSpec& spec = selection.spec;
    bool forward = key == kKeyUp || key == kKeyEnter;
    bool back = key == kKeyDown;
    // Randomize accepts whatever key arrives, the other items only the three stepping keys.
    if (!forward && !back && selectedItem != ItemRandomize) return;
    switch (selectedItem) {
    case ItemSkinTone:
        spec.skinTone = (spec.skinTone + (forward ? 1 : kSkinToneCount - 1)) % kSkinToneCount;
        break;
    case ItemHead:
        // Eye and lip colours are drawn anew on forward steps only, so stepping back returns to
        // the previous head but keeps the latest colours.
        if (forward) {
            spec.eyeColour = Rand() % kColourChoices;
            spec.lipColour = Rand() % kColourChoices;
        }
        StepPart(forward, headPacks, headPackCount, spec.skinTone, spec.headPack, spec.headModel, spec.headTexture);
        break;
    case ItemTop:
        StepPart(forward, topPacks, topPackCount, spec.skinTone, spec.topPack, spec.topModel, spec.topTexture);
        break;
    case ItemBottom:
        StepPart(forward, bottomPacks, bottomPackCount, spec.skinTone, spec.bottomPack, spec.bottomModel,
                 spec.bottomTexture);
        break;
    case ItemWeapon:
        StepWeapon(forward, spec);
        break;
    case ItemRandomize:
        RandomizeSelection(selection);
        break;
    default:
        return;
    }
    // Texture counts depend on the skin tone, so a change of tone alone can leave a texture number
    // out of range for the parts worn.
    if (selectedItem != ItemRandomize) ValidateSelection(selection);
    RebuildPreview(selection);
}

void RandomizeSelection(CharacterModel& selection) { selection.spec = RandomCharacterSpec(); }

// Copies the spec alone, so the preview never shares built data with a selection.
void CopySelection(CharacterModel& destination, const CharacterModel& source) { destination.spec = source.spec; }

void ValidateSelection(CharacterModel& selection) { ValidateCharacterSpec(selection.spec); }

// The selection must not be the preview itself, which is deleted before the spec is copied. On
// failure previewCharacter stays null, so callers have to test it.
void RebuildPreview(const CharacterModel& selection) {
    FreePreview();
    if (skeletons == nullptr) return;  // nothing to build on before the resources load
    previewCharacter = NewSelection();
    if (previewCharacter == nullptr) return;
    CopySelection(*previewCharacter, selection);
    if (!BuildCharacter(*previewCharacter, &skeletons[kPreviewSkeleton], kCharacterScale)) {
        FreePreview();  // the build has reported why
        return;
    }
    // Holds frame 1 as a still pose, which UpdatePose applies before the soft bodies are created;
    // the looping clip starts only after that.
    SetAnimation(*previewCharacter, 1, 1, 0, false, false);
    UpdatePose(*previewCharacter);
    CreateCharacterSoftBodies(*previewCharacter);
    StartPreviewAnimation();
}

void StartPreviewAnimation() {
    if (previewCharacter == nullptr) return;
    // A previewAnimation outside the table falls back to the first clip.
    int clip = previewAnimation >= 0 && previewAnimation < kPreviewClipCount ? previewAnimation : 0;
    const PreviewClip& c = kPreviewClips[clip];
    SetAnimation(*previewCharacter, c.firstFrame, c.lastFrame, c.timeScale, true, false);
    previewCharacter->softBodySnap = true;
}

int RandomPreviewAnimation() { return Rand() % kPreviewClipCount; }
