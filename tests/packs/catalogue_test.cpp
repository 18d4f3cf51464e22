// Catalogues built over test packs (see CMakeLists.txt for what each data
// folder holds): what is kept, in which order, and every message.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "assets/part_catalogue.h"
#include "core/error_report.h"
#include "core/settings.h"

namespace {

const std::string kDataFilesMissing = std::string("Data files not found! You may need to reinstall!\n") +
                                      "For more info visit: " + kMakerWebAddress;

// Builds the catalogues over one test folder; the error text is cleared
// first so that each case sees only its own message.
bool LoadFrom(const std::string& folder) {
    std::snprintf(settings.dataPath, sizeof settings.dataPath, "%s/%s/", TEST_PACK_FOLDERS, folder.c_str());
    lastErrorText[0] = '\0';
    return LoadPartPacks();
}

void ExpectCataloguesEmpty() {
    EXPECT_EQ(headPackCount, 0);
    EXPECT_EQ(topPackCount, 0);
    EXPECT_EQ(bottomPackCount, 0);
    EXPECT_EQ(weaponPackCount, 0);
    EXPECT_EQ(headPacks, nullptr);
    EXPECT_EQ(weaponPacks, nullptr);
}

void ExpectIds(const int32_t* ids, int count, int first) {
    ASSERT_NE(ids, nullptr);
    for (int i = 0; i < count; ++i) EXPECT_EQ(ids[i], first + i) << i;
}

class Catalogue : public ::testing::Test {
  protected:
    void TearDown() override { FreePartPacks(); }
};

}  // namespace

TEST_F(Catalogue, KeepsUsablePacksInFolderOrder) {
    ASSERT_TRUE(LoadFrom("mixed")) << lastErrorText;
    EXPECT_STREQ(lastErrorText, "");

    // Heads: the hidden pack, the empty pack and the file that is no library
    // are gone; the two good ones keep their order.
    ASSERT_EQ(headPackCount, 2);
    const PartPackInfo& b = headPacks[0];
    EXPECT_STREQ(b.fileName, "b_head.pk0");
    EXPECT_EQ(b.modelCount, 2);
    EXPECT_EQ(b.texCountLight, 3);
    EXPECT_EQ(b.texCountMedium, 2);
    EXPECT_EQ(b.texCountDark, 4);
    EXPECT_EQ(b.flags, 0);
    ExpectIds(b.modelIds, 2, 1000);
    for (int tone = 0; tone < 3; ++tone) {
        SCOPED_TRACE(tone);
        ExpectIds(b.TextureIds(tone), b.TextureCount(tone), 1000 + 100 * (tone + 1));
    }
    EXPECT_STREQ(headPacks[1].fileName, "e_head.pk0");
    EXPECT_EQ(headPacks[1].flags, 4);  // bits other than Hidden do not remove a part pack
    ExpectIds(headPacks[1].modelIds, 1, 2000);

    // One body exported as all three texture getters is bound and called
    // under each name.
    ASSERT_EQ(topPackCount, 1);
    EXPECT_EQ(topPacks[0].texCountLight, 2);
    EXPECT_EQ(topPacks[0].texCountMedium, 2);
    EXPECT_EQ(topPacks[0].texCountDark, 2);
    ExpectIds(topPacks[0].texIdsDark, 2, 3300);

    ASSERT_EQ(bottomPackCount, 1);
    ExpectIds(bottomPacks[0].modelIds, 3, 4000);

    // Weapons: the hidden one is gone, the other stays loaded.
    ASSERT_EQ(weaponPackCount, 1);
    const WeaponPackInfo& w = weaponPacks[0];
    EXPECT_STREQ(w.fileName, "weapon.pk3");
    EXPECT_EQ(w.flags, PackTrail);
    ExpectIds(w.modelIds, 2, 5000);
    ExpectIds(w.texIds, 3, 5100);
    EXPECT_NE(w.module, nullptr);
    EXPECT_NE(PlatformFindExport(w.module, kExportGetSoundInfo), nullptr);
    EXPECT_EQ(w.sounds, nullptr);
    EXPECT_EQ(w.soundInfo.soundCount, 3);
    EXPECT_EQ(w.soundInfo.firstSoundId, 5500);
    EXPECT_EQ(w.soundInfo.group0Count, 2);
    EXPECT_EQ(w.soundInfo.group1First, 2);
    EXPECT_EQ(w.soundInfo.group2First, -1);
    EXPECT_EQ(w.soundInfo.group3Count, -1);

    FreePartPacks();
    ExpectCataloguesEmpty();
}

TEST_F(Catalogue, LoadingAgainGivesTheSameCatalogue) {
    ASSERT_TRUE(LoadFrom("mixed"));
    ASSERT_TRUE(LoadFrom("mixed"));
    EXPECT_EQ(headPackCount, 2);
    EXPECT_EQ(weaponPackCount, 1);
}

// What the rules test reads of one kind's catalogue, part or weapon alike.
struct KeptPack {
    std::string fileName;
    int modelCount;
    int firstModelId;
    int flags;
    int textureCounts[3];  // a weapon's one count, then zeros
};

