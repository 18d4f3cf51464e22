// The settings store and its file format.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/settings_file.h"

namespace {

const char* kProduct = "PlatformTest";

// A literal with its inner NULs kept.
template <size_t N>
std::string Raw(const char (&text)[N]) {
    return std::string(text, N - 1);
}

std::string SettingsFile() {
    char path[kMaxPath];
    PlatformSettingsPath(kProduct, path, sizeof path);
    return path;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = std::string(::testing::TempDir()) + "settings-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        configHome = name.data();
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    }
    void TearDown() override { PlatformSettingsClose(); }

    std::string ReadString(const char* name) {
        char buffer[300];
        size_t length = 0;
        if (!PlatformSettingsReadString(name, buffer, sizeof buffer, &length)) return "<missing>";
        return std::string(buffer, length);
    }
    std::string configHome;
};

TEST_F(SettingsStoreTest, PathFollowsXdgAndProduct) {
    EXPECT_EQ(SettingsFile(), configHome + "/Quernwick/PlatformTest.reg");
    char path[kMaxPath];
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/tester", 1);
    PlatformSettingsPath("Scuffler3D", path, sizeof path);
    EXPECT_STREQ(path, "/home/tester/.config/Quernwick/Scuffler3D.reg");
}

TEST_F(SettingsStoreTest, MissingFileFailsToOpenForReading) {
    EXPECT_FALSE(PlatformSettingsOpenRead(kProduct));
    uint32_t value = 7;
    EXPECT_FALSE(PlatformSettingsReadDword("Fullscreen", &value));
    EXPECT_EQ(value, 7u);
}

TEST_F(SettingsStoreTest, WrittenValuesRoundTripAndOthersAreKept) {
    ASSERT_TRUE(PlatformSettingsOpenWrite(kProduct));  // creates the folders
    const char musicPath[] = "/home/a/music \"mix\"\\\n\t\x01\xc3\xa9/";
    EXPECT_TRUE(PlatformSettingsWriteString("Music Path", musicPath));
    EXPECT_TRUE(PlatformSettingsWriteDword("Fullscreen", 1));
    EXPECT_TRUE(PlatformSettingsWriteDword("VideoMode", 0xFFFFFFFFu));
    EXPECT_TRUE(PlatformSettingsWriteString("Empty", ""));
    ASSERT_TRUE(PlatformSettingsClose());

    // A second writer changes one value and adds one; the rest stay.
    ASSERT_TRUE(PlatformSettingsOpenWrite(kProduct));
    EXPECT_TRUE(PlatformSettingsWriteDword("fullscreen", 0));  // names ignore case, like the registry's
    EXPECT_TRUE(PlatformSettingsWriteDword("SS Gore", 1));
    ASSERT_TRUE(PlatformSettingsClose());

    ASSERT_TRUE(PlatformSettingsOpenRead(kProduct));
    EXPECT_EQ(ReadString("Music Path"), std::string(musicPath, sizeof musicPath));
    EXPECT_EQ(ReadString("Empty"), std::string(1, '\0'));
    uint32_t value = 0;
    EXPECT_TRUE(PlatformSettingsReadDword("Fullscreen", &value));
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(PlatformSettingsReadDword("VideoMode", &value));
    EXPECT_EQ(value, 0xFFFFFFFFu);
    EXPECT_TRUE(PlatformSettingsReadDword("SS Gore", &value));
    EXPECT_EQ(value, 1u);
    // Types do not mix, and a reader cannot write.
    EXPECT_FALSE(PlatformSettingsReadDword("Music Path", &value));
    EXPECT_EQ(ReadString("Fullscreen"), "<missing>");
    EXPECT_FALSE(PlatformSettingsWriteDword("Sound", 1));
    EXPECT_TRUE(PlatformSettingsClose());

    // The file is text a person can read.
    std::string text = ReadFile(SettingsFile());
    EXPECT_NE(text.find("\"Fullscreen\"=dword:00000000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"SS Gore\"=dword:00000001\n"), std::string::npos) << text;
}

