// The shipped part packs, as the catalogues see them from the build's data
// folder: every getter value, the catalogue order, the getters that share a
// body, every model each pack lists, and what a cut-short copy of each
// becomes.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/ms3d_model.h"
#include "assets/part_catalogue.h"
#include "core/error_report.h"
#include "core/settings.h"

namespace {

// Checks the pack files in SCUFFLER_DATA_DIR against tables of expected ids. The fixture points
// settings.dataPath at that folder and has LoadPartPacks fill the global catalogues. Its tests
// compare those with the tables, or reopen the packs by name to look at export addresses and model
// resources. The last test works without the fixture: it writes shortened copies to a temporary
// folder, expects PlatformLoadModule to refuse each one, and then expects a catalogue load there
// to go on with the rest.
struct ShippedPart {
    const char* fileName;
    std::vector<int32_t> models, light, medium, dark;
};

// After the file name come the model ids, then the light, medium and dark texture ids. Rows are
// compared by index, so they must stand in catalogue order.
const ShippedPart kHeads[] = {
    {"Faces1.pk0", {116, 117, 118, 119, 120}, {101, 102, 103, 104, 105, 106, 107}, {108, 109, 110, 111},
     {112, 113, 114, 115}},
};
const ShippedPart kTops[] = {
    {"Uppers1.pk1", {101, 102}, {105, 108, 111, 114, 117, 120}, {103, 106, 109, 112, 115, 118},
     {104, 107, 110, 113, 116, 119}},
    {"Uppers2.pk1", {101, 102}, {103, 109, 112, 106, 115}, {104, 110, 113, 107, 116}, {105, 111, 114, 108, 117}},
};
// Id order counts as well as content: Lowers3.pk2 must report its models as 102, 101, and a sorted
// list would fail.
const ShippedPart kBottoms[] = {
    {"Lowers1.pk2", {101}, {104, 107, 110, 113, 116, 119}, {102, 105, 108, 111, 114, 117},
     {103, 106, 109, 112, 115, 118}},
    {"Lowers2.pk2", {101}, {102, 103}, {104, 105}, {106, 107}},
    {"Lowers3.pk2", {102, 101}, {103, 109}, {105, 111}, {107, 113}},
};

// Copies the ids into a vector, so one EXPECT_EQ compares both length and elements. A count of 0
// gives an empty vector; ids must point to at least count values.
std::vector<int32_t> Ids(const int32_t* ids, int count) { return std::vector<int32_t>(ids, ids + count); }

void ExpectCatalogue(const PartPackInfo* packs, int count, const ShippedPart* expected, int expectedCount) {
    // A wrong count leaves this helper before the loop can index past either array. It does not
    // stop the calling test, which goes on to the next catalogue.
    ASSERT_EQ(count, expectedCount);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(expected[i].fileName);
        const PartPackInfo& p = packs[i];
        EXPECT_STREQ(p.fileName, expected[i].fileName);
        EXPECT_EQ(p.flags, 0);
        EXPECT_EQ(Ids(p.modelIds, p.modelCount), expected[i].models);
        EXPECT_EQ(Ids(p.texIdsLight, p.texCountLight), expected[i].light);
        EXPECT_EQ(Ids(p.texIdsMedium, p.texCountMedium), expected[i].medium);
        EXPECT_EQ(Ids(p.texIdsDark, p.texCountDark), expected[i].dark);
    }
}

class ShippedPacks : public ::testing::Test {
  protected:
    void SetUp() override {
        // The trailing slash matters: the tests build a pack's path by appending the file name
        // straight to dataPath.
        std::snprintf(settings.dataPath, sizeof settings.dataPath, "%s/", SCUFFLER_DATA_DIR);
        lastErrorText[0] = '\0';
        // A fatal failure here skips the test body, but TearDown still runs, so FreePartPacks is
        // also called after a failed load.
        ASSERT_TRUE(LoadPartPacks()) << lastErrorText;
    }
    void TearDown() override { FreePartPacks(); }
};

}  // namespace

