// The settings store and its file format.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/settings_file.h"

namespace {

// Drives the settings store through real files in a throwaway config folder, and its text format
// through in-memory tables. The store calls take no handle: a process opens the store for reading
// or writing, works on the values, then closes it. For a writer the close is the step that saves,
// so its result tells whether the file was replaced. Many tests therefore compare the file and its
// folder before and after a close, also looking for leftover temporary files. Saves that might
// block or must compete run in forked children, which report through their exit status.
const char* kProduct = "PlatformTest";

// A literal with its inner NULs kept.
template <size_t N>
std::string Raw(const char (&text)[N]) {
    // N counts the literal's closing NUL, so N - 1 drops just that one. Building from a plain
    // const char* would stop at the first inner NUL.
    return std::string(text, N - 1);
}

// Asks for the path on each call, so the answer follows what XDG_CONFIG_HOME and HOME hold at that
// moment.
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

// directory_iterator gives no fixed order, so the names are sorted to make them comparable with a
// list.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Goes round the store, so a test can plant text that the store itself would not write.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Gives each test an empty config folder, so none of them sees the user's real settings or a file
// from another test.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name into its argument, so it gets a writable, NUL-terminated
        // copy of the pattern.
        std::string pattern = std::string(::testing::TempDir()) + "settings-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        configHome = name.data();
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        const char* home = getenv("HOME");
        savedHome = home != nullptr ? home : "/root";
    }
    void TearDown() override {
        // Some tests end with the store open, and a failed ASSERT skips a test's own close; the
        // next test must not inherit that.
        PlatformSettingsClose();
        setenv("HOME", savedHome.c_str(), 1);
    }

    // Returns exactly the stored bytes, with the closing NUL if the value has one. A value longer
    // than the 300-byte buffer also comes back as <missing>.
    std::string ReadString(const char* name) {
        char buffer[300];
        size_t length = 0;
        if (!PlatformSettingsReadString(name, buffer, sizeof buffer, &length)) return "<missing>";
        return std::string(buffer, length);
    }
    std::string configHome;
    std::string savedHome;
};

// The folder is the user's own, whatever the environment lacks; never a
// shared one where another user could plant a "Data Path".
TEST_F(SettingsStoreTest, PathFollowsXdgHomeOrThePasswordDatabase) {
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    // getpwuid's result may be overwritten by a later call, so the home folder is copied out
    // before the store is asked for a path.
    const std::string fromDatabase = std::string(user->pw_dir) + "/.config/Quernwick/Scuffler3D.reg";
    // An empty variable counts the same as an unset one, and a relative XDG_CONFIG_HOME is passed
    // over in favour of HOME.
    struct Case {
        const char* configHome;  // null: unset
        const char* home;
        std::string expected;
    } cases[] = {
        {configHome.c_str(), "/home/tester", configHome + "/Quernwick/Scuffler3D.reg"},
        {nullptr, "/home/tester", "/home/tester/.config/Quernwick/Scuffler3D.reg"},
        {"relative/config", "/home/tester", "/home/tester/.config/Quernwick/Scuffler3D.reg"},
        {nullptr, nullptr, fromDatabase},
        {"", "", fromDatabase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.configHome ? c.configHome : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        if (c.configHome != nullptr) setenv("XDG_CONFIG_HOME", c.configHome, 1);
        else unsetenv("XDG_CONFIG_HOME");
        if (c.home != nullptr) setenv("HOME", c.home, 1);
        else unsetenv("HOME");
        char path[kMaxPath];
        PlatformSettingsPath("Scuffler3D", path, sizeof path);
        EXPECT_EQ(std::string(path), c.expected);
    }
    // The last row left this variable empty; the check below needs the fixture's folder back.
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    EXPECT_EQ(SettingsFile(), configHome + "/Quernwick/PlatformTest.reg") << "the product names the file";
}

TEST_F(SettingsStoreTest, MissingFileFailsToOpenForReading) {
    EXPECT_FALSE(PlatformSettingsOpenRead(kProduct));
    // A failed read must leave the caller's variable alone, so that a default set beforehand
    // survives.
    uint32_t value = 7;
    EXPECT_FALSE(PlatformSettingsReadDword("Fullscreen", &value));
    EXPECT_EQ(value, 7u);
}

TEST_F(SettingsStoreTest, WrittenValuesRoundTripAndOthersAreKept) {
    ASSERT_TRUE(PlatformSettingsOpenWrite(kProduct));  // creates the folders
    // Mixes the bytes that are awkward inside quoted text: quotes, a backslash, a newline, a tab,
    // a control byte and a two-byte UTF-8 letter.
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
    // A written string keeps its closing NUL as part of the value, so sizeof, which counts the
    // NUL, is the right length. By the same rule the empty string reads back as one byte.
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
    // The second writer said "fullscreen", yet the line keeps the spelling it was first stored
    // under. Numbers are written as eight hex digits.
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
    // The store is still open for writing here: values can be read back before a close has saved
    // them. 259 bytes fill the buffer exactly, and 260 are refused, not cut short.
    EXPECT_TRUE(PlatformSettingsReadString("Fits", buffer, sizeof buffer, &length));
    EXPECT_EQ(length, 259u);
    EXPECT_FALSE(PlatformSettingsReadString("Too Long", buffer, sizeof buffer, &length));
}

// Each file holds one good value among hostile lines; the good one must
// still read, and every hostile one must read as missing.
TEST_F(SettingsStoreTest, HostileFilesReadAsMissingValues) {
    // Some rows are subtle: dword:100000000 has nine hex digits and equals 2^32, one more than 32
    // bits hold, and the "tail" string ends in an escaped quote, so it is never closed.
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
        // These files are written by hand, so the store has not made the folder. From the second
        // row on it exists already, hence EEXIST is fine.
        ASSERT_EQ(mkdir((configHome + "/Quernwick").c_str(), 0700) == 0 || errno == EEXIST, true);
        // The good line comes first, since a row may end without a newline and would swallow
        // whatever followed it.
        WriteFile(SettingsFile(), "\"Good\"=dword:0000002a\n" + c.text);
        ASSERT_TRUE(PlatformSettingsOpenRead(kProduct));
        uint32_t value = 0;
        EXPECT_TRUE(PlatformSettingsReadDword("Good", &value));
        EXPECT_EQ(value, 42u);
        // Each name is tried both as a number and as a string, because a damaged line must not
        // turn up under the other type. The empty name belongs to the garbage row.
        for (const char* bad : {"Bad", "Bad2", "Bad3", ""}) {
            EXPECT_FALSE(PlatformSettingsReadDword(bad, &value)) << bad;
            EXPECT_EQ(ReadString(bad), "<missing>") << bad;
        }
        PlatformSettingsClose();
    }
}

