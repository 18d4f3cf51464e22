// The real program under an X server: a preview inside a foreign window,
// and a second game start that finds the first one running.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class X11RunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        work = fs::temp_directory_path() / ("scuffler-x11-" + std::to_string(getpid()));
        fs::remove_all(work);
        fs::create_directories(work / "config" / "Quernwick");
        fs::create_directories(work / "frames");
        std::ofstream(work / "config" / "Quernwick" / "Scuffler3D.reg") << "\"Fullscreen\"=dword:00000000\n";
    }
    void TearDown() override { fs::remove_all(work); }

    std::string Command(const std::string& arguments, const std::string& environment) const {
        // A failing start shows a modal box on the X server; the time limit
        // turns that into a failed test instead of a hung one.
        return "cd '" + work.string() + "' && XDG_CONFIG_HOME='" + (work / "config").string() + "' " + environment +
               " timeout -k 5 30 '" SCUFFLER_BUILD_DIR "/scuffler' " + arguments;
    }

    fs::path work;
};

bool PpmSize(const fs::path& path, int* width, int* height) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    in >> magic >> *width >> *height;
    return magic == "P6" && bool(in);
}

}  // namespace

TEST_F(X11RunTest, PreviewDrawsIntoItsHostWithoutTheSplash) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Window host = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 152, 112, 0, 0, 0);
    XMapWindow(display, host);
    XSync(display, False);

    const std::string command = Command("/p " + std::to_string(host), "SCUFFLER_EXIT_AFTER_SECONDS=1.5 SCUFFLER_CAPTURE='" +
                                                                         (work / "frames").string() + "'");
    int status = std::system((command + " > '" + (work / "out.txt").string() + "' 2>&1").c_str());
    std::ifstream out(work / "out.txt");
    const std::string output((std::istreambuf_iterator<char>(out)), {});
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;

    int width = 0, height = 0;
    ASSERT_TRUE(PpmSize(work / "frames" / "Startup.ppm", &width, &height)) << output;
    EXPECT_EQ(width, 152);
    EXPECT_EQ(height, 112);
    EXPECT_TRUE(fs::exists(work / "frames" / "ScreensaverDemo.ppm")) << output;
    EXPECT_FALSE(fs::exists(work / "frames" / "Splash.ppm")) << "a preview has no splash";

    XDestroyWindow(display, host);
    XCloseDisplay(display);
}

TEST_F(X11RunTest, APreviewWithoutAHostWindowEndsWithAFailingStatus) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 152, 112, 0, 0, 0);
    XDestroyWindow(display, gone);  // a number that named a window once and names none now
    XSync(display, False);
    XCloseDisplay(display);

    for (const std::string& arguments : {"/p " + std::to_string(gone), std::string("/p 0"), std::string("/p")}) {
        const std::string command = Command(arguments, "SCUFFLER_EXIT_AFTER_SECONDS=5") + " > '" +
                                    (work / "out.txt").string() + "' 2>&1";
        int status = std::system(command.c_str());
        std::ifstream out(work / "out.txt");
        const std::string output((std::istreambuf_iterator<char>(out)), {});
        ASSERT_TRUE(WIFEXITED(status)) << arguments << ": " << output;
        EXPECT_EQ(WEXITSTATUS(status), 255) << arguments << ": the entry returns -1; " << output;
        EXPECT_EQ(output.find("first-frame"), std::string::npos) << arguments << " must not draw: " << output;
    }
}

TEST_F(X11RunTest, ASecondGameStartLeavesTheFirstRunning) {
    FILE* first = popen(Command("/R", "SCUFFLER_EXIT_AFTER_SECONDS=6").c_str(), "r");
    ASSERT_NE(first, nullptr);
    char line[256];
    bool drawing = false;
    while (!drawing && fgets(line, sizeof line, first) != nullptr) {
        drawing = std::string(line).find("scuffler-probe first-frame") != std::string::npos;
    }
    ASSERT_TRUE(drawing) << "the first copy never drew";

    const std::string second = Command("/R", "SCUFFLER_EXIT_AFTER_SECONDS=6") + " > '" + (work / "second.txt").string() + "' 2>&1";
    int status = std::system(second.c_str());
    std::ifstream out(work / "second.txt");
    const std::string output((std::istreambuf_iterator<char>(out)), {});
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_EQ(output.find("first-frame"), std::string::npos) << "the second copy must not open a window: " << output;

    while (fgets(line, sizeof line, first) != nullptr) {
    }
    int firstStatus = pclose(first);
    EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0);
}
