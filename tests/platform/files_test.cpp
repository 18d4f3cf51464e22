// Folder search, standard folders and time.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

std::string MakeTempFolder() {
    std::string pattern = std::string(::testing::TempDir()) + "platform-files-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    EXPECT_NE(mkdtemp(name.data()), nullptr);
    return std::string(name.data()) + "/";
}

void Touch(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
}

std::vector<std::string> Find(const std::string& folder, const char* pattern) {
    char names[16][kMaxPath];
    int count = PlatformFindFiles(folder.c_str(), pattern, names, 16);
    std::vector<std::string> out;
    for (int i = 0; i < count && i < 16; ++i) out.push_back(names[i]);
    return out;
}

TEST(FindFiles, MatchesPatternsCaseInsensitivelyInByteOrder) {
    std::string folder = MakeTempFolder();
    for (const char* name : {"b.pk0", "A.pk0", "a2.PK0", "_c.pk0", "Zed.pk1", "song.mp3", "song.mp3.bak", "x.pk0x"})
        Touch(folder + name);
    mkdir((folder + "folder.pk0").c_str(), 0700);  // folders never match

    struct Case {
        const char* pattern;
        std::vector<std::string> expected;
    } cases[] = {
        {"*.pk0", {"A.pk0", "_c.pk0", "a2.PK0", "b.pk0"}},  // byte-wise: upper case, '_', lower case
        {"*.PK?", {"A.pk0", "Zed.pk1", "_c.pk0", "a2.PK0", "b.pk0"}},
        {"?.pk0", {"A.pk0", "b.pk0"}},
        {"*.mp3", {"song.mp3"}},
        {"*mp3*", {"song.mp3", "song.mp3.bak"}},
        {"*", {"A.pk0", "Zed.pk1", "_c.pk0", "a2.PK0", "b.pk0", "song.mp3", "song.mp3.bak", "x.pk0x"}},
        {"*.pk4", {}},
        {"zed.pk1", {"Zed.pk1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Find(folder, c.pattern), c.expected);
    }
}

TEST(FindFiles, CountsEveryMatchButWritesOnlyWhatFits) {
    std::string folder = MakeTempFolder();
    for (const char* name : {"c.wav", "a.wav", "b.wav"}) Touch(folder + name);
    char names[2][kMaxPath];
    EXPECT_EQ(PlatformFindFiles(folder.c_str(), "*.wav", names, 2), 3);
    EXPECT_STREQ(names[0], "a.wav");
    EXPECT_STREQ(names[1], "b.wav");
    EXPECT_EQ(PlatformFindFiles(folder.c_str(), "*.wav", nullptr, 0), 3);
    // Without a trailing separator too.
    std::string noSlash = folder.substr(0, folder.size() - 1);
    EXPECT_EQ(PlatformFindFiles(noSlash.c_str(), "*.wav", names, 2), 3);
    EXPECT_EQ(PlatformFindFiles((folder + "missing/").c_str(), "*", names, 2), 0);
}

TEST(Folders, StandardFoldersEndInSeparator) {
    char path[kMaxPath];
    void (*getters[])(char*, size_t) = {PlatformCurrentDirectory, PlatformDefaultDataFolder, PlatformDefaultMusicFolder,
                                        PlatformDefaultInstallFolder, PlatformExecutableFolder,
                                        PlatformUserDataFolder};
    for (auto get : getters) {
        get(path, sizeof path);
        std::string p = path;
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(p.back(), '/') << p;
        EXPECT_EQ(p.front(), '/') << p;
    }
    EXPECT_EQ(PlatformPathSeparator(), '/');
}

// The music folder follows the desktop's user-dirs.dirs the way
// xdg-user-dir reads it, and is ~/Music/ when the desktop names none.
TEST(Folders, MusicFolderFollowsTheDesktop) {
    namespace fs = std::filesystem;
    const std::string home = fs::temp_directory_path() / ("scuffler-home-" + std::to_string(getpid()));
    fs::create_directories(home + "/.config");
    std::string savedHome = getenv("HOME") != nullptr ? getenv("HOME") : "";
    std::string savedConfig = getenv("XDG_CONFIG_HOME") != nullptr ? getenv("XDG_CONFIG_HOME") : "";
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    struct Case {
        const char* userDirs;  // null: no user-dirs.dirs at all
        std::string expected;
    } cases[] = {
        {nullptr, home + "/Music/"},
        {"# made by xdg-user-dirs-update\nXDG_MUSIC_DIR=\"$HOME/Tunes\"\n", home + "/Tunes/"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_MUSIC_DIR=\"/srv/music\"\n", "/srv/music/"},
        {"XDG_MUSIC_DIR=\"$HOME/\"\n", home + "/Music/"},  // turned off: the home folder itself
        {"XDG_MUSIC_DIR=\"relative/music\"\n", home + "/Music/"},
    };
    for (const Case& c : cases) {
        fs::remove(home + "/.config/user-dirs.dirs");
        if (c.userDirs != nullptr) std::ofstream(home + "/.config/user-dirs.dirs") << c.userDirs;
        char music[kMaxPath];
        PlatformDefaultMusicFolder(music, sizeof music);
        EXPECT_EQ(std::string(music), c.expected) << (c.userDirs ? c.userDirs : "(no file)");
    }
    setenv("HOME", savedHome.c_str(), 1);
    if (!savedConfig.empty()) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    fs::remove_all(home);
}

TEST(Folders, ExecutableFolderAndDataFolderBesideIt) {
    char exe[kMaxPath];
    PlatformExecutableFolder(exe, sizeof exe);
    EXPECT_EQ(std::string(exe), std::string(SCUFFLER_BUILD_DIR) + "/tests/");
    // Tests live one below the build folder, whose gamedata/ is not beside
    // them: the installed location is the answer.
    char data[kMaxPath];
    PlatformDefaultDataFolder(data, sizeof data);
    EXPECT_EQ(std::string(data), std::string(SCUFFLER_BUILD_DIR) + "/lib/scuffler/");
}

TEST(Folders, UserDataFolderFollowsXdg) {
    char path[kMaxPath];
    setenv("XDG_DATA_HOME", "/srv/data", 1);
    PlatformUserDataFolder(path, sizeof path);
    EXPECT_STREQ(path, "/srv/data/scuffler/");
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/tester", 1);
    PlatformUserDataFolder(path, sizeof path);
    EXPECT_STREQ(path, "/home/tester/.local/share/scuffler/");
    unsetenv("XDG_DATA_HOME");
    PlatformUserDataFolder(path, sizeof path);
    EXPECT_STREQ(path, "/home/tester/.local/share/scuffler/");
    // One that does not fit is refused whole, never cut to a shorter one.
    const std::string tooLong = "/srv/" + std::string(kMaxPath - 14, 'x');
    setenv("XDG_DATA_HOME", tooLong.c_str(), 1);
    PlatformUserDataFolder(path, sizeof path);
    EXPECT_STREQ(path, "");
    unsetenv("XDG_DATA_HOME");
}

TEST(Folders, WritableTestMakesNoFileAndRefusesWhatCannotHoldOne) {
    std::string folder = MakeTempFolder();
    EXPECT_TRUE(PlatformIsFolderWritable(folder.c_str()));
    EXPECT_TRUE(Find(folder, "*").empty());  // the probe file is gone
    EXPECT_FALSE(PlatformIsFolderWritable((folder + "missing/").c_str()));
    EXPECT_FALSE(PlatformIsFolderWritable("/proc/"));  // even root cannot make files here
    Touch(folder + "plain");
    EXPECT_FALSE(PlatformIsFolderWritable((folder + "plain").c_str()));
}

// Where high scores may go: a folder of the user's own, never the system's
// tree, not even for root, who may write there.
TEST(Folders, UsersOwnFolderExcludesTheSystemsAndOthers) {
    std::string own = MakeTempFolder();
    EXPECT_TRUE(PlatformIsUsersOwnFolder(own.c_str()));
    EXPECT_FALSE(PlatformIsUsersOwnFolder((own + "missing/").c_str()));
    EXPECT_FALSE(PlatformIsUsersOwnFolder("/usr/lib/"));
    EXPECT_FALSE(PlatformIsUsersOwnFolder("/proc/"));
    if (geteuid() == 0) {
        std::string others = MakeTempFolder();
        ASSERT_EQ(chown(others.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(PlatformIsUsersOwnFolder(others.c_str())) << "root may write there, but it is not root's";
    }
}

TEST(Time, CounterAndTicksAdvanceWithSleep) {
    uint64_t start = PlatformCounter();
    uint32_t startTicks = PlatformTickCount();
    PlatformSleep(0.02);
    double elapsed = double(PlatformCounter() - start) / double(PlatformCounterFrequency());
    EXPECT_GE(elapsed, 0.02);
    EXPECT_GE(PlatformTickCount() - startTicks, 19u);
}

TEST(Threads, PriorityFollowsNiceValues) {
    struct Case {
        int priority;
        int nice;
    } cases[] = {{PriorityLowest, 19}, {PriorityBelowNormal, 10}, {PriorityNormal, 0}};
    for (const Case& c : cases) {
        PlatformSetThreadPriority(c.priority);
        errno = 0;
        EXPECT_EQ(nice(0), c.nice) << c.priority;
    }
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Appends "+" to whatever the file holds now.
size_t AppendPlus(const uint8_t* current, size_t length, uint8_t* out, size_t capacity, void* context) {
    if (context != nullptr) raise(SIGHUP);  // in the middle of the save
    std::memcpy(out, current, length);
    out[length] = '+';
    return length + 1 < capacity ? length + 1 : capacity;
}

// A save cut off earlier (the power failing, SIGKILL) leaves its temporary
// file; the next save of the same file removes it, and nothing else.
TEST(MergeFile, MergesWhatTheFileHoldsNowAndRemovesStaleTemporaryFiles) {
    std::string folder = MakeTempFolder();
    const std::string target = folder + "scores.bin";
    std::ofstream(target) << "old";
    const char* stale[] = {"scores.bin.Ab3dE9", "scores.bin.XXXXXX"};
    const char* kept[] = {"scores.bin.bak", "scores.bin.Ab3dE9x", "other.bin.Ab3dE9", "scores.bin.Ab-dE9"};
    for (const char* name : stale) Touch(folder + name);
    for (const char* name : kept) Touch(folder + name);
    ASSERT_TRUE(PlatformMergeFileLocked(target.c_str(), 64, AppendPlus, nullptr));
    EXPECT_EQ(Contents(target), "old+");
    for (const char* name : stale) EXPECT_FALSE(std::filesystem::exists(folder + name)) << name;
    for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(folder + name)) << name;
    // A missing file merges from nothing, in folders made for it.
    ASSERT_TRUE(PlatformMergeFileLocked((folder + "new/scores.bin").c_str(), 64, AppendPlus, nullptr));
    EXPECT_EQ(Contents(folder + "new/scores.bin"), "+");
}

// SIGHUP arriving while the file is being replaced ends the program only
// once the new file is whole, and leaves no temporary file behind.
TEST(MergeFile, AHangUpInTheMiddleOfASaveWaitsUntilTheFileIsWhole) {
    std::string folder = MakeTempFolder();  // the child is a fork: the same folder
    const std::string target = folder + "scores.bin";
    std::ofstream(target) << "old";
    int marker = 1;
    EXPECT_EXIT(
        {
            signal(SIGHUP, SIG_DFL);
            PlatformMergeFileLocked(target.c_str(), 64, AppendPlus, &marker);
            std::_Exit(3);  // not reached: the blocked signal ends the program here
        },
        ::testing::KilledBySignal(SIGHUP), "");
    EXPECT_EQ(Contents(target), "old+");
    EXPECT_EQ(Find(folder, "*"), std::vector<std::string>{"scores.bin"});
}

}  // namespace
