// The high-score table: where a score enters, the name entry, the fade
// cycle, and what the file reader makes of damaged files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/settings.h"
#include "frontend/high_scores.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kEnter = 13, kSpace = 32;

void Reset() {
    ResetHighScores(highScores);
    entrySlot = -1;
    lettersTyped = 0;
    highScoresChanged = false;
}

std::vector<uint8_t> Record(const char name[4], int32_t score) {
    std::vector<uint8_t> r(8);
    std::memcpy(r.data(), name, 4);
    for (int i = 0; i < 4; ++i) r[4 + i] = uint8_t(uint32_t(score) >> (8 * i));
    return r;
}

TEST(HighScores, ScoresEnterBelowEqualOnesAndPushTheLastOut) {
    struct Case {
        int32_t score;
        int slot;  // -1: does not enter
    };
    const Case cases[] = {{30000, 0}, {25000, 1}, {24999, 1}, {1001, 9}, {1000, -1}, {0, -1}};
    for (const Case& c : cases) {
        Reset();
        InsertHighScore(c.score);
        EXPECT_EQ(entrySlot, c.slot) << c.score;
        EXPECT_EQ(highScoresChanged, c.slot >= 0) << c.score;
        if (c.slot < 0) continue;
        EXPECT_STREQ(highScores[c.slot].name, "---");
        EXPECT_EQ(highScores[c.slot].score, c.score);
        // Everything below moved down one place; 1000 dropped out.
        EXPECT_EQ(highScores[9].score, c.slot == 9 ? c.score : 2500) << c.score;
        for (int i = 1; i < kHighScoreCount; ++i) EXPECT_GE(highScores[i - 1].score, highScores[i].score);
    }
}

TEST(HighScores, NameEntryTakesCapitalLettersUntilThreeOrEnter) {
    struct Case {
        std::vector<uint32_t> keys;
        const char* name;
        bool open;  // still being entered afterwards
    };
    const Case cases[] = {
        {{'A', 'B', 'C'}, "ABC", false},
        {{'A', kEnter}, "A", false},
        {{kEnter}, "---", false},  // nothing typed keeps the placeholder, never a blank name
        {{'A', '1', kSpace, 'B'}, "AB-", true},  // digits and space do not count
        {{'X', 'Y', 'Z', 'Q'}, "XYZ", false},    // a fourth letter goes nowhere
    };
    for (const Case& c : cases) {
        Reset();
        InsertHighScore(30000);
        for (uint32_t key : c.keys) EnterNameKey(key);
        EXPECT_EQ(entrySlot >= 0, c.open);
        EXPECT_STREQ(highScores[0].name, c.name);
    }
}

TEST(HighScores, TheCycleShowsAfterTenSecondsForTwentyOrThirtyAndHidesForTwoMinutes) {
    for (bool naming : {false, true}) {
        Reset();
        if (naming) InsertHighScore(30000);
        ResetHighScoreCycle();
        float shownFor = 0, hiddenFor = 0, firstShown = -1, t = 0;
        const float step = 0.05f;
        for (; t < 148; t += step) {  // shown at 10, hidden at 30 or 40, until 150 or 160
            UpdateHighScoreCycle(step);
            if (showTable && firstShown < 0) firstShown = t;
            (showTable ? shownFor : hiddenFor) += step;
        }
        EXPECT_NEAR(firstShown, 10, 0.1f);
        EXPECT_NEAR(shownFor, naming ? 30 : 20, 0.2f);
        // Hiding closes the entry with what was typed: nothing, so the
        // placeholder stays.
        EXPECT_EQ(entrySlot, -1);
        if (naming) {
            EXPECT_STREQ(highScores[0].name, "---");
        }
        EXPECT_EQ(tableAlpha, 0.0f);
    }
}