TEST_F(SettingsStoreTest, StringMustFitTheBuffer) {
    ASSERT_TRUE(PlatformSettingsOpenWrite(kProduct));
    std::string path(258, 'p');
    PlatformSettingsWriteString("Fits", path.c_str());             // 259 bytes with its NUL
    PlatformSettingsWriteString("Too Long", (path + "q").c_str());  // 260
    char buffer[259];
    size_t length = 0;
    EXPECT_TRUE(PlatformSettingsReadString("Fits", buffer, sizeof buffer, &length));
    EXPECT_EQ(length, 259u);
    EXPECT_FALSE(PlatformSettingsReadString("Too Long", buffer, sizeof buffer, &length));
}

// Each file holds one good value among hostile lines; the good one must
// still read, and every hostile one must read as missing.
TEST_F(SettingsStoreTest, HostileFilesReadAsMissingValues) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"garbage", "hello world\n=\n\"\"=dword:1\n\"Bad\"\n\"Bad\"=\n\"Bad\"=dword:\n\"Bad\"=dword:xyz\n"},
        {"unterminated quote", "\"Bad\"=\"/home/a\n\"Bad2=\"x\"\n"},
        {"bad escapes", "\"Bad\"=\"a\\q\"\n\"Bad2\"=\"\\x4\"\n\"Bad3\"=\"tail\\\"\n"},
        {"huge numbers", "\"Bad\"=dword:100000000\n\"Bad2\"=dword:ffffffffffffffff\n\"Bad3\"=dword:-1\n"},
        {"trailing junk", "\"Bad\"=dword:00000001x\n\"Bad2\"=\"a\"b\n"},
        {"overlong string", "\"Bad\"=\"" + std::string(kMaxSettingBytes + 10, 'x') + "\"\n"},
        {"overlong name", "\"" + std::string(kMaxSettingNameBytes + 1, 'n') + "\"=dword:1\n"},
        {"raw NUL bytes", Raw("\"Bad\"=\"a\0b\"\n\"Ba\0d2\"=dword:1\n")},
        {"binary junk", Raw("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe\x80\n")},
        {"no final newline", "\"Bad\"=\"x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(mkdir((configHome + "/Quernwick").c_str(), 0700) == 0 || errno == EEXIST, true);
        WriteFile(SettingsFile(), "\"Good\"=dword:0000002a\n" + c.text);
        ASSERT_TRUE(PlatformSettingsOpenRead(kProduct));
        uint32_t value = 0;
        EXPECT_TRUE(PlatformSettingsReadDword("Good", &value));
        EXPECT_EQ(value, 42u);
        for (const char* bad : {"Bad", "Bad2", "Bad3", ""}) {
            EXPECT_FALSE(PlatformSettingsReadDword(bad, &value)) << bad;
            EXPECT_EQ(ReadString(bad), "<missing>") << bad;
        }
        PlatformSettingsClose();
    }
}

TEST_F(SettingsStoreTest, CrlfCommentsAndBytesWithoutNul) {
    mkdir((configHome + "/Quernwick").c_str(), 0700);
    WriteFile(SettingsFile(),
              "; written on another machine\r\n"
              "\r\n"
              "  \"Music Path\"=\"C:\\\\Music\\\\\"  \r\n"
              "\"Old Path\"=bytes:\"/srv/music/\"\r\n"
              "\"Sound\"=dword:1\r\n"
              "\"Sound\"=dword:0\r\n");
    ASSERT_TRUE(PlatformSettingsOpenRead(kProduct));
    EXPECT_EQ(ReadString("Music Path"), std::string("C:\\Music\\", 10));
    EXPECT_EQ(ReadString("Old Path"), "/srv/music/");  // no NUL: exactly the bytes stored
    uint32_t value = 9;
    EXPECT_TRUE(PlatformSettingsReadDword("Sound", &value));
    EXPECT_EQ(value, 0u);  // the later line wins
    PlatformSettingsClose();

    // Rewriting keeps a NUL-less value NUL-less.
    ASSERT_TRUE(PlatformSettingsOpenWrite(kProduct));
    ASSERT_TRUE(PlatformSettingsClose());
    ASSERT_TRUE(PlatformSettingsOpenRead(kProduct));
    EXPECT_EQ(ReadString("Old Path"), "/srv/music/");
}

