// The real program over data folders with bad scenery packs: bad packs are
// left out with a line and the program starts on what remains; with no
// usable arena it stops with the data-files error, never a crash.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;
    std::string output;
};

// The shipped part packs with the scenery packs of one fixture folder; the
// screensaver runs past its splash, so it enters one of the arenas left.
RunResult RunWithScenery(const char* sceneryFolder) {
    const fs::path work = fs::temp_directory_path() / ("scuffler-world-run-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "config" / "Quernwick");
    fs::create_directories(work / "data");
    for (const auto& entry : fs::directory_iterator(SCUFFLER_DATA_DIR)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".pk4") fs::create_symlink(entry.path(), work / "data" / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(std::string(WORLD_PACK_FOLDERS) + sceneryFolder))
        fs::copy_file(entry.path(), work / "data" / entry.path().filename());
    std::ofstream(work / "config" / "Quernwick" / "Scuffler3D.reg")
        << "\"Fullscreen\"=dword:00000000\n\"Data Path\"=\"" << (work / "data").string() << "/\"\n";
    const std::string command = "cd '" + work.string() + "' && XDG_CONFIG_HOME='" + (work / "config").string() +
                                "' SCUFFLER_EXIT_AFTER_SECONDS=4.5 timeout -k 5 30 '" SCUFFLER_BUILD_DIR
                                "/scuffler' /s > '" + (work / "out.txt").string() + "' 2>&1";
    RunResult run;
    run.status = std::system(command.c_str());
    std::ifstream out(work / "out.txt");
    run.output.assign(std::istreambuf_iterator<char>(out), {});
    fs::remove_all(work);
    return run;
}

TEST(ProgramWithBadScenery, StartsOnTheUsableArenasAndNamesTheOthers) {
    const RunResult run = RunWithScenery("broken");
    ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.output;
    EXPECT_NE(run.output.find("scuffler-probe first-frame"), std::string::npos) << run.output;
    for (const char* gone : {"b_junk.pk4 left out", "c_no_moon.pk4 left out", "e_no_model.pk4 left out",
                             "f_damaged_model.pk4 left out"})
        EXPECT_NE(run.output.find(gone), std::string::npos) << gone;
    EXPECT_EQ(run.output.find("Data files not found!"), std::string::npos);
}

TEST(ProgramWithBadScenery, NoUsableArenaIsTheDataFilesError) {
    const RunResult run = RunWithScenery("unusable");
    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by a signal: " << run.output;
    EXPECT_NE(run.output.find("Data files not found!"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("scuffler-probe first-frame"), std::string::npos) << run.output;
}

}  // namespace
