/*
 * Gives the character tests one shared world: a window with a GL context, catalogue globals filled
 * from static tables, then the resources loaded over them. EnsureCharacterWorld runs those steps
 * once and keeps the outcome. TextureColour needs the context and BuildPosedCharacter reads the
 * global skeletons, so tests call EnsureCharacterWorld first.
 */
#include "gl_fixture.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "assets/part_catalogue.h"
#include "characters/pose.h"
#include "characters/soft_body.h"
#include "platform/platform.h"
#include "core/settings.h"

namespace {

PlatformWindow* window = nullptr;

int32_t headModels[] = {kFixtureHeadModel, kFixtureBareHeadModel};
// One run in tone order, light, medium, dark; headCounts in FillCatalogues cuts it up and must add
// up to its length.
int32_t headTextures[] = {kFixtureHeadTexLight[0], kFixtureHeadTexLight[1], kFixtureHeadTexMedium[0],
                          kFixtureHeadTexDark[0], kFixtureHeadTexDark[1], kFixtureHeadTexDark[2],
                          kFixtureHeadTexDark[3]};
int32_t topModels[] = {kFixtureTopModel};
int32_t topTextures[] = {kFixtureTopTex, kFixtureTopTex, kFixtureTopTex};
int32_t bottomModels[] = {kFixtureBottomModel};
int32_t bottomTextures[] = {kFixtureBottomTex, kFixtureBottomTex, kFixtureBottomTex};
int32_t weaponModels[] = {kFixtureWeaponModel};
int32_t weaponTextures[] = {kFixtureWeaponTex};

PartPackInfo headPack, topPack, bottomPack;
WeaponPackInfo weaponPack;

// Borrows the id arrays instead of copying them, so they must outlive the entry. The tone lists
// are slices of textures: with counts {2, 1, 4} light starts at 0, medium at 2 and dark at 3.
void Describe(PartPackInfo& info, const char* file, int32_t* models, int modelCount, int32_t* textures,
              const int counts[3]) {
    std::snprintf(info.fileName, sizeof info.fileName, "%s", file);
    info.modelCount = modelCount;
    info.modelIds = models;
    info.texCountLight = counts[0], info.texCountMedium = counts[1], info.texCountDark = counts[2];
    info.texIdsLight = textures;
    info.texIdsMedium = textures + counts[0];
    info.texIdsDark = textures + counts[0] + counts[1];
}

// The catalogues as LoadPartPacks would build them over the fixture packs.
void FillCatalogues() {
    const int headCounts[3] = {2, 1, 4}, one[3] = {1, 1, 1};
    Describe(headPack, "FixtureFaces.pk0", headModels, 2, headTextures, headCounts);
    Describe(topPack, "FixtureUppers.pk1", topModels, 1, topTextures, one);
    Describe(bottomPack, "FixtureLowers.pk2", bottomModels, 1, bottomTextures, one);
    std::snprintf(weaponPack.fileName, sizeof weaponPack.fileName, "FixtureArmory.pk3");
    weaponPack.modelCount = 1;
    weaponPack.texCount = 1;
    weaponPack.modelIds = weaponModels;
    weaponPack.texIds = weaponTextures;
    // Each catalogue is one static object used as an array of length one, so the count has to stay
    // 1.
    headPacks = &headPack, headPackCount = 1;
    topPacks = &topPack, topPackCount = 1;
    bottomPacks = &bottomPack, bottomPackCount = 1;
    weaponPacks = &weaponPack, weaponPackCount = 1;
    std::snprintf(settings.dataPath, sizeof settings.dataPath, "%s", FIXTURE_PACK_FOLDER);
}

bool CreateContext() {
    PlatformRegisterWindowClass("CharacterTests", PlatformDefaultWindowProc);
    window = PlatformCreateWindow("CharacterTests", "characters", WindowStyleGame, 256, 256, 0, nullptr);
    return window != nullptr && PlatformCreateGlContext(window, nullptr);
}

}  // namespace

bool EnsureCharacterWorld() {
    static int state = 0;  // 0 not tried, 1 ready, -1 failed
    if (state == 0) {
        // Marked failed before the attempt, so a failure in either step sticks and later calls
        // return false without trying again.
        state = -1;
        if (CreateContext()) {
            FillCatalogues();
            if (LoadCharacterResources()) state = 1;
        }
    }
    return state == 1;
}

FixtureColour TextureColour(uint32_t texture) {
    if (!texture || !glIsTexture(texture)) return {0, 0, 0};
    GLint width = 0, height = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    if (width <= 0 || height <= 0) return {0, 0, 0};
    static uint8_t pixels[256 * 256 * 4];
    // glGetTexImage writes the whole level, so it must fit: 256 x 256 RGBA is 262144 bytes, while
    // 512 x 256 would need 524288 and gives black.
    if (width * height * 4 > static_cast<int>(sizeof pixels)) return {0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return {pixels[0], pixels[1], pixels[2]};
}

CharacterSpec FixtureSpec(int skinTone, int headModel, int headTexture) {
    CharacterSpec spec;
    spec.skinTone = skinTone;
    spec.headModel = headModel;
    spec.headTexture = headTexture;
    return spec;
}

// BuildCharacter gets the spec only through the model, so it is stored first. The soft bodies are
// created after the pose update; skeleton must be a valid index.
bool BuildPosedCharacter(CharacterModel& model, const CharacterSpec& spec, int skeleton) {
    model.spec = spec;
    if (!BuildCharacter(model, &skeletons[skeleton], kCharacterScale)) return false;
    SetAnimation(model, 1, 1, 0, false, false);
    UpdatePose(model, 1.0 / 60);
    return CreateCharacterSoftBodies(model);
}