TEST_F(SettingsStoreTest, UnreadableFileIsNeverReplaced) {
    mkdir((configHome + "/Quernwick").c_str(), 0700);
    mkdir(SettingsFile().c_str(), 0700);  // something that is not a file sits in the way
    EXPECT_FALSE(PlatformSettingsOpenRead(kProduct));
    EXPECT_FALSE(PlatformSettingsOpenWrite(kProduct));
}

// A save that cannot complete reports false and leaves the old file as it was.
TEST_F(SettingsStoreTest, FailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(PlatformSettingsOpenWrite(kProduct));
    PlatformSettingsWriteDword("Gore", 1);
    ASSERT_TRUE(PlatformSettingsClose());
    const std::string before = ReadFile(SettingsFile());
    const std::string temp = SettingsFile() + ".tmp";

    struct Case {
        const char* what;
        void (*arrange)(const std::string& temp);
        void (*undo)(const std::string& temp);
    } cases[] = {
        // Tests run as root, so permission bits would not stop the write: a
        // folder where the temporary file must go does.
        {"temporary file cannot be made",
         [](const std::string& t) {
             mkdir(t.c_str(), 0700);
             std::ofstream(t + "/keep") << "x";
         },
         [](const std::string& t) {
             std::remove((t + "/keep").c_str());
             rmdir(t.c_str());
         }},
        // The disk fills up half way through the temporary file.
        {"write fails part way",
         [](const std::string&) {
             signal(SIGXFSZ, SIG_IGN);
             rlimit limit = {16, RLIM_INFINITY};
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         [](const std::string&) {
             rlimit limit = {RLIM_INFINITY, RLIM_INFINITY};
             setrlimit(RLIMIT_FSIZE, &limit);
             signal(SIGXFSZ, SIG_DFL);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(PlatformSettingsOpenWrite(kProduct));
        PlatformSettingsWriteDword("Gore", 0);
        PlatformSettingsWriteString("Music Path", std::string(200, 'm').c_str());
        c.arrange(temp);
        EXPECT_FALSE(PlatformSettingsClose());
        c.undo(temp);
        EXPECT_EQ(ReadFile(SettingsFile()), before);
        struct stat st;
        EXPECT_NE(stat(temp.c_str(), &st), 0);  // no stale temporary file left behind
    }
}

TEST(SettingsFile, FormatThenParseGivesTheSameTable) {
    SettingsTable table;
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte.push_back(char(b));
    SettingValue v;
    v.name = "All Bytes \"quoted\" \\ \x01";
    v.bytes = everyByte;  // ends in 0xFF: stored without a NUL
    StoreSetting(&table, v);
    v.name = "With Nul";
    v.bytes = std::string("a\0b", 3) + '\0';
    StoreSetting(&table, v);
    v.name = "Number";
    v.bytes.clear();
    v.type = SettingDword;
    v.number = 0x80000001u;
    StoreSetting(&table, v);

    std::string text = FormatSettingsText(table);
    SettingsTable back;
    ParseSettingsText(text.data(), text.size(), &back);
    ASSERT_EQ(back.values.size(), table.values.size()) << text;
    for (size_t i = 0; i < table.values.size(); ++i) {
        EXPECT_EQ(back.values[i].name, table.values[i].name);
        EXPECT_EQ(back.values[i].type, table.values[i].type);
        EXPECT_EQ(back.values[i].bytes, table.values[i].bytes);
        EXPECT_EQ(back.values[i].number, table.values[i].number);
    }
    // One value per line, whatever bytes they hold.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
}

}  // namespace
