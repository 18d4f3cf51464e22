// The real program under an X server: a preview inside a foreign window,
// a second game start that finds the first one running, and the ending
// signals a screensaver host or a shell sends.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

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

    const std::string command = Command("/p " + std::to_string(host), "SCUFFLER_EXIT_IN_STATE=ScreensaverDemo SCUFFLER_CAPTURE='" +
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

namespace {

// The program started directly (no shell, no time-limit wrapper in between,
// so a signal reaches it and nothing else), its standard output on a pipe.
struct Child {
    pid_t pid = -1;
    int output = -1;
};

Child Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    std::vector<std::string> env(environment);
    for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
    std::vector<char*> argv, envp;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    Child child;
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    child.output = fds[0];
    return child;
}

// Reads the child's output until `text` appears or `seconds` pass.
bool WaitForOutput(const Child& child, const std::string& text, double seconds) {
    std::string seen;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p = {child.output, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[256];
        ssize_t n = read(child.output, buffer, sizeof buffer);
        if (n <= 0) return false;
        seen.append(buffer, size_t(n));
        if (seen.find(text) != std::string::npos) return true;
    }
    return false;
}

bool WaitFor(const std::function<bool()>& condition, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The child's wait status once it ends within `seconds`; otherwise it is
// killed and -1 comes back.
int EndStatus(const Child& child, double seconds) {
    int status = 0;
    bool ended = WaitFor([&] { return waitpid(child.pid, &status, WNOHANG) == child.pid; }, seconds);
    if (!ended) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, &status, 0);
    }
    close(child.output);
    return ended ? status : -1;
}

// The program's windows come and go while the tree is walked; a request
// about one that just went away must not end the test.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

bool HasTopLevelNamed(Display* display, Window window, const char* name, int depth) {
    XSetErrorHandler(IgnoreXError);
    // Boxes name themselves in UTF-8, which XFetchName does not return.
    XTextProperty text = {};
    bool found = XGetWMName(display, window, &text) && text.value != nullptr &&
                 std::string(reinterpret_cast<char*>(text.value), text.nitems) == name;
    if (text.value != nullptr) XFree(text.value);
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!found && depth > 0 && XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i) found = HasTopLevelNamed(display, children[i], name, depth - 1);
    }
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace

// Hosts stop previews with SIGTERM; a shell's Ctrl+C is SIGINT; a box on
// the screen must not make either of them wait for SIGKILL.
TEST_F(X11RunTest, TerminationSignalsEndTheProgramInEveryState) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Window host = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 152, 112, 0, 0, 0);
    XMapWindow(display, host);
    XSync(display, False);
    fs::create_directories(work / "empty");
    const std::string emptyData = "\"Data Path\"=\"" + (work / "empty").string() + "/\"\n";

    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string settingsLine;  // added to the settings file
        int signal;
        bool showsBox;             // signalled while "Data files not found!" is up
    };
    const std::string program = SCUFFLER_BUILD_DIR "/scuffler";
    const Case cases[] = {
        {"preview, SIGTERM", {program, "/p", std::to_string(host)}, "", SIGTERM, false},
        {"preview, SIGINT", {program, "/p", std::to_string(host)}, "", SIGINT, false},
        {"game, SIGTERM", {program, "/R"}, "", SIGTERM, false},
        {"screensaver box, SIGTERM", {program, "/s"}, emptyData, SIGTERM, true},
        {"game box, SIGTERM", {program, "/R"}, emptyData, SIGTERM, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(work / "config" / "Quernwick" / "Scuffler3D.reg")
            << "\"Fullscreen\"=dword:00000000\n" << c.settingsLine;
        Child child = Start(c.arguments, {"XDG_CONFIG_HOME=" + (work / "config").string(),
                                          "SCUFFLER_EXIT_AFTER_SECONDS=120"});
        ASSERT_GT(child.pid, 0);
        bool ready = c.showsBox ? WaitFor([&] { return HasTopLevelNamed(display, DefaultRootWindow(display), "Error!", 3); }, 30)
                                : WaitForOutput(child, "first-frame", 30);
        EXPECT_TRUE(ready);
        kill(child.pid, c.signal);
        int status = EndStatus(child, 10);
        EXPECT_NE(status, -1) << "still running after the signal";
        // Drawing, the program winds down and exits; with a box up the
        // signal's default action ends it.
        if (status != -1 && !c.showsBox) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
    }
    XDestroyWindow(display, host);
    XCloseDisplay(display);
}

// Copies started together, before any has a window to be found, still leave
// one game on the display. The game that draws keeps running until every
// copy has shown what it does, so a copy slowed down by a busy machine still
// finds it.
TEST_F(X11RunTest, CopiesStartedTogetherLeaveOneGame) {
    const std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + (work / "config").string(),
                                                  "XDG_RUNTIME_DIR=" + work.string(), "SCUFFLER_EXIT_AFTER_SECONDS=120"};
    Child copies[3];
    for (Child& copy : copies) copy = Start({SCUFFLER_BUILD_DIR "/scuffler", "/R"}, environment);
    int drawing = 0;
    for (Child& copy : copies) {
        ASSERT_GT(copy.pid, 0);
        drawing += WaitForOutput(copy, "first-frame", 30) ? 1 : 0;
    }
    for (Child& copy : copies) {
        kill(copy.pid, SIGTERM);
        int status = EndStatus(copy, 20);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(drawing, 1);
}
