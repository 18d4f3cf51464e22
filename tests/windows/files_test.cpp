// Files and folders on Windows: the pack search, the folders the program
// keeps its files in, and the atomic replace.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "frontend/high_scores.h"
#include "platform/platform.h"

namespace {

// A folder of this test's own, removed with everything in it.
class Folder : public ::testing::Test {
  protected:
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        path = std::string(temp) + "scuffler-files-" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(path.c_str(), nullptr);
    }
    void TearDown() override {
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((path + "*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do DeleteFileA((path + data.cFileName).c_str());
            while (FindNextFileA(find, &data));
            FindClose(find);
        }
        RemoveDirectoryA(path.c_str());
    }
    void Touch(const std::string& name) const { std::ofstream(path + name) << "x"; }

    std::string path;
};

}  // namespace

TEST_F(Folder, PackSearchMatchesWholeExtensionsInByteOrder) {
    for (const char* name : {"b.pk0", "C.PK0", "a.pk0", "notes.pk0old", "c.pk1", "d.pk0.bak"}) Touch(name);
    CreateDirectoryA((path + "folder.pk0").c_str(), nullptr);
    char names[8][kMaxPath];
    int count = PlatformFindFiles(path.c_str(), "*.pk0", names, 8);
    RemoveDirectoryA((path + "folder.pk0").c_str());
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(names[0], "C.PK0") << "byte order: capitals first";
    EXPECT_STREQ(names[1], "a.pk0");
    EXPECT_STREQ(names[2], "b.pk0");
    EXPECT_EQ(PlatformFindFiles((path + "missing").c_str(), "*.pk0", names, 8), 0);
}

TEST_F(Folder, ReplacingAFileLeavesNoTemporaryFileBehind) {
    std::string file = path + "sub\\hiscore.s3d";
    const uint8_t first[] = {1, 2, 3}, second[] = {4, 5};
    ASSERT_TRUE(PlatformWriteFileAtomically(file.c_str(), first, sizeof first));
    ASSERT_TRUE(PlatformWriteFileAtomically(file.c_str(), second, sizeof second));
    uint8_t read[8];
    size_t length = 0;
    ASSERT_TRUE(PlatformReadFile(file.c_str(), read, sizeof read, &length));
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(read[0], 4);
    char names[4][kMaxPath];
    EXPECT_EQ(PlatformFindFiles((path + "sub").c_str(), "*", names, 4), 1) << names[0];
    DeleteFileA(file.c_str());
    RemoveDirectoryA((path + "sub").c_str());
    EXPECT_FALSE(PlatformReadFile(path.c_str(), read, sizeof read, &length)) << "a folder is no file";
}

TEST(WindowsFolders, DataBesideTheProgramAndUserFilesUnderAppData) {
    char program[kMaxPath], data[kMaxPath], user[kMaxPath];
    PlatformExecutableFolder(program, sizeof program);
    PlatformDefaultDataFolder(data, sizeof data);
    PlatformUserDataFolder(user, sizeof user);
    EXPECT_EQ(std::string(data), std::string(program) + "gamedata\\");
    char appData[MAX_PATH];
    ASSERT_GT(GetEnvironmentVariableA("APPDATA", appData, sizeof appData), 0u);
    EXPECT_EQ(std::string(user), std::string(appData) + "\\Quernwick\\Scuffler\\");
    char tiny[8];
    PlatformUserDataFolder(tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "") << "a folder that does not fit is not cut short";
}

// The high scores stay beside the data of a copy in a folder of the user's
// own; an installed copy under Program Files, or one whose folder takes no
// new files, keeps them under %APPDATA%. Z: is the build machine's root
// under Wine, and its /proc takes no new file even from root, who may
// write everywhere else.
TEST_F(Folder, HighScoresLeaveAFolderThatIsNotTheUsersOwnForAppData) {
    char appData[MAX_PATH], programFiles[MAX_PATH];
    ASSERT_GT(GetEnvironmentVariableA("APPDATA", appData, sizeof appData), 0u);
    ASSERT_GT(GetEnvironmentVariableA("ProgramFiles", programFiles, sizeof programFiles), 0u);
    const std::string user = std::string(appData) + "\\Quernwick\\Scuffler\\hiscore.s3d";
    struct Case {
        std::string dataFolder, scores;
    } cases[] = {
        {path, path + "hiscore.s3d"},
        {std::string(programFiles) + "\\", user},
        {"Z:\\proc\\", user},
    };
    for (const Case& c : cases) {
        settings = Settings();
        std::snprintf(settings.dataPath, sizeof settings.dataPath, "%s", c.dataFolder.c_str());
        char scores[kMaxPath];
        ASSERT_TRUE(HighScoreFilePath(scores, sizeof scores)) << c.dataFolder;
        EXPECT_EQ(std::string(scores), c.scores) << c.dataFolder;
    }
    settings = Settings();
}
