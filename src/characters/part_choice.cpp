/*
 * Draws a character's look at random from the part catalogues, and repairs a look whose part
 * indices are out of range. Both paths settle the skin tone before any part, and a part's pack
 * before its model and texture, because the number of models depends on the pack and the number of
 * textures on pack and skin tone. An absent or empty catalogue gives index 0 and is not read.
 */
#include "characters/part_choice.h"

#include "assets/part_catalogue.h"
#include "math/random.h"

namespace {

constexpr int kChoicesPerColour = 3;

// A count of 0 or less gives 0 without drawing from Rand, so later choices then use earlier
// numbers of the sequence. With a count of 3, a draw of 7 gives 1.
int RandomBelow(int count) { return count > 0 ? Rand() % count : 0; }

void ChoosePart(const PartPackInfo* packs, int packCount, int skinTone, int32_t& pack, int32_t& model,
                int32_t& texture) {
    pack = RandomBelow(packCount);
    bool known = packs != nullptr && pack < packCount;
    model = RandomBelow(known ? packs[pack].modelCount : 0);
    texture = RandomBelow(known ? packs[pack].TextureCount(skinTone) : 0);
}

void ValidatePart(const PartPackInfo* packs, int packCount, int skinTone, int32_t& pack, int32_t& model,
                  int32_t& texture) {
    // The pack is repaired first since it sets the other limits: pack 5 of 3 becomes 0, and model
    // 4 is then checked against pack 0's modelCount.
    if (pack < 0 || pack >= packCount) pack = 0;
    bool known = packs != nullptr && pack < packCount;
    if (model < 0 || model >= (known ? packs[pack].modelCount : 0)) model = 0;
    if (texture < 0 || texture >= (known ? packs[pack].TextureCount(skinTone) : 0)) texture = 0;
}

}  // namespace

CharacterSpec RandomCharacterSpec() {
    CharacterSpec spec;
    spec.eyeColour = RandomBelow(kChoicesPerColour);
    spec.lipColour = RandomBelow(kChoicesPerColour);
    spec.skinTone = RandomBelow(kChoicesPerColour);
    ChoosePart(headPacks, headPackCount, spec.skinTone, spec.headPack, spec.headModel, spec.headTexture);
    ChoosePart(topPacks, topPackCount, spec.skinTone, spec.topPack, spec.topModel, spec.topTexture);
    ChoosePart(bottomPacks, bottomPackCount, spec.skinTone, spec.bottomPack, spec.bottomModel, spec.bottomTexture);
    spec.weaponPack = RandomBelow(weaponPackCount);
    bool known = weaponPacks != nullptr && spec.weaponPack < weaponPackCount;
    spec.weaponModel = RandomBelow(known ? weaponPacks[spec.weaponPack].modelCount : 0);
    spec.weaponTexture = spec.weaponModel;
    return spec;
}

void ValidateCharacterSpec(CharacterSpec& spec) {
    if (spec.skinTone < 0 || spec.skinTone >= kChoicesPerColour) spec.skinTone = 0;
    ValidatePart(headPacks, headPackCount, spec.skinTone, spec.headPack, spec.headModel, spec.headTexture);
    ValidatePart(topPacks, topPackCount, spec.skinTone, spec.topPack, spec.topModel, spec.topTexture);
    ValidatePart(bottomPacks, bottomPackCount, spec.skinTone, spec.bottomPack, spec.bottomModel, spec.bottomTexture);
    if (spec.weaponPack < 0 || spec.weaponPack >= weaponPackCount) spec.weaponPack = 0;
    bool known = weaponPacks != nullptr && spec.weaponPack < weaponPackCount;
    if (spec.weaponModel < 0 || spec.weaponModel >= (known ? weaponPacks[spec.weaponPack].modelCount : 0))
        spec.weaponModel = 0;
    spec.weaponTexture = spec.weaponModel;
}