TEST(HighScores, DamagedFilesGiveASoundTable) {
    const char kip[4] = {'K', 'I', 'P', 0}, ann[4] = {'A', 'N', 'N', 0};
    const char noNul[4] = {'A', 'B', 'C', 'D'}, control[4] = {'A', '\n', 0, 0};
    struct Case {
        const char* what;
        std::vector<std::vector<uint8_t>> records;
        size_t extraBytes;
        int32_t first, fifth, last;
        const char* firstName;
    };
    const Case cases[] = {
        {"empty", {}, 0, 25000, 12500, 1000, "KIP"},
        {"five records", {Record(ann, 900), Record(ann, 800), Record(ann, 700), Record(ann, 600), Record(ann, 500)},
         0, 10000, 1000, 500, "KIP"},
        {"a best score", {Record(ann, 99999)}, 0, 99999, 12500, 1000, "ANN"},
        {"no NUL in the name", {Record(noNul, 99999)}, 0, 25000, 12500, 1000, "KIP"},
        {"an undrawable name", {Record(control, 99999)}, 0, 25000, 12500, 1000, "KIP"},
        {"a negative score", {Record(ann, -5)}, 0, 25000, 12500, 1000, "KIP"},
        {"half a record", {Record(ann, 99999)}, 5, 99999, 12500, 1000, "ANN"},
        {"unsorted", {Record(kip, 10), Record(ann, 50000)}, 0, 50000, 10000, 10, "ANN"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        for (const auto& r : c.records) bytes.insert(bytes.end(), r.begin(), r.end());
        bytes.insert(bytes.end(), c.extraBytes, 0x41);
        HighScoreEntry table[kHighScoreCount];
        ReadHighScoreRecords(bytes.data(), bytes.size(), table);
        EXPECT_EQ(table[0].score, c.first) << c.what;
        EXPECT_EQ(table[4].score, c.fifth) << c.what;
        EXPECT_EQ(table[9].score, c.last) << c.what;
        EXPECT_STREQ(table[0].name, c.firstName) << c.what;
        for (int i = 0; i < kHighScoreCount; ++i) {
            EXPECT_LT(std::strlen(table[i].name), 4u) << c.what;
            EXPECT_GE(table[i].score, 0) << c.what;
            if (i > 0) {
                EXPECT_GE(table[i - 1].score, table[i].score) << c.what;
            }
        }
    }
}

class HighScoreFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path() / "scuffler-high-scores-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern + "/";
        fs::create_directories(folder + "data");
        std::snprintf(settings.dataPath, sizeof settings.dataPath, "%sdata/", folder.c_str());
        unsetenv("XDG_DATA_HOME");
        Reset();
        LoadHighScores();  // a fresh run: nothing added yet
    }
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        fs::remove_all(folder);
    }
    // A folder below this one whose path is `length` characters long,
    // separator included.
    std::string FolderOfLength(size_t length) {
        std::string path = folder;
        while (path.size() < length) {
            size_t step = std::min<size_t>(60, length - path.size());
            path += std::string(step - 1, 'd') + "/";
        }
        fs::create_directories(path);
        return path;
    }
    std::string folder;
};

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(HighScoreFile, RoundTripsThroughTheDataFolderAndFallsBackWhenItIsReadOnly) {
    InsertHighScore(30000);
    for (uint32_t key : {'R', 'O', 'B'}) EnterNameKey(key);
    ASSERT_TRUE(SaveHighScores());
    struct stat st;
    ASSERT_EQ(stat((folder + "data/hiscore.s3d").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, kHighScoreFileBytes);
    Reset();
    LoadHighScores();
    EXPECT_STREQ(highScores[0].name, "ROB");
    EXPECT_EQ(highScores[0].score, 30000);
    EXPECT_EQ(highScores[9].score, 2500);

    // A data folder the program cannot write to (here a path through a
    // plain file, which not even root can write below) sends the file to
    // the user's data folder.
    std::FILE* blocker = std::fopen((folder + "plain").c_str(), "w");
    ASSERT_NE(blocker, nullptr);
    std::fclose(blocker);
    std::snprintf(settings.dataPath, sizeof settings.dataPath, "%splain/", folder.c_str());
    setenv("XDG_DATA_HOME", (folder + "user").c_str(), 1);
    char path[kMaxPath];
    ASSERT_TRUE(HighScoreFilePath(path, sizeof path));
    EXPECT_EQ(std::string(path), folder + "user/scuffler/hiscore.s3d");
    InsertHighScore(40000);
    EnterNameKey(kEnter);
    EXPECT_TRUE(SaveHighScores());
    Reset();
    LoadHighScores();
    EXPECT_STREQ(highScores[0].name, "---");  // nothing typed: the placeholder
    EXPECT_EQ(highScores[0].score, 40000);
    unsetenv("XDG_DATA_HOME");
}

TEST_F(HighScoreFile, AMissingOrForeignFileLeavesTheBuiltInTable) {
    LoadHighScores();  // no file at all
    EXPECT_EQ(highScores[0].score, 25000);
    ASSERT_EQ(mkdir((folder + "data/hiscore.s3d").c_str(), 0755), 0);  // a folder in its place
    LoadHighScores();
    EXPECT_EQ(highScores[0].score, 25000);
    EXPECT_FALSE(SaveHighScores());  // reported, and the folder is left alone
    struct stat st;
    ASSERT_EQ(stat((folder + "data/hiscore.s3d").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// A path too long for its buffer is refused, not cut short: the cut path
// names some other file, which must be neither read as the table nor
// replaced by it.
TEST_F(HighScoreFile, APathThatDoesNotFitIsRefusedAndTheFileItsCutNamesStaysUntouched) {
    struct Case {
        const char* what;
        bool dataFolderWritable;
        size_t folderLength;  // of the folder the file would go in
    } cases[] = {
        {"read-only data folder, long user data folder", false, 255},
        {"writable data folder of 252 characters", true, 252},
    };
    const std::string planted = "a user's own file, not high scores\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string target;
        if (c.dataFolderWritable) {
            target = FolderOfLength(c.folderLength);
            std::snprintf(settings.dataPath, sizeof settings.dataPath, "%s", target.c_str());
        } else {
            std::ofstream(folder + "plain") << "";
            std::snprintf(settings.dataPath, sizeof settings.dataPath, "%splain/", folder.c_str());
            target = FolderOfLength(c.folderLength - std::strlen("scuffler/"));
            setenv("XDG_DATA_HOME", target.c_str(), 1);
            target += "scuffler/";
            fs::create_directories(target);
        }
        const std::string full = target + kHighScoreFileName;
        ASSERT_GT(full.size(), size_t(kMaxPath - 1));
        const std::string cut = full.substr(0, kMaxPath - 1);
        std::ofstream(cut) << planted;

        char path[kMaxPath];
        EXPECT_FALSE(HighScoreFilePath(path, sizeof path));
        Reset();
        LoadHighScores();
        EXPECT_EQ(highScores[0].score, 25000) << "read the table from " << cut;
        InsertHighScore(30000);
        EXPECT_FALSE(SaveHighScores());
        EXPECT_EQ(Contents(cut), planted);
        EXPECT_FALSE(fs::exists(full));
        unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