TEST_F(ShippedPacks, CataloguesHoldTheShippedValuesInFolderOrder) {
    ExpectCatalogue(headPacks, headPackCount, kHeads, 1);
    ExpectCatalogue(topPacks, topPackCount, kTops, 2);
    ExpectCatalogue(bottomPacks, bottomPackCount, kBottoms, 3);

    // Must be fatal, because the next line reads element 0.
    ASSERT_EQ(weaponPackCount, 1);
    const WeaponPackInfo& w = weaponPacks[0];
    EXPECT_STREQ(w.fileName, "Armory1.pk3");
    EXPECT_EQ(w.flags, 0);
    EXPECT_EQ(Ids(w.modelIds, w.modelCount), (std::vector<int32_t>{101, 104, 107}));
    EXPECT_EQ(Ids(w.texIds, w.texCount), (std::vector<int32_t>{102, 105, 108}));
    const WeaponSoundInfo& s = w.soundInfo;
    // All ten sound fields go through one comparison: the count, the first id, then first and
    // count for groups 0 to 3. Group 0 has 6 from 6 and group 1 has 6 from 0, which together make
    // the 12 sounds; groups 2 and 3 hold -1 throughout.
    EXPECT_EQ((std::vector<int32_t>{s.soundCount, s.firstSoundId, s.group0First, s.group0Count, s.group1First,
                                    s.group1Count, s.group2First, s.group2Count, s.group3First, s.group3Count}),
              (std::vector<int32_t>{12, 200, 6, 6, 0, 6, -1, -1, -1, -1}));
    EXPECT_NE(w.module, nullptr);
}

// Getters that return the same constant are one body under two names.
TEST_F(ShippedPacks, EqualGettersShareOneBody) {
    struct Shared {
        const char* file;
        std::vector<const char*> names;
    };
    // Which names belong together follows from the list lengths in the tables above. Faces1 has 7
    // light but 4 medium and 4 dark textures, so only the last two getters match; Lowers3 has 2 of
    // everything, so its model getter joins in. A changed length in a table may need a change here
    // too.
    const Shared cases[] = {
        {"Faces1.pk0", {kExportGetNumTexMedium, kExportGetNumTexDark}},
        {"Uppers1.pk1", {kExportGetNumTexLight, kExportGetNumTexMedium, kExportGetNumTexDark}},
        {"Uppers2.pk1", {kExportGetNumTexLight, kExportGetNumTexMedium, kExportGetNumTexDark}},
        {"Lowers1.pk2", {kExportGetNumTexLight, kExportGetNumTexMedium, kExportGetNumTexDark}},
        {"Lowers2.pk2", {kExportGetNumTexLight, kExportGetNumTexMedium, kExportGetNumTexDark}},
        {"Lowers3.pk2", {kExportGetNumModels, kExportGetNumTexLight, kExportGetNumTexMedium, kExportGetNumTexDark}},
        {"Armory1.pk3", {kExportGetNumModels, kExportGetNumTex}},
    };
    for (const Shared& c : cases) {
        SCOPED_TRACE(c.file);
        PlatformModule* module = PlatformLoadModule((std::string(settings.dataPath) + c.file).c_str());
        ASSERT_NE(module, nullptr);
        void* first = PlatformFindExport(module, c.names[0]);
        // Without this check, a pack lacking all the listed exports would pass, since null equals
        // null in the loop below.
        EXPECT_NE(first, nullptr);
        for (const char* name : c.names) EXPECT_EQ(PlatformFindExport(module, name), first) << name;
        PlatformFreeModule(module);
    }
}

// Every model a pack lists loads through the pack's module. The content
// arrives pack by pack; a pack that carries no models yet is reported and
// skipped, one that carries some must carry and load all it lists.
TEST_F(ShippedPacks, EveryListedModelLoads) {
    struct Listed {
        const char* file;
        std::vector<int32_t> models;
    };
    // Flattens the four catalogues into one list. The file names are borrowed from the catalogues,
    // so the list must not be used after FreePartPacks.
    std::vector<Listed> packs;
    for (int i = 0; i < headPackCount; ++i) packs.push_back({headPacks[i].fileName, Ids(headPacks[i].modelIds, headPacks[i].modelCount)});
    for (int i = 0; i < topPackCount; ++i) packs.push_back({topPacks[i].fileName, Ids(topPacks[i].modelIds, topPacks[i].modelCount)});
    for (int i = 0; i < bottomPackCount; ++i)
        packs.push_back({bottomPacks[i].fileName, Ids(bottomPacks[i].modelIds, bottomPacks[i].modelCount)});
    for (int i = 0; i < weaponPackCount; ++i)
        packs.push_back({weaponPacks[i].fileName, Ids(weaponPacks[i].modelIds, weaponPacks[i].modelCount)});

    int loaded = 0;
    std::string waiting;
    for (const Listed& pack : packs) {
        SCOPED_TRACE(pack.file);
        PlatformModule* module = PlatformLoadModule((std::string(settings.dataPath) + pack.file).c_str());
        ASSERT_NE(module, nullptr);
        int present = 0;
        // Each resource found adds 1. One hit is enough to make the whole list binding: if Faces1
        // carried only model 116, the loop below would still demand 117 to 120.
        for (int32_t id : pack.models) present += LoadResourceBytes(module, id, kResourceModel, nullptr) != nullptr;
        if (present == 0) {
            waiting += std::string(" ") + pack.file;
        } else {
            for (int32_t id : pack.models) {
                Ms3dModel model;
                lastErrorText[0] = '\0';
                EXPECT_TRUE(model.Load(module, id)) << "model " << id << ": " << lastErrorText;
                EXPECT_GT(model.groupCount, 0) << "model " << id;
                // No result is checked after these two calls; the model only has to get through
                // them.
                model.Scale(0.02f);
                model.PrepareSkeleton();
                ++loaded;
            }
        }
        PlatformFreeModule(module);
    }
    if (!waiting.empty()) std::printf("packs without models yet:%s\n", waiting.c_str());
    // loaded stays 0 only if every pack was put on the waiting list, because a failed Load is
    // counted too. A real load failure therefore never turns into a skip.
    if (loaded == 0) GTEST_SKIP() << "no pack carries its models yet";
}