template <typename Info>
std::vector<KeptPack> Kept(const Info* records, int count) {
    std::vector<KeptPack> kept;
    for (int i = 0; i < count; ++i) {
        const Info& r = records[i];
        KeptPack k{r.fileName, r.modelCount, r.modelCount > 0 ? r.modelIds[0] : -1, r.flags, {0, 0, 0}};
        if constexpr (std::is_same_v<Info, WeaponPackInfo>) {
            k.textureCounts[0] = r.texCount;
        } else {
            for (int tone = 0; tone < 3; ++tone) k.textureCounts[tone] = r.TextureCount(tone);
        }
        kept.push_back(k);
    }
    return kept;
}

TEST_F(Catalogue, EveryKindDropsHiddenEmptyAndBrokenPacksAndKeepsTheRestInOrder) {
    struct Kind {
        const char* folder;
        std::vector<KeptPack> (*kept)();
        int extension;
    } kinds[] = {
        {"rules_heads", [] { return Kept(headPacks, headPackCount); }, 0},
        {"rules_tops", [] { return Kept(topPacks, topPackCount); }, 1},
        {"rules_bottoms", [] { return Kept(bottomPacks, bottomPackCount); }, 2},
        {"rules_weapons", [] { return Kept(weaponPacks, weaponPackCount); }, 3},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.folder);
        ASSERT_TRUE(LoadFrom(kind.folder)) << lastErrorText;
        const std::vector<KeptPack> kept = kind.kept();
        const std::string ext = ".pk" + std::to_string(kind.extension);
        // Hidden first and last, empty, -1 models and the file that is no
        // library are gone; the two usable packs keep their folder order.
        ASSERT_EQ(kept.size(), 2u);
        EXPECT_EQ(kept[0].fileName, "b_good" + ext);
        EXPECT_EQ(kept[0].modelCount, 2);
        EXPECT_EQ(kept[0].firstModelId, 1000);
        EXPECT_EQ(kept[0].flags, 0);
        EXPECT_EQ(kept[1].fileName, "f_no_textures" + ext);
        EXPECT_EQ(kept[1].modelCount, 1);
        EXPECT_EQ(kept[1].firstModelId, 2000);
        EXPECT_EQ(kept[1].flags, PackTrail) << "a bit other than Hidden keeps the pack";
        for (int count : kept[1].textureCounts) EXPECT_EQ(count, 0) << "negative texture counts read as none";
        FreePartPacks();
    }
}

// A getter claiming billions of entries would have the catalogue reserve
// gigabytes for one damaged extra pack; such a pack is dropped and the good
// ones of its kind stay.
TEST_F(Catalogue, DropsPacksWhoseGettersClaimAbsurdCounts) {
    ::testing::internal::CaptureStderr();
    bool loaded = LoadFrom("absurd_counts");
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(loaded) << lastErrorText;
    ASSERT_EQ(headPackCount, 1);
    EXPECT_STREQ(headPacks[0].fileName, "head.pk0");
    ASSERT_EQ(topPackCount, 1);
    EXPECT_STREQ(topPacks[0].fileName, "top.pk1");
    ASSERT_EQ(weaponPackCount, 1);
    EXPECT_STREQ(weaponPacks[0].fileName, "weapon.pk3");
    for (const char* dropped : {"huge_models.pk0", "huge_models.pk3", "huge_sounds.pk3"})
        EXPECT_NE(said.find(dropped), std::string::npos) << dropped << " is not named in: " << said;
}

struct FailingFolder {
    const char* folder;
    std::string message;
};

TEST_F(Catalogue, RefusesFoldersWithoutUsablePacks) {
    const FailingFolder cases[] = {
        {"empty", kDataFilesMissing},
        {"no_such_folder", kDataFilesMissing},
        {"junk_heads_only", kDataFilesMissing},
        {"absurd_heads_only", kDataFilesMissing},
        {"hidden_weapons_only", kDataFilesMissing},
        {"part_without_GetNumModels", "Error Loading Data!"},
        {"part_without_GetNumTexLight", "Error Loading Data!"},
        {"part_without_GetNumTexMedium", "Error Loading Data!"},
        {"part_without_GetNumTexDark", "Error Loading Data!"},
        {"part_without_GetFlags", "Error Loading Data!"},
        {"part_without_GetInfo", "Error Loading Data!"},
        {"weapon_without_GetNumModels", "Error Loading Data!"},
        {"weapon_without_GetNumTex", "Error Loading Data!"},
        {"weapon_without_GetFlags", "Error Loading Data!"},
        {"weapon_without_GetInfo", "Error Loading Data!"},
        {"weapon_without_GetSoundInfo", "Error Loading Data!"},
    };
    for (const FailingFolder& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_FALSE(LoadFrom(c.folder));
        EXPECT_EQ(std::string(lastErrorText), c.message);
        // What was built before the failure is released already.
        ExpectCataloguesEmpty();
    }
}
