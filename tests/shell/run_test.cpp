// The real program, end to end: `scuffler /R` on the offscreen driver shows
// the title picture while it loads, then the maker's logo.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // top row first
};

bool ReadPpm(const fs::path& path, Image* image) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> image->width >> image->height >> maxValue;
    in.get();
    if (magic != "P6" || maxValue != 255 || image->width <= 0 || image->height <= 0) return false;
    image->rgb.resize(size_t(image->width) * image->height * 3);
    in.read(reinterpret_cast<char*>(image->rgb.data()), std::streamsize(image->rgb.size()));
    return bool(in);
}

struct RegionStats {
    double mean[3] = {0, 0, 0};
    double deviation = 0;  // of the brightness
};

// Pixels x0..x1, y0..y1 (exclusive ends), y counted from the top.
RegionStats Measure(const Image& image, int x0, int y0, int x1, int y1) {
    RegionStats stats;
    double sum = 0, sumSquares = 0;
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = &image.rgb[(size_t(y) * image.width + x) * 3];
            double brightness = (p[0] + p[1] + p[2]) / 3.0;
            for (int c = 0; c < 3; ++c) stats.mean[c] += p[c];
            sum += brightness;
            sumSquares += brightness * brightness;
            ++count;
        }
    }
    for (double& m : stats.mean) m /= count;
    double mean = sum / count;
    stats.deviation = std::sqrt(std::max(0.0, sumSquares / count - mean * mean));
    return stats;
}

}  // namespace

TEST(ProgramRun, ShowsTheTitleWhileLoadingThenTheLogo) {
    const fs::path work = fs::temp_directory_path() / ("scuffler-run-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "config" / "Quernwick");
    fs::create_directories(work / "frames");
    // Windowed at 1024 x 768, so the frames have a known size.
    std::ofstream(work / "config" / "Quernwick" / "Scuffler3D.reg") << "\"Fullscreen\"=dword:00000000\n";

    const std::string command = "cd '" + work.string() + "' && XDG_CONFIG_HOME='" + (work / "config").string() +
                                "' SCUFFLER_EXIT_IN_STATE=Splash SCUFFLER_CAPTURE='" + (work / "frames").string() +
                                "' timeout -k 5 30 '" SCUFFLER_BUILD_DIR "/scuffler' /R > '" + (work / "out.txt").string() + "' 2>&1";
    int status = std::system(command.c_str());
    std::ifstream outFile(work / "out.txt");
    const std::string output((std::istreambuf_iterator<char>(outFile)), {});
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("scuffler-probe first-frame"), std::string::npos) << output;
    EXPECT_NE(output.find("scuffler-probe state Splash"), std::string::npos) << output;

    // While loading: the title picture, 600 x 300 centred at (512, 576) of
    // the 1024 x 768 overlay, over black.
    Image title;
    ASSERT_TRUE(ReadPpm(work / "frames" / "Startup.ppm", &title)) << output;
    ASSERT_EQ(title.width, 1024);
    ASSERT_EQ(title.height, 768);
    RegionStats picture = Measure(title, 222, 52, 802, 332);
    RegionStats below = Measure(title, 0, 400, 1024, 768);
    EXPECT_GT(picture.deviation, 8.0) << "a picture, not a flat quad";
    EXPECT_LT(below.mean[0] + below.mean[1] + below.mean[2], 3.0) << "black around it";

    // One second of the frame clock into the splash: the logo, 600 x 600 centred, on the
    // light grey of the splash.
    Image splash;
    ASSERT_TRUE(ReadPpm(work / "frames" / "Splash.ppm", &splash)) << output;
    RegionStats logo = Measure(splash, 222, 94, 802, 674);
    RegionStats margin = Measure(splash, 0, 0, 200, 768);
    EXPECT_GT(logo.deviation, 8.0);
    for (double m : margin.mean) EXPECT_NEAR(m, 0.8 * 255, 2.0) << "the splash background";

    fs::remove_all(work);
}

// Frames never come faster than their rate: the display's for the game
// (60 Hz, as the offscreen driver reports none), and 30 Hz for the
// screensaver, since the offscreen driver's renderer draws with the
// processor. The splash's frames are cheap, so only the pacing holds them.
// The run ends a second of the frame clock into the splash, however long
// loading took on a busy machine.
TEST(ProgramRun, FramesAreNeverFasterThanTheirRate) {
    struct Case {
        const char* mode;
        double hz;
    } cases[] = {{"/R", 60}, {"/s", 30}};
    const fs::path work = fs::temp_directory_path() / ("scuffler-pace-" + std::to_string(getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        fs::remove_all(work);
        fs::create_directories(work / "config" / "Quernwick");
        std::ofstream(work / "config" / "Quernwick" / "Scuffler3D.reg") << "\"Fullscreen\"=dword:00000000\n";
        const std::string command = "cd '" + work.string() + "' && XDG_CONFIG_HOME='" + (work / "config").string() +
                                    "' SCUFFLER_EXIT_IN_STATE=Splash timeout -k 5 30 '" SCUFFLER_BUILD_DIR
                                    "/scuffler' " + c.mode + " > '" + (work / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream outFile(work / "out.txt");
        const std::string output((std::istreambuf_iterator<char>(outFile)), {});
        ASSERT_TRUE(WIFEXITED(status)) << output;
        const size_t line = output.find("scuffler-probe state Splash");
        ASSERT_NE(line, std::string::npos) << output;
        int frames = 0;
        double work_ms = 0, period = 0;
        ASSERT_EQ(sscanf(output.c_str() + line, "scuffler-probe state Splash frames %d work-median %lf ms period-median %lf ms",
                         &frames, &work_ms, &period),
                  3)
            << output;
        // A second of the frame clock, whose steps are at most a tenth.
        EXPECT_GE(frames, 10) << output;
        EXPECT_GE(period, 0.95 * 1000.0 / c.hz) << output;
    }
    fs::remove_all(work);
}

// Without any display the game must not run where nobody sees it: it says
// why on standard error and fails, for every mode that opens a window.
TEST(ProgramRun, WithoutADisplayItSaysSoAndFails) {
    for (const char* mode : {"/R", "/s"}) {
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_CONFIG_HOME=/nonexistent "
                                    "timeout -k 5 30 '" SCUFFLER_BUILD_DIR "/scuffler' " + std::string(mode) +
                                    " 2>&1 >/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
        int status = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status)) << mode << output;
        EXPECT_NE(WEXITSTATUS(status), 0) << mode << output;
        EXPECT_NE(output.find("needs a graphical display"), std::string::npos) << mode << output;
    }
}
