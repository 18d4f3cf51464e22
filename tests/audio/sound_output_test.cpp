// The sound system and the music as a user hears them: everything played
// goes through the real back end into OpenAL Soft's wave driver, and the
// tests read back the file it wrote.
#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "assets/part_catalogue.h"
#include "audio/audio_binding.h"
#include "audio/sound.h"
#include "audio_test_support.h"
#include "platform/platform.h"
#include "core/settings.h"

namespace {

const std::string kFixtures = std::string(SCUFFLER_BUILD_DIR) + "/tests/audio-fixtures/";

// One run of the output device: start, play, stop, read what was heard.
struct Session {
    // The settings are reset first because StartSoundSystem acts on them, and the effects are
    // loaded once the back end is up.
    Session() {
        ResetAudioSettings();
        StartSoundSystem();
        LoadSoundEffects();
    }
    // Ends the run and must be called explicitly, as destroying a Session stops nothing. The
    // effects are freed while the back end still runs, and the file is read only after the driver
    // has finished with it.
    Recording Finish() {
        FreeSoundEffects();
        StopSoundSystem();
        return ReadRecording(RecordingPath());
    }
};

// The same tests serve two kinds of run. With the variable set, even to an empty value, the tests
// that need a working device skip themselves and the FailingDevice test runs instead.
bool DeviceTestsRun() { return std::getenv("SCUFFLER_TEST_DEVICE_FAILS") == nullptr; }

// ---------------------------------------------------------------------------
// Placing effects around the listener
// ---------------------------------------------------------------------------

struct PlacementCase {
    const char* name;
    Vec3 eye, target;
    Vec3 sound;
    bool positioned;
    int louder;  // 0 left, 1 right, -1 both the same
};

// The sounds lie 8 units to one side at the eye's own height and depth, so direction alone decides
// the louder channel. Right is forward x up: looking down -z that is +x, looking down +z it is -x,
// which is why the same +x offset changes sides in the third row.
const PlacementCase kPlacements[] = {
    {"left of a camera looking down -z", {0, 2, 10}, {0, 2, 0}, {-8, 2, 10}, true, 0},
    {"right of a camera looking down -z", {0, 2, 10}, {0, 2, 0}, {8, 2, 10}, true, 1},
    {"+x is left for a camera looking down +z", {0, 2, -10}, {0, 2, 0}, {8, 2, -10}, true, 0},
    {"a menu sound is not placed", {0, 2, 10}, {0, 2, 0}, {-8, 2, 10}, false, -1},
};

TEST(SoundOutput, EffectsSoundFromWhereTheyArePlaced) {
    if (!DeviceTestsRun()) GTEST_SKIP();
    for (const PlacementCase& c : kPlacements) {
        SCOPED_TRACE(c.name);
        Session session;
        ASSERT_TRUE(soundReady) << lastSoundMessage;
        UpdateListener(c.eye, c.target, Vec3(0, 1, 0));
        PlaySound(SoundFirstBodyHit, c.sound, 0, c.positioned);
        SleepSeconds(0.6);
        Recording heard = session.Finish();
        ASSERT_FALSE(heard.Empty());
        // The whole recording is measured, silence included. Silence lowers both channels by the
        // same factor, so comparing them still works without finding the onset.
        double left = heard.Rms(0, 0, heard.Seconds()), right = heard.Rms(1, 0, heard.Seconds());
        ASSERT_GT(left + right, 0.01) << "nothing was heard";
        if (c.louder == 0) {
            EXPECT_GT(left, 2 * right);
        } else if (c.louder == 1) {
            EXPECT_GT(right, 2 * left);
        } else {
            // Two equal channels cannot be expected to match to the last bit, so they may differ
            // by 5% of their sum.
            EXPECT_NEAR(left, right, 0.05 * (left + right));
        }
    }
}

// Also after an audio failure, when SOUND FX switched on again restarts
// the back end with its own roll-off.
TEST(SoundOutput, FartherEffectsAreQuieter) {
    if (!DeviceTestsRun()) GTEST_SKIP();
    for (bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a failure and a restart" : "from the start");
        double loudness[2];
        // Under OpenAL's inverse-distance model with a reference distance of 1, the gain at
        // roll-off 0.1 is 1 / 1.1 = 0.91 at 2 units and 1 / 4.9 = 0.20 at 40, a ratio of about
        // 0.22. Roll-off 1 would give 0.5 and 0.025, a ratio of 0.05, which the lower bound below
        // catches; no roll-off at all would give 1, which the upper bound catches.
        const float distances[2] = {2, 40};
        for (int i = 0; i < 2; ++i) {
            Session session;
            if (restarted) {
                SoundFailure("a failure for the test");
                SwitchSoundEffects(true);
                ASSERT_TRUE(soundReady) << lastSoundMessage;
            }
            // Set after the possible restart, so that the back end that plays the sound is the one
            // that hears of the listener.
            UpdateListener(Vec3(0, 2, 10), Vec3(0, 2, 0), Vec3(0, 1, 0));
            // Straight ahead of the camera, at z = 8 and z = -30, so that distance changes but
            // direction does not.
            PlaySound(SoundFirstBodyHit, Vec3(0, 2, 10 - distances[i]), 0, true);
            SleepSeconds(0.5);
            Recording heard = session.Finish();
            loudness[i] = heard.Rms(0, 0, heard.Seconds()) + heard.Rms(1, 0, heard.Seconds());
        }
        // Roll-off 0.1 of the real world's: 40 units away is about a fifth as loud.
        EXPECT_GT(loudness[1], 0.1 * loudness[0]);
        EXPECT_LT(loudness[1], 0.4 * loudness[0]);
    }
}

// ---------------------------------------------------------------------------
// Loops, stops and overlapping playbacks
// ---------------------------------------------------------------------------

enum class Ending { StopSound, FreeStream, ReleasePack };

const char* EndingName(Ending ending) {
    switch (ending) {
    case Ending::StopSound: return "stopped";
    case Ending::FreeStream: return "freed";
    case Ending::ReleasePack: return "its weapon pack released";
    }
    return "";
}

#if defined(__GLIBC__)
// An arena's pack is loaded again for every bout, elsewhere in memory each
// time: its ambient loop must keep one upload, not gain one per bout.
// (The C library's count of the heap in use shows it.)
TEST(SoundOutput, ASoundThatMovedReplacesItsOldUpload) {
    if (!DeviceTestsRun()) GTEST_SKIP();
    Session session;
    uint32_t size = 0;
    const uint8_t* wave =
        static_cast<const uint8_t*>(PlatformFindResource(PlatformProgramModule(), "WAVE", 205, &size));  // the rain
    ASSERT_NE(wave, nullptr);
    // All kept, so that each copy lies somewhere else.
    std::vector<std::vector<uint8_t>> places(6, std::vector<uint8_t>(wave, wave + size));
    // Both counts are needed: glibc serves large blocks by mmap and reports them in hblkhd, while
    // smaller ones show up in uordblks.
    auto heapInUse = [] {
        struct mallinfo2 m = mallinfo2();
        return m.uordblks + m.hblkhd;
    };
    // Taken after the six copies exist, so that they do not count towards the growth.
    const size_t before = heapInUse();
    // Each stream is freed before the next one is made, so what stays on the heap is the upload
    // kept for the sound. Keeping one for every place would grow the heap by about six times the
    // size, against the limit of two.
    for (const std::vector<uint8_t>& place : places) {
        AudioStream stream = audio.StreamCreate(1, place.data(), 0, size, 0);
        ASSERT_NE(stream, 0u);
        audio.StreamPlay(stream, 1, 0);
        audio.StreamFree(stream);
    }
    EXPECT_LT(heapInUse() - before, 2 * size_t(size)) << "one upload of the sound, not one for every place";
    session.Finish();
}
#endif

TEST(SoundOutput, ALoopRepeatsUntilItIsStoppedOrFreed) {
    if (!DeviceTestsRun()) GTEST_SKIP();
    for (Ending ending : {Ending::StopSound, Ending::FreeStream, Ending::ReleasePack}) {
        SCOPED_TRACE(EndingName(ending));
        // The packs are loaded before the Session starts the sound system. The settings are reset
        // ahead of that because they name the data folder.
        if (ending == Ending::ReleasePack) {
            ResetAudioSettings();
            ASSERT_TRUE(LoadPartPacks());
            ASSERT_GT(weaponPackCount, 0);
        }
        Session session;
        const int click = SoundFirstMenuMove;  // 0.09 s long
        // The same loop through the sound system, or straight from the back end.
        uint32_t size = 0;
        // Effect ids and WAVE resource numbers differ by 199, so effect 1 is resource 200.
        const void* wave = PlatformFindResource(PlatformProgramModule(), "WAVE", 199 + click, &size);
        ASSERT_NE(wave, nullptr);
        // Taken just before the sound starts, so that `stopped` is roughly the time from its start
        // to its end. Added to the onset found in the recording, it gives the moment of the stop
        // on the recording's own clock, whatever silence came first.
        double started = NowSeconds();
        AudioStream stream = 0;
        if (ending == Ending::StopSound) {
            // A third argument of -1 makes the sound repeat until it is ended.
            PlaySound(click, Vec3(), -1, false);
        } else if (ending == Ending::ReleasePack) {
            // A weapon's sound plays from its pack's memory: releasing the
            // pack must end it first.
            PlayPackSound(weaponPacks[0], 0, Vec3(), -1, false);
        } else {
            stream = audio.StreamCreate(1, wave, 0, size, 0);
            ASSERT_NE(stream, 0u);
            audio.StreamPlay(stream, 0, AudioPlayLoop);
        }
        // Long enough for the 0.09 s click to repeat more than seven times. The check at 0.4 s
        // after the onset is already over four lengths in, where a single pass would be silent.
        SleepSeconds(0.7);
        double stopped = NowSeconds() - started;
        if (ending == Ending::StopSound)
            StopSound(click);
        else if (ending == Ending::ReleasePack)
            FreePartPacks();
        else
            audio.StreamFree(stream);
        // Keeps the device running after the stop. Without this the recording would end there and
        // leave no stretch in which to check for silence.
        SleepSeconds(0.4);
        Recording heard = session.Finish();
        // Onset gives -1 when nothing was heard, and the windows computed from it would then mean
        // nothing, hence the assertion before they are used.
        double onset = heard.Onset();
        ASSERT_GE(onset, 0);
        // Still sounding several lengths after the first pass...
        EXPECT_GT(heard.Rms(0, onset + 0.4, onset + 0.55), 0.003);
        // ...and silent once stopped, after the driver's latency.
        EXPECT_LT(heard.Rms(0, onset + stopped + 0.15, heard.Seconds()), 1e-4);
    }
}

// Two playbacks of the same effect overlap and one StopSound call follows. The test passes if the
// rain can still be heard afterwards, so a stop that ended both would fail it.
TEST(SoundOutput, StopSoundStopsOnlyTheLatestOfTwoPlaybacks) {
    if (!DeviceTestsRun()) GTEST_SKIP();
    Session session;
    PlaySound(SoundRain, Vec3(), -1, false);
    SleepSeconds(0.1);
    PlaySound(SoundRain, Vec3(), -1, false);
    SleepSeconds(0.1);
    // The two sleeps of 0.1 s before the stop, counted from the onset of the first rain. The
    // window checked runs from 0.4 to 0.65 s, inside the 0.7 s that the session plays.
    double stopAt = 0.2;
    StopSound(SoundRain);
    SleepSeconds(0.5);
    Recording heard = session.Finish();
    double onset = heard.Onset();
    ASSERT_GE(onset, 0);
    EXPECT_GT(heard.Rms(0, onset + stopAt + 0.2, onset + stopAt + 0.45), 0.01) << "the first rain stopped too";
}

// The switch is off from about 0.1 to 0.5 s after the rain starts. The window measured at the end,
// 0.25 to 0.4 s, lies within that time, so it shows that neither the switch nor the StopSound call
// cut the rain short.
TEST(SoundOutput, EffectsSwitchedOffStartNothingNew) {
    if (!DeviceTestsRun()) GTEST_SKIP();
    Session session;
    PlaySound(SoundRain, Vec3(), -1, false);
    SleepSeconds(0.1);
    settings.soundEffects = false;  // the OPTIONS page's switch
    PlaySound(SoundFirstFall, Vec3(), 0, false);
    StopSound(SoundRain);          // does nothing now: the rain goes on
    SleepSeconds(0.4);
    settings.soundEffects = true;  // so that the session can stop it
    Recording heard = session.Finish();
    double onset = heard.Onset();
    ASSERT_GE(onset, 0);
    EXPECT_GT(heard.Rms(0, onset + 0.25, onset + 0.4), 0.01);
}

TEST(SoundOutput, EffectIdsOutsideTheTablePlayNothing) {
    if (!DeviceTestsRun()) GTEST_SKIP();
    Session session;
    // SoundEffectCount is the first id past the end of the table, the value an off-by-one range
    // check would let through.
    for (int id : {-1, int(SoundEffectCount), 1000}) PlaySound(id, Vec3(), 0, false);
    PlaySound(SoundAmbient, Vec3(), -1, false);  // no arena: an empty slot
    SleepSeconds(0.3);
    Recording heard = session.Finish();
    EXPECT_LT(heard.Rms(0, 0, heard.Seconds()), 1e-5);
}

// ---------------------------------------------------------------------------
// Music
// ---------------------------------------------------------------------------

struct MusicCase {
    const char* name;
    std::vector<std::string> files;  // fixture names copied into the folder
    // A file that will not play does not count, so the case with broken.mp3 expects 1 although its
    // folder holds two files.
    size_t distinctTracks;           // expected among the first few tracks
};

const MusicCase kMusicCases[] = {
    {"one file plays again and again", {"fall.mp3"}, 1},
    {"two files alternate", {"fall.mp3", "beheading.mp3"}, 2},
    {"a file that is not an MP3 is skipped", {"fall.mp3", "broken.mp3"}, 1},
};

TEST(SoundOutput, MusicMovesToTheNextFileAtTheEnd) {
    if (!DeviceTestsRun()) GTEST_SKIP();
    for (const MusicCase& c : kMusicCases) {
        SCOPED_TRACE(c.name);
        std::string folder = MakeTempFolder("music");
        for (const std::string& file : c.files) CopyFile(kFixtures + file, folder + file);
        ResetAudioSettings();
        // With effects off, music alone has to be enough to start the back end.
        settings.soundEffects = false;
        settings.playMusic = true;
        std::snprintf(settings.musicPath, sizeof settings.musicPath, "%s", folder.c_str());
        // Forgets the track chosen in the case before, since the index is global and outlives the
        // sound system.
        lastTrackIndex = -1;
        StartSoundSystem();
        StartMusic();
        ASSERT_NE(musicStream, 0u) << lastSoundMessage;

        // The first track is playing already, so it is entered here and the loop below only adds
        // its successors.
        std::vector<std::string> played = {trackName};
        uint32_t current = musicStream;
        double until = NowSeconds() + 4.5;
        // Music moves on only when UpdateMusic is polled. A new track is recognised by its stream
        // handle, not its name, because a single file repeats under the same name; a handle of 0
        // means that no track is playing and is not counted. The loop ends at four tracks or after
        // 4.5 s, so the fixtures must be short enough for three to start in that time.
        while (NowSeconds() < until && played.size() < 4) {
            UpdateMusic();
            if (musicStream != current && musicStream != 0) {
                current = musicStream;
                played.push_back(trackName);
            }
            SleepSeconds(0.01);
        }
        StopMusic();
        StopSoundSystem();
        ASSERT_GE(played.size(), 3u) << "the music did not go on";
        EXPECT_EQ(std::set<std::string>(played.begin(), played.end()).size(), c.distinctTracks);
        // Only the two-file case enters this loop. Distinct names alone would also allow A, A, B,
        // so neighbours are compared too.
        for (size_t i = 1; i < played.size() && c.distinctTracks == 2; ++i) EXPECT_NE(played[i], played[i - 1]);
        for (const std::string& name : played) EXPECT_NE(name, "broken.mp3");
        // Skipping a bad file is no failure as long as another one plays, so music stays switched
        // on.
        EXPECT_TRUE(settings.playMusic);
        Recording heard = ReadRecording(RecordingPath());
        EXPECT_GT(heard.Rms(0, 0, heard.Seconds()), 0.01);
    }
}

TEST(SoundOutput, StopMusicSilencesTheTrack) {
    if (!DeviceTestsRun()) GTEST_SKIP();
    std::string folder = MakeTempFolder("music-stop");
    // The track has to outlast the whole second that the test runs, or its natural end could pass
    // for the stop.
    CopyFile(kFixtures + "long.mp3", folder + "long.mp3");
    ResetAudioSettings();
    settings.playMusic = true;
    std::snprintf(settings.musicPath, sizeof settings.musicPath, "%s", folder.c_str());
    StartSoundSystem();
    double started = NowSeconds();
    StartMusic();
    SleepSeconds(0.6);
    double stopped = NowSeconds() - started;
    StopMusic();
    EXPECT_FALSE(musicPlaying);
    // Leaves about 0.2 s of recording to check, once the 0.2 s allowed for latency has been taken
    // off.
    SleepSeconds(0.4);
    StopSoundSystem();
    Recording heard = ReadRecording(RecordingPath());
    double onset = heard.Onset();
    ASSERT_GE(onset, 0);
    EXPECT_GT(heard.Rms(0, onset + 0.1, onset + 0.4), 0.01);
    EXPECT_LT(heard.Rms(0, onset + stopped + 0.2, heard.Seconds()), 1e-4);
}

struct MusicFailure {
    const char* name;
    std::vector<std::string> files;
    bool folderExists;
    const char* message;
};

// The first two cases fail while looking for files, the last while playing one, and the messages
// tell these apart. A missing folder is reported just like an empty one.
const MusicFailure kMusicFailures[] = {
    {"an empty folder", {}, true, "No MP3 files found! Music disabled."},
    {"a folder that is not there", {}, false, "No MP3 files found! Music disabled."},
    {"only a file that will not play", {"broken.mp3"}, true, "Error playing music file!"},
};

TEST(SoundOutput, MusicThatCannotPlaySwitchesAudioOffWithItsMessage) {
    if (!DeviceTestsRun()) GTEST_SKIP();
    for (const MusicFailure& c : kMusicFailures) {
        SCOPED_TRACE(c.name);
        std::string folder = MakeTempFolder("music-failure");
        for (const std::string& file : c.files) CopyFile(kFixtures + file, folder + file);
        // The temporary folder is fresh and empty, so a subfolder of it cannot exist.
        if (!c.folderExists) folder += "missing/";
        ResetAudioSettings();
        settings.playMusic = true;
        std::snprintf(settings.musicPath, sizeof settings.musicPath, "%s", folder.c_str());
        StartSoundSystem();
        // Shows that the back end itself started, so the failure that follows comes from the music
        // alone.
        ASSERT_TRUE(soundReady);
        StartMusic();
        // A music failure takes the effects down as well: both switches go off and the library is
        // unbound, although effects were working a moment before.
        EXPECT_STREQ(lastSoundMessage, c.message);
        EXPECT_FALSE(settings.playMusic);
        EXPECT_FALSE(settings.soundEffects);
        EXPECT_FALSE(soundReady);
        EXPECT_FALSE(IsAudioLibraryBound());
        EXPECT_TRUE(musicPlaying);  // switching music on again waits for an off first
        PlaySound(SoundFirstBodyHit, Vec3(), 0, false);  // harmless
        StopSoundSystem();
        // Cleared by hand because the failure leaves it set, and the next case would otherwise
        // begin with music taken to be playing.
        musicPlaying = false;
    }
}

// ---------------------------------------------------------------------------
// A back end that is missing, incomplete, or has no device
// ---------------------------------------------------------------------------

struct BackendCase {
    const char* name;
    const char* libraryFile;  // copied in as the back end (both with the system's suffix); null for none
};

const BackendCase kBrokenBackends[] = {
    {"no back end in the data folder", nullptr},
    {"a back end with an export missing", "incomplete_audio_backend"},
    {"a file that is no library", "not_a_library"},
};

// Needs no device check: binding fails before a device is opened, so it runs in both kinds of run.
// The incomplete library does have AudioInit, which returns 1, yet it is refused for the exports
// it lacks.
TEST(SoundStart, AMissingOrIncompleteBackEndSwitchesSoundOff) {
    for (const BackendCase& c : kBrokenBackends) {
        SCOPED_TRACE(c.name);
        std::string folder = MakeTempFolder("backend");
        // The broken file is copied under the name the loader looks for. Without a file the folder
        // stays empty.
        if (c.libraryFile != nullptr)
            CopyFile(std::string(SCUFFLER_BUILD_DIR) + "/tests/" + c.libraryFile + PlatformLibrarySuffix(),
                     folder + kAudioLibraryBaseName + PlatformLibrarySuffix());
        ResetAudioSettings();
        settings.playMusic = true;
        // Has to follow ResetAudioSettings, which sets the data folder of the build.
        std::snprintf(settings.dataPath, sizeof settings.dataPath, "%s", folder.c_str());
        StartSoundSystem();
        LoadSoundEffects();
        EXPECT_STREQ(lastSoundMessage, "Error starting sound. Sound disabled.");
        EXPECT_FALSE(settings.soundEffects);
        EXPECT_FALSE(settings.playMusic);
        EXPECT_FALSE(soundReady);
        // From here on the calls are made with no back end bound. They must do nothing and return,
        // and a call through an unbound function would crash the test.
        PlaySound(SoundFirstBodyHit, Vec3(), 0, true);
        UpdateListener(Vec3(), Vec3(0, 0, -1), Vec3(0, 1, 0));
        StartMusic();
        FreeSoundEffects();
        StopSoundSystem();
    }
}

// Having nothing to play is not an error: the library stays unloaded and the message stays empty,
// unlike after a failed start.
TEST(SoundStart, NothingIsLoadedWhenEffectsAndMusicAreOff) {
    ResetAudioSettings();
    settings.soundEffects = false;
    settings.playMusic = false;
    StartSoundSystem();
    EXPECT_FALSE(IsAudioLibraryBound());
    EXPECT_FALSE(soundReady);
    EXPECT_STREQ(lastSoundMessage, "");
}

TEST(FailingDevice, ADeviceThatWillNotOpenSwitchesSoundOff) {
    // The reverse of the other tests' condition: this one makes sense only where opening the
    // device is made to fail.
    if (DeviceTestsRun()) GTEST_SKIP() << "runs with a device that fails";
    ResetAudioSettings();
    StartSoundSystem();
    EXPECT_STREQ(lastSoundMessage, "Can't initialize sound device!");
    EXPECT_FALSE(soundReady);
    EXPECT_FALSE(settings.soundEffects);
    EXPECT_FALSE(IsAudioLibraryBound());
    // The OPTIONS page switching sound on again tries again, and fails again.
    lastSoundMessage[0] = '\0';
    // The message was emptied just above, so finding it again proves a second attempt and not a
    // leftover from the first.
    SwitchSoundEffects(true);
    EXPECT_STREQ(lastSoundMessage, "Can't initialize sound device!");
    StopSoundSystem();
}

}  // namespace