namespace {

namespace fs = std::filesystem;

// Every pack of every kind in the build's data folder.
std::vector<fs::path> ShippedPackFiles() {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(SCUFFLER_DATA_DIR)) {
        std::string extension = entry.path().extension().string();
        // Accepts ".pk" plus exactly one digit, so ".pk3" passes and ".pk10" does not. The size
        // test comes first to keep extension[3] in range, and the cast is there because isdigit is
        // undefined for negative char values.
        if (extension.size() == 4 && extension.compare(0, 3, ".pk") == 0 && std::isdigit((unsigned char)extension[3]))
            files.push_back(entry.path());
    }
    // directory_iterator gives no fixed order; sorting keeps runs comparable.
    std::sort(files.begin(), files.end());
    return files;
}

// Writes the first length bytes of one file over another; 0 gives an empty file. length must not
// exceed the source size, or the copy is padded with zeros. The temporary ofstream closes at the
// end of its statement, so the data is on file before the caller loads it.
void WriteCut(const fs::path& from, const fs::path& to, uintmax_t length) {
    std::ifstream in(from, std::ios::binary);
    std::vector<char> bytes(length);
    in.read(bytes.data(), std::streamsize(length));
    std::ofstream(to, std::ios::binary).write(bytes.data(), std::streamsize(length));
}

}  // namespace

// A half-finished copy leaves a pack cut short; the dynamic loader would map
// it whole and die of SIGBUS touching what is missing. Such a pack is absent,
// with a line naming it.
TEST(CutShortPacks, CountAsAbsentWithALineNamingThem) {
    std::string pattern = std::string(::testing::TempDir()) + "cut-packs-XXXXXX";
    // mkdtemp replaces the six X's in place, so the path may be taken from pattern only after this
    // call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path work = pattern;
    const std::vector<fs::path> packs = ShippedPackFiles();
    // Keeps the loop below from passing with few or no packs to try.
    ASSERT_GE(packs.size(), 5u);
    for (const fs::path& pack : packs) {
        const uintmax_t size = fs::file_size(pack);
        // The last two lengths scale with the pack: 8000 bytes would be cut to 4000 and to 7000.
        for (uintmax_t length : {uintmax_t(0), uintmax_t(40), uintmax_t(1024), size / 2, size - size / 8}) {
            SCOPED_TRACE(pack.filename().string() + " cut to " + std::to_string(length));
            const fs::path cut = work / pack.filename();
            WriteCut(pack, cut, length);
            ::testing::internal::CaptureStderr();
            PlatformModule* module = PlatformLoadModule(cut.c_str());
            const std::string said = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(module, nullptr);
            PlatformFreeModule(module);
            EXPECT_NE(said.find(cut.string()), std::string::npos) << said;
        }
    }

    // In a data folder the cut pack drops out and the others carry on.
    for (const fs::path& pack : packs) fs::copy_file(pack, work / pack.filename(), fs::copy_options::overwrite_existing);
    // The full copies have just overwritten the cuts left by the loop; now one of them is halved
    // again, so exactly one pack in the folder is bad.
    const fs::path lowers = fs::path(SCUFFLER_DATA_DIR) / "Lowers1.pk2";
    WriteCut(lowers, work / lowers.filename(), fs::file_size(lowers) / 2);
    std::snprintf(settings.dataPath, sizeof settings.dataPath, "%s/", work.c_str());
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(LoadPartPacks()) << lastErrorText;
    ::testing::internal::GetCapturedStderr();
    // Three lower packs are shipped and one is cut, which leaves two.
    EXPECT_EQ(bottomPackCount, 2);
    for (int i = 0; i < bottomPackCount; ++i) EXPECT_STRNE(bottomPacks[i].fileName, "Lowers1.pk2");
    // The catalogues are released before the folder their packs were loaded from is deleted.
    FreePartPacks();
    fs::remove_all(work);
}
