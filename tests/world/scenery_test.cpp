// The scenery catalogue over fixture packs: hidden packs leave in order,
// bad packs are left out or clamped with a line, and nothing usable is the
// data-files error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/error_report.h"
#include "world/scenery.h"
#include "world_fixture_ids.h"

namespace {

// The result ends in a slash, so Folder("hidden") names the pack folder itself and a file name
// could be appended directly.
std::string Folder(const char* name) { return std::string(WORLD_PACK_FOLDERS) + name + "/"; }

// Discovery fills global state, so each test loads the folder it wants and TearDown frees the
// catalogue afterwards, even when an assertion ended the test early.
class Catalogue : public ::testing::Test {
  protected:
    void TearDown() override { FreeSceneryCatalogue(); }
    // Walks the catalogue by pack file name, not by the displayed name. The pointer leads into the
    // global array and must not be used after FreeSceneryCatalogue; null means that the pack was
    // left out.
    const SceneryInfo* Find(const char* fileName) {
        for (int i = 0; i < sceneryCount; ++i)
            if (strcmp(sceneries[i].fileName, fileName) == 0) return &sceneries[i];
        return nullptr;
    }
};

TEST_F(Catalogue, HiddenPacksLeaveAndTheOthersKeepTheirOrder) {
    ASSERT_TRUE(DiscoverSceneries(Folder("hidden").c_str()));
    // This has to be an ASSERT: the next lines index entries 0 and 1, which exist only if the
    // count is right.
    ASSERT_EQ(sceneryCount, 2);
    EXPECT_STREQ(sceneries[0].name, "FIRST");
    EXPECT_STREQ(sceneries[1].name, "SECOND");
    EXPECT_STREQ(sceneries[1].fileName, "d.pk4");
}

TEST_F(Catalogue, ValuesAreReadAndScaled) {
    ASSERT_TRUE(DiscoverSceneries(Folder("arena").c_str()));
    ASSERT_EQ(sceneryCount, 1);
    const SceneryInfo& info = sceneries[0];
    EXPECT_EQ(info.modelId, kFixtureArenaModel);
    EXPECT_EQ(info.textureId, kFixtureArenaTexture);
    EXPECT_FLOAT_EQ(info.scale, 0.5f);
    EXPECT_EQ(info.flags, 60u);
    EXPECT_TRUE(info.boundary == Vec3(10, 0, 0));
    EXPECT_TRUE(info.cameraStart == Vec3(20, 30, -70));
    EXPECT_STREQ(info.name, "FIXTURE ARENA");
    EXPECT_EQ(info.soundId, 101);
    EXPECT_EQ(info.animFirstFrame, 1);
    EXPECT_EQ(info.animLastFrame, 21);
    EXPECT_FLOAT_EQ(info.animTimeScale, 1000);
    EXPECT_EQ(info.moonTextureId, kFixtureMoonTexture);
    EXPECT_TRUE(info.enclosure == Vec3()) << "no enclosing wall without the getter";
    // From here on `info` refers to a freed entry, so the checks on the second folder index
    // `sceneries` again.
    FreeSceneryCatalogue();
    ASSERT_TRUE(DiscoverSceneries(Folder("walled").c_str()));
    EXPECT_TRUE(sceneries[0].enclosure == Vec3(20, 22, 6)) << "the wall is scaled like the boundary";
}

TEST_F(Catalogue, BadPacksAreLeftOutOrClamped) {
    // The reasons go to standard error during discovery, so the capture must start before the call
    // and be collected right after it.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(DiscoverSceneries(Folder("broken").c_str()));
    const std::string lines = testing::internal::GetCapturedStderr();
    // Left out, each with its reason on standard error.
    for (const char* gone : {"b_junk.pk4", "c_no_moon.pk4", "d_negative_scale.pk4", "e_no_model.pk4",
                             "f_damaged_model.pk4", "h_nan_scale.pk4", "i_texture_past_ids.pk4"}) {
        EXPECT_EQ(Find(gone), nullptr) << gone;
        EXPECT_NE(lines.find(std::string(gone) + " left out"), std::string::npos) << gone;
    }
    EXPECT_EQ(sceneryCount, 3);
    // Seven packs left out and three kept: the good one, the clamped one and the one with the long
    // name.
    EXPECT_EQ(brokenSceneryPacks, 7) << "each one to be told to the user";
    ASSERT_NE(Find("a_good.pk4"), nullptr);
    // Clamped into something drawable.
    const SceneryInfo* clamped = Find("g_clamped.pk4");
    ASSERT_NE(clamped, nullptr);
    EXPECT_GE(clamped->boundary.x, 1.0f);
    EXPECT_EQ(clamped->animFirstFrame, 30);
    // Both ends meet at 30, which leaves a range without length rather than one running backwards.
    EXPECT_EQ(clamped->animLastFrame, 30);
    EXPECT_GE(clamped->animTimeScale, 0.0f);
    EXPECT_EQ(clamped->moonTextureId, 0);
    // The extra 0.001 leaves room for rounding when the camera is pulled in to a distance of 140.
    EXPECT_LE(Length(clamped->cameraStart), 140.001);
    EXPECT_NE(lines.find("g_clamped.pk4: boundary"), std::string::npos);
    // A wall thinner than nothing would hide what shows: none at all.
    EXPECT_TRUE(clamped->enclosure == Vec3());
    EXPECT_NE(lines.find("g_clamped.pk4: enclosing wall"), std::string::npos);

    // A name past the contract's 59 characters is cut, not overrun.
    const SceneryInfo* longName = Find("j_long_name.pk4");
    ASSERT_NE(longName, nullptr);
    EXPECT_EQ(strlen(longName->name), 59u);
}

TEST_F(Catalogue, NothingUsableIsTheDataFilesError) {
    for (const char* folder : {"unusable", "empty"}) {
        // Emptied for each folder, so that the message from the first cannot satisfy the check for
        // the second.
        lastErrorText[0] = 0;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(DiscoverSceneries(Folder(folder).c_str())) << folder;
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(sceneryCount, 0);
        // The 70 characters are the whole of the literal, so whatever follows "visit: " is left
        // open.
        EXPECT_EQ(strncmp(lastErrorText, "Data files not found! You may need to reinstall!\nFor more info visit: ", 70),
                  0)
            << folder;
        // The flag is global too, and is cleared so that it does not carry over into the next
        // folder or a later test.
        quitPosted = false;
    }
}

}  // namespace
