// The program's way out with a new score not yet saved: a hang-up (a
// terminal closing, a login ending) while the packs it has loaded are
// rewritten and cut short on disk, with sound on, still ends it cleanly,
// score saved.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "assets/part_catalogue.h"
#include "audio/sound.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "frontend/high_scores.h"
#include "game_window_fixture.h"
#include "shell/app_globals.h"
#include "shell/frame.h"
#include "shell/gl_window.h"
#include "shell/lifecycle.h"

namespace fs = std::filesystem;

namespace {

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Pumps and runs frames until the quit arrives; false when it never does.
bool RunUntilQuit(GlWindow& window, int frameLimit) {
    double now = 0;
    for (int frame = 0; frame < frameLimit;) {
        PlatformMessage message;
        if (PlatformPeekMessage(window.window, &message)) {
            if (message.message == MsgQuit) return true;
            PlatformDispatchMessage(&message);
            continue;
        }
        now += 1.0 / 60.0;
        AdvanceFrameClock(now);
        UpdateState();
        Draw();
        ++frame;
    }
    return false;
}

// Every pack of the folder: the same bytes copied over it in place, then
// cut to half its length.
void RewriteAndCutShort(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension().string().rfind(".pk", 0) != 0) continue;
        std::string bytes = Contents(entry.path());
        std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << bytes;
        fs::resize_file(entry.path(), bytes.size() / 2);
    }
}

TEST(QuitPath, AHangUpWithPacksChangedOnDiskEndsCleanlyAndSavesTheNewScore) {
    // The death-test child runs this body again from the top; the folder
    // travels to it in the environment.
    const char* inherited = std::getenv("SCUFFLER_QUIT_TEST_FOLDER");
    fs::path folder = inherited != nullptr ? fs::path(inherited)
                                           : fs::temp_directory_path() / ("scuffler-quit-" + std::to_string(getpid()));
    if (inherited == nullptr) {
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
        for (const auto& entry : fs::directory_iterator(SCUFFLER_DATA_DIR))
            fs::copy_file(entry.path(), folder / "data" / entry.path().filename());
        setenv("SCUFFLER_QUIT_TEST_FOLDER", folder.c_str(), 1);
    }
    setenv("ALSOFT_DRIVERS", "null", 1);  // sound on, heard by nobody

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            settings = Settings();
            std::snprintf(settings.dataPath, sizeof settings.dataPath, "%s/", (folder / "data").c_str());
            settings.soundEffects = true;
            static Application application;
            static GlWindow window;
            static uint32_t keyArray[256];
            if (!OpenGameWindow(application, window, keyArray) || !Initialize(&window, keyArray)) std::_Exit(2);
            if (RunUntilQuit(window, 300)) std::_Exit(3);  // through start-up, the packs in use
            InsertHighScore(30000);  // a game just lost, its score not yet saved
            RewriteAndCutShort(folder / "data");
            // The weapon's sounds play from its pack's resources.
            for (int i = 0; i < weaponPacks[0].soundInfo.soundCount; ++i)
                PlayPackSound(weaponPacks[0], i, Vec3(), 0, false);
            raise(SIGHUP);
            if (!RunUntilQuit(window, 600)) std::_Exit(4);
            Deinitialize();
            DestroyGlWindow(&window);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    unsetenv("SCUFFLER_QUIT_TEST_FOLDER");
    std::string saved = Contents(folder / "data" / kHighScoreFileName);
    ASSERT_EQ(saved.size(), size_t(kHighScoreFileBytes));
    HighScoreEntry table[kHighScoreCount];
    ReadHighScoreRecords(reinterpret_cast<const uint8_t*>(saved.data()), saved.size(), table);
    EXPECT_EQ(table[0].score, 30000);
    fs::remove_all(folder);
}

}  // namespace
