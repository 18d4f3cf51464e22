// The character resources that live from start-up to shutdown: the sixteen
// skin, eye, lip, teeth, hand and foot textures in the texture table, and
// the two shared skeletons.
#include "assets/texture.h"
#include "characters/allocation.h"
#include "characters/character.h"
#include "core/error_report.h"

CharacterSkeleton* skeletons = nullptr;

namespace {

// Texture table slots of the skin set, by group.
constexpr int kSkinSlot = 8;   // 8, 9, 10 by skin tone
constexpr int kTeethSlot = 11;
constexpr int kEyeSlot = 12;   // 12, 13, 14 by eye colour
constexpr int kLipSlot = 15;   // 15, 16, 17 by lip colour
constexpr int kHandSlot = 18;  // 18, 19, 20 by skin tone
constexpr int kFootSlot = 21;  // 21, 22, 23 by skin tone

struct SkinBitmap {
    int bitmapId;
    int slot;
};

// In load order.
constexpr SkinBitmap kSkinBitmaps[] = {
    {107, kTeethSlot},
    {108, kEyeSlot}, {109, kEyeSlot + 1}, {110, kEyeSlot + 2},
    {114, kLipSlot}, {116, kLipSlot + 1}, {115, kLipSlot + 2},
    {122, kHandSlot}, {117, kHandSlot + 1}, {121, kHandSlot + 2},
    {119, kFootSlot}, {120, kFootSlot + 1}, {118, kFootSlot + 2},
    {112, kSkinSlot}, {113, kSkinSlot + 1}, {111, kSkinSlot + 2},
};

int Choice(int index) { return index >= 0 && index < 3 ? index : 0; }

}  // namespace

int SkinTextureSlot(int skinTone) { return kSkinSlot + Choice(skinTone); }
int TeethTextureSlot() { return kTeethSlot; }
int EyeTextureSlot(int eyeColour) { return kEyeSlot + Choice(eyeColour); }
int LipTextureSlot(int lipColour) { return kLipSlot + Choice(lipColour); }
int HandTextureSlot(int skinTone) { return kHandSlot + Choice(skinTone); }
int FootTextureSlot(int skinTone) { return kFootSlot + Choice(skinTone); }

bool LoadCharacterResources() {
    for (const SkinBitmap& bitmap : kSkinBitmaps)
        TextureTable[bitmap.slot] = LoadTexture(PlatformProgramModule(), bitmap.bitmapId);

    if (!AllocateArray(skeletons, kSkeletonCount)) {
        ShowError(kErrorAllocation);
        return false;
    }
    if (!BuildSkeleton(skeletons[kFightSkeleton], kFightSkeletonModelId, kCharacterScale)) return false;
    return BuildSkeleton(skeletons[kPreviewSkeleton], kPreviewSkeletonModelId, kCharacterScale);
}

void FreeCharacterResources() {
    if (!skeletons) return;
    for (int s = 0; s < kSkeletonCount; ++s) FreeSkeleton(skeletons[s]);
    FreeArray(skeletons);
}
