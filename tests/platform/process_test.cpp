// Starting processes without a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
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

TEST(Processes, ArgumentsReachTheProgramUntouched) {
    // A shell would split, expand and run these; the program must see them whole.
    std::string out = std::string(::testing::TempDir()) + "spawned.txt";
    std::remove(out.c_str());
    std::string script = "printf '%s|' \"$@\" > '" + out + "'";
    const char* argv[] = {"sh", "-c", script.c_str(), "sh", "/R", "two words", "$HOME;rm -rf x", nullptr};
    ASSERT_TRUE(PlatformStartProcess("/bin/sh", argv));
    ASSERT_TRUE(WaitForFile(out));
    EXPECT_EQ(ReadFile(out), "/R|two words|$HOME;rm -rf x|");
}

TEST(Processes, MissingProgramFails) {
    const char* argv[] = {"scuffler", "/R", nullptr};
    EXPECT_FALSE(PlatformStartProcess("/nonexistent/scuffler", argv));
    EXPECT_FALSE(PlatformStartProcess("/bin/sh", nullptr));
}

TEST(Processes, OpenDocumentRunsXdgOpenWithThePath) {
    // A stand-in xdg-open first on PATH records what it was given.
    std::string bin = std::string(::testing::TempDir()) + "fake-bin";
    mkdir(bin.c_str(), 0700);
    std::string out = bin + "/opened.txt";
    std::remove(out.c_str());
    {
        std::ofstream tool(bin + "/xdg-open");
        tool << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out << "'\n";
    }
    chmod((bin + "/xdg-open").c_str(), 0755);
    std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", bin.c_str(), 1);
    bool started = PlatformOpenDocument("/usr/share/doc/scuffler/read me; $(true).htm");
    setenv("PATH", "/nonexistent", 1);
    bool startedWithoutTool = PlatformOpenDocument("/x.htm");
    setenv("PATH", oldPath.c_str(), 1);

    ASSERT_TRUE(started);
    ASSERT_TRUE(WaitForFile(out));
    EXPECT_EQ(ReadFile(out), "1|/usr/share/doc/scuffler/read me; $(true).htm");
    EXPECT_FALSE(startedWithoutTool);
    EXPECT_FALSE(PlatformOpenDocument(""));
}

}  // namespace
