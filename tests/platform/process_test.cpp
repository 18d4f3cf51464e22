// Starting processes without a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/platform.h"

namespace {

bool WaitForFile(const std::string& path) {
    struct stat st;
    for (int i = 0; i < 500; ++i) {
        if (stat(path.c_str(), &st) == 0 && st.st_size > 0) return true;
        PlatformSleep(0.01);
    }
    return false;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A folder of the test's own, so runs side by side never meet.
std::string MakeTempFolder(const char* name) {
    std::string pattern = std::string(::testing::TempDir()) + name + "-XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

TEST(Processes, ArgumentsReachTheProgramUntouched) {
    // A shell would split, expand and run these; the program must see them whole.
    const std::string folder = MakeTempFolder("spawned");
    ASSERT_FALSE(folder.empty());
    std::string out = folder + "/spawned.txt";
    std::string script = "printf '%s|' \"$@\" > '" + out + "'";
    const char* argv[] = {"sh", "-c", script.c_str(), "sh", "/R", "two words", "$HOME;rm -rf x", nullptr};
    ASSERT_TRUE(PlatformStartProcess("/bin/sh", argv));
    ASSERT_TRUE(WaitForFile(out));
    EXPECT_EQ(ReadFile(out), "/R|two words|$HOME;rm -rf x|");
    std::filesystem::remove_all(folder);
}

TEST(Processes, MissingProgramFails) {
    const char* argv[] = {"scuffler", "/R", nullptr};
    EXPECT_FALSE(PlatformStartProcess("/nonexistent/scuffler", argv));
    EXPECT_FALSE(PlatformStartProcess("/bin/sh", nullptr));
}

TEST(Processes, OpenDocumentRunsXdgOpenWithThePath) {
    // A stand-in xdg-open first on PATH records what it was given, then
    // ends as a real one does with a handler, or without any.
    std::string bin = MakeTempFolder("fake-bin");
    ASSERT_FALSE(bin.empty());
    std::string out = bin + "/opened.txt";
    std::string document = bin + "/read me; $(true).htm";
    std::ofstream(document) << "<p>help</p>";
    auto fakeOpener = [&](int exitCode) {
        std::remove(out.c_str());
        std::ofstream tool(bin + "/xdg-open");
        tool << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out << "'\nexit " << exitCode << "\n";
        tool.close();
        chmod((bin + "/xdg-open").c_str(), 0755);
    };
    std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", bin.c_str(), 1);
    fakeOpener(0);
    bool started = PlatformOpenDocument(document.c_str());
    std::string seen = WaitForFile(out) ? ReadFile(out) : "";
    fakeOpener(3);  // xdg-open's "no method available for opening"
    bool startedWithoutHandler = PlatformOpenDocument(document.c_str());
    setenv("PATH", "/nonexistent", 1);
    bool startedWithoutTool = PlatformOpenDocument(document.c_str());
    setenv("PATH", oldPath.c_str(), 1);

    EXPECT_TRUE(started);
    EXPECT_EQ(seen, "1|" + document);
    EXPECT_FALSE(startedWithoutHandler);
    EXPECT_FALSE(startedWithoutTool);
    EXPECT_FALSE(PlatformOpenDocument(""));
    std::filesystem::remove_all(bin);
}

}  // namespace