TEST_F(SettingsStoreTest, CrlfCommentsAndBytesWithoutNul) {
    mkdir((configHome + "/Quernwick").c_str(), 0700);
    // Backslashes are escaped once for C++ and once for the file: the file holds C:\\Music\\,
    // which is read as C:\Music\. The prefix bytes: marks a value without a closing NUL.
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
    // Opening for writing takes in the old values first. If it went ahead without them, the save
    // would replace something it could not read; a missing file, by contrast, opens for writing
    // without trouble.
    EXPECT_FALSE(PlatformSettingsOpenWrite(kProduct));
}

// A save that cannot complete reports false and leaves the old file as it was.
TEST_F(SettingsStoreTest, FailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(PlatformSettingsOpenWrite(kProduct));
    PlatformSettingsWriteDword("Gore", 1);
    ASSERT_TRUE(PlatformSettingsClose());
    const std::string before = ReadFile(SettingsFile());

    // Static, because the lambdas below become plain function pointers and so cannot capture a
    // local.
    static rlimit saved;
    struct Case {
        const char* what;
        void (*arrange)();
        void (*undo)();
    } cases[] = {
        // Tests run as root, so permission bits would not stop the write:
        // running out of file descriptors does.
        {"no file can be opened",
         [] {
             getrlimit(RLIMIT_NOFILE, &saved);
             // dup returns the lowest free descriptor. With the limit set to that number, say 5,
             // those already open keep working but the next open would need 5 and fails.
             int next = dup(0);
             close(next);
             rlimit limit = {rlim_t(next), saved.rlim_max};
             setrlimit(RLIMIT_NOFILE, &limit);
         },
         [] { setrlimit(RLIMIT_NOFILE, &saved); }},
        // The disk fills up half way through the temporary file.
        {"write fails part way",
         [] {
             // Writing past the size limit raises SIGXFSZ, which ends the process by default.
             // Ignored, it lets the write fail with an error that the store can report.
             signal(SIGXFSZ, SIG_IGN);
             // Only the soft limit drops to 16 bytes, so undo can raise it again. The 200-letter
             // path makes the text far longer than that.
             rlimit limit = {16, RLIM_INFINITY};
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         [] {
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
        // Comes after the open and the writes, so that the failure strikes the save inside the
        // close and nothing earlier.
        c.arrange();
        EXPECT_FALSE(PlatformSettingsClose());
        // Must precede the checks, which open files and folders themselves.
        c.undo();
        EXPECT_EQ(ReadFile(SettingsFile()), before);
        EXPECT_EQ(FolderEntries(configHome + "/Quernwick"), std::vector<std::string>{"PlatformTest.reg"})
            << "no stale temporary file left behind";
    }
}

// Runs one reader and one save of "Gore" = 0 in a child process, so a save
// that would block ends the child instead of the test. Returns which steps
// succeeded (SavedRead | SavedOpen | SavedClose), or -1 when the child hung.
enum { SavedRead = 4, SavedOpen = 2, SavedClose = 1 };
// The steps add up as bits: 7 means that reading, opening and saving all worked, 6 that the save
// was refused at the close, 0 that neither open succeeded.
int ReadAndSaveInChild() {
    pid_t child = fork();
    if (child == 0) {
        // SIGALRM kills a child that is stuck for five seconds; WIFEXITED is then false and the
        // caller gets -1.
        alarm(5);
        int steps = PlatformSettingsOpenRead(kProduct) ? SavedRead : 0;
        PlatformSettingsClose();
        if (PlatformSettingsOpenWrite(kProduct)) {
            steps |= SavedOpen;
            PlatformSettingsWriteDword("Gore", 0);
            if (PlatformSettingsClose()) steps |= SavedClose;
        }
        // _exit skips the exit handlers and the stdio buffers copied from the parent, which would
        // otherwise run or be printed twice.
        _exit(steps);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// lstat looks at a symlink itself and not at its target, which the symlink row depends on. A
// missing path gives 0, which matches no file type.
mode_t ModeOf(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// What a save does with the file it finds: it never writes one the reader
// refuses, writes through a symlink, keeps the mode, leaves read-only files
// and things that are not files alone, and never blocks on them.
TEST_F(SettingsStoreTest, SaveRespectsTheFileItFinds) {
    const std::string folder = configHome + "/Quernwick";
    const std::string elsewhere = configHome + "/dotfiles/settings.reg";
    std::string nearlyFull;
    // Stops at 1,048,559 bytes, 17 short of 1 << 20. The 22-byte line for "Gore" would push the
    // file over, so the save has to be refused at the close.
    for (int i = 0; nearlyFull.size() < (1u << 20) - 40; ++i) nearlyFull += "\"Pad " + std::to_string(i) + "\"=dword:00000001\n";
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> arrange;
        int steps;  // expected of ReadAndSaveInChild
        std::function<void(const std::string& path)> check;
    } cases[] = {
        {"just under the reader's limit", [&](const std::string& p) { WriteFile(p, nearlyFull); },
         SavedRead | SavedOpen,
         [&](const std::string& p) {
             EXPECT_EQ(ReadFile(p), nearlyFull);
             EXPECT_TRUE(PlatformSettingsOpenRead(kProduct)) << "the file must stay readable";
             PlatformSettingsClose();
         }},
        {"symlink to the real file",
         [&](const std::string& p) {
             std::filesystem::create_directories(configHome + "/dotfiles");
             WriteFile(elsewhere, "\"Sound\"=dword:00000001\n");
             // An uncommon mode, so a file recreated with usual permissions would be noticed.
             chmod(elsewhere.c_str(), 0640);
             symlink(elsewhere.c_str(), p.c_str());
         },
         SavedRead | SavedOpen | SavedClose,
         [&](const std::string& p) {
             // A save that renamed its new file over this path would leave a plain file here and
             // the real one unchanged.
             EXPECT_TRUE(S_ISLNK(ModeOf(p)));
             std::string text = ReadFile(elsewhere);
             EXPECT_NE(text.find("\"Gore\"=dword:00000000"), std::string::npos) << text;
             EXPECT_NE(text.find("\"Sound\"=dword:00000001"), std::string::npos) << text;
             EXPECT_EQ(ModeOf(elsewhere) & 07777, 0640u);
         }},
        {"group-readable file",
         [&](const std::string& p) {
             WriteFile(p, "\"Sound\"=dword:00000001\n");
             chmod(p.c_str(), 0644);
         },
         SavedRead | SavedOpen | SavedClose, [&](const std::string& p) { EXPECT_EQ(ModeOf(p) & 07777, 0644u); }},
        {"read-only file",
         [&](const std::string& p) {
             WriteFile(p, "\"Gore\"=dword:00000001\n");
             // Mode bits do not stop root, and replacing a file by rename needs write access to
             // the folder only, so the refusal has to come from the store checking the mode.
             chmod(p.c_str(), 0444);
         },
         SavedRead | SavedOpen,
         [&](const std::string& p) {
             EXPECT_EQ(ReadFile(p), "\"Gore\"=dword:00000001\n");
             EXPECT_EQ(ModeOf(p) & 07777, 0444u);
         }},
        {"FIFO", [&](const std::string& p) { mkfifo(p.c_str(), 0600); }, 0,
         [&](const std::string& p) { EXPECT_TRUE(S_ISFIFO(ModeOf(p))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from empty folders, or the previous row's link, FIFO or read-only file
        // would still be in the way.
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(configHome + "/dotfiles");
        std::filesystem::create_directories(folder);
        c.arrange(SettingsFile());
        // Opening a FIFO that has no other end can block, which would show up here as -1; the
        // expected 0 means both opens were refused promptly.
        EXPECT_EQ(ReadAndSaveInChild(), c.steps);
        c.check(SettingsFile());
        std::vector<std::string> expected = {"PlatformTest.reg"};
        EXPECT_EQ(FolderEntries(folder), expected) << "no temporary file left behind";
    }
}

// The settings dialog and the launcher save at the same moment, each its
// own values: both land, and no save fails.
TEST_F(SettingsStoreTest, ConcurrentSavesFromTwoProcessesBothLand) {
    constexpr int kSaves = 200;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        if (writers[w] == 0) {
            // A child that kept its own copy of the write end would never see the end of the pipe
            // and would wait forever.
            close(go[1]);
            char byte;
            // Nothing is ever written to the pipe, so read blocks until the last write end is
            // closed and then returns 0.
            if (read(go[0], &byte, 1) != 0) _exit(100);  // both start when the pipe closes
            int failed = 0;
            for (int i = 0; i < kSaves; ++i) {
                bool ok = PlatformSettingsOpenWrite(kProduct);
                ok = ok && PlatformSettingsWriteDword(w == 0 ? "Gore" : "SS Gore", uint32_t(i));
                // The close stands first so that it runs even after a failed step; with the
                // operands swapped, a failure would leave the store open for the next round.
                ok = PlatformSettingsClose() && ok;
                failed += ok ? 0 : 1;
            }
            // An exit status keeps only eight bits, so the count is capped at 99, which also keeps
            // 100 distinct for a failed start.
            _exit(failed > 99 ? 99 : failed);
        }
    }
    close(go[0]);
    close(go[1]);
    for (pid_t writer : writers) {
        int status = 0;
        waitpid(writer, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that failed";
    }
    ASSERT_TRUE(PlatformSettingsOpenRead(kProduct));
    uint32_t game = 0, screensaver = 0;
    EXPECT_TRUE(PlatformSettingsReadDword("Gore", &game));
    EXPECT_TRUE(PlatformSettingsReadDword("SS Gore", &screensaver));
    // The last round stores 199 under each name. Finding both shows that neither writer's final
    // save put back an older value of the other.
    EXPECT_EQ(game, uint32_t(kSaves - 1));
    EXPECT_EQ(screensaver, uint32_t(kSaves - 1));
    EXPECT_EQ(FolderEntries(configHome + "/Quernwick"), std::vector<std::string>{"PlatformTest.reg"});
}

TEST(SettingsFile, FormatThenParseGivesTheSameTable) {
    SettingsTable table;
    std::string everyByte;
    // Includes the newline, quote, backslash and NUL, each of which would break a line or a string
    // if written raw.
    for (int b = 0; b < 256; ++b) everyByte.push_back(char(b));
    SettingValue v;
    v.name = "All Bytes \"quoted\" \\ \x01";
    v.bytes = everyByte;  // ends in 0xFF: stored without a NUL
    StoreSetting(&table, v);
    v.name = "With Nul";
    v.bytes = std::string("a\0b", 3) + '\0';
    StoreSetting(&table, v);
    v.name = "Number";
    // v is reused, so the bytes of the previous value must go: a number's line does not carry
    // them, and the comparison below would fail.
    v.bytes.clear();
    v.type = SettingDword;
    v.number = 0x80000001u;
    StoreSetting(&table, v);

    std::string text = FormatSettingsText(table);
    SettingsTable back;
    ParseSettingsText(text.data(), text.size(), &back);
    // Fatal on a mismatch, because the loop indexes both tables with the same i.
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
